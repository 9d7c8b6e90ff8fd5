#pragma once
// The records of a file through the rain ledger and the logging intervals, for the report: the
// rain faults, the changes of interval and how often each interval is in force. Nearly every
// record changes nothing the ledger tells (a step of the interval in force, the total before it or
// a little rain on it), so the pass looks for the next record that may, skips those before it in
// one step and books that one: the cost follows the changes, not the records.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/format/RecordClock.h"
#include "core/readings/RecordLedger.h"
#include "core/readings/RecordReadings.h"

namespace orvandel {

class LedgerBooking {
 public:
  // The records of a block, in file order; `number` records come before it. Every record with a
  // time is booked (or skipped as booking it would leave the ledger).
  template <HistoryFormat kFormat>
  void Book(Record block, std::int64_t number, const RecordClock& clock) {
    const std::size_t count = block.size() / kRecordLength<kFormat>;
    std::size_t at = 0;
    while (at < count) {
      const std::optional<std::int64_t> step = ledger_.SteadyStep();
      if (!step) {
        BookEach<kFormat>(block, number, at, at + 1, clock);
        ++at;
        continue;
      }
      const std::size_t steady = SteadyCount<kFormat>(block, at, *step, clock);
      if (steady >= kLeastSkipped) {
        Skip<kFormat>(block, number, at, steady, *step, clock);
        at += steady;
        continue;
      }
      // Too short to skip: booked with the record that ends it.
      const std::size_t end = std::min(at + steady + 1, count);
      BookEach<kFormat>(block, number, at, end, clock);
      at = end;
    }
  }

  // Joins the booking of the records after these, made on its own from a fresh start (`later`).
  // This booking takes those records again, one by one, beside a fresh booking, until it stands
  // where the fresh one does: from there on `later` booked as this one would, so the rest is
  // later's. Stations settle in a few records; where the two do not, this booking takes every
  // record. `records(visit)` hands the records out in blocks of whole records, to
  // visit(block, recordsBefore), which says whether it wants more.
  template <HistoryFormat kFormat, typename Records>
  void Include(const LedgerBooking& later, const Records& records, const RecordClock& clock) {
    LedgerBooking fresh;
    std::int64_t beside = 0;  // records booked beside the fresh booking; -1: given up
    records([&](Record block, std::int64_t number) {
      constexpr std::size_t kLength = kRecordLength<kFormat>;
      const std::size_t count = block.size() / kLength;
      std::size_t i = 0;
      for (; i < count && beside >= 0; ++i, ++beside) {
        if (TakeOver(later, fresh)) return false;
        if (beside == kLongestCatchUp) {
          beside = -1;
          break;
        }
        BookEach<kFormat>(block, number, i, i + 1, clock);
        fresh.BookEach<kFormat>(block, number, i, i + 1, clock);
      }
      if (beside < 0 && i < count) Book<kFormat>(block.subspan(i * kLength), number + static_cast<std::int64_t>(i), clock);
      return true;
    });
  }

  // Books the records still waiting: call once, after the last block.
  void Finish() {
    ledger_.Finish([this](const LedgerLine& line) { Tally(line); });
  }

  const RecordLedger& Ledger() const { return ledger_; }
  // The intervals in force at the records, for the usual one.
  const StepTally& Intervals() const { return intervals_; }

 private:
  static constexpr std::size_t kLeastSkipped = 3;  // a skip takes over the last three records' places
  static constexpr std::int64_t kLongestCatchUp = 4'096;

  // Takes over from `later` where this booking stands as `fresh` does (see Include).
  bool TakeOver(const LedgerBooking& later, const LedgerBooking& fresh) {
    if (!ledger_.StandsAs(fresh.ledger_) || !ledger_.Continue(later.ledger_, fresh.ledger_)) return false;
    intervals_ += later.intervals_;
    intervals_ -= fresh.intervals_;
    return true;
  }

  void Tally(const LedgerLine& line) { intervals_.Add(line.intervalMinutes); }

  // Records [from, to) of a block, one by one; a 56-byte record with no usable time is left out.
  template <HistoryFormat kFormat>
  void BookEach(Record block, std::int64_t number, std::size_t from, std::size_t to, const RecordClock& clock) {
    constexpr std::size_t kLength = kRecordLength<kFormat>;
    const auto tally = [this](const LedgerLine& line) { Tally(line); };
    for (std::size_t i = from; i < to; ++i) {
      const Record record = block.subspan(i * kLength, kLength);
      if constexpr (kFormat == HistoryFormat::Records56) {
        if (!HasUsableTime(record)) [[unlikely]]
          continue;
      }
      ledger_.Add(number + static_cast<std::int64_t>(i) + 1, clock.Milliseconds<kFormat>(record),
                  DecodeReading<kFormat, Reading::RainTotal>(record), tally);
    }
  }

  // How many records from `from` on make a steady run after the last one booked: each exactly
  // `step` minutes after the one before (the same milliseconds past its minute, so the minutes are
  // that far apart too) with a total the ledger takes without a word. Records a step apart by
  // other seconds are steady too but end the count, and go one by one. The records are looked at
  // in groups without a branch, the last group again one by one for where it ends.
  template <HistoryFormat kFormat>
  std::size_t SteadyCount(Record block, std::size_t from, std::int64_t step, const RecordClock& clock) const {
    constexpr std::size_t kLength = kRecordLength<kFormat>;
    constexpr std::size_t kGroup = 8;
    const std::size_t count = block.size() / kLength;
    std::int64_t previous = ledger_.LatestMilliseconds();
    // Before 1899-12-30 minutes are not milliseconds divided: such a start is never steady.
    if (previous < 0) return 0;
    Steps<kFormat> steps(step);
    if constexpr (kFormat == HistoryFormat::Records36) {
      // The first record through the clock, the rest by their stamps: a stamp is whole seconds.
      if (clock.Milliseconds<kFormat>(block.subspan(from * kLength, kLength)) - previous !=
          step * kMillisecondsPerMinute)
        return 0;
      previous = std::int64_t{RecordStamp(block.subspan(from * kLength, kLength))} - step * 60;
    }
    float total = ledger_.LatestTotal();
    std::size_t i = from;
    for (; i + kGroup <= count; i += kGroup) {
      if (!steps.GroupSteady(block.data() + i * kLength, previous, total)) break;
    }
    for (; i < count; ++i) {
      if (!steps.Steady(block.subspan(i * kLength, kLength), previous, total)) return i - from;
    }
    return count - from;
  }

  // Whether a record is steady after one at `previous` (stamp seconds for 36-byte records, else
  // milliseconds) with the total `total`; moves both on to it. GroupSteady asks the same of eight
  // records at once, in lanes, and moves on only when all eight are.
  template <HistoryFormat kFormat>
  struct Steps {
    using Words = std::uint32_t __attribute__((vector_size(16)));
    using Floats = float __attribute__((vector_size(16)));
    using Doubles = double __attribute__((vector_size(16)));
    // Milliseconds below this are whole doubles, and so are the steps after them.
    static constexpr std::int64_t kWholeDoubles = std::int64_t{1} << 52;
    static constexpr std::size_t kLength = kRecordLength<kFormat>;
    // The highest total reported: a rise above it is a missing total.
    static constexpr float kMostTotal = 1.0e6f;
    static_assert(IsReported(Reading::RainTotal, kMostTotal) && !IsReported(Reading::RainTotal, 1000000.0625f));

    explicit Steps(std::int64_t step)
        : length(kFormat == HistoryFormat::Records36 ? step * 60 : step * kMillisecondsPerMinute) {}

    bool Steady(Record record, std::int64_t& previous, float& total) const {
      const std::int64_t time = Time(record.data());
      const float rain = DecodeReading<kFormat, Reading::RainTotal>(record);
      const bool steady = (time - previous == length) & RecordLedger::SteadyRise(total, rain);
      previous = time;
      total = rain;
      return steady;
    }

    // Eight records: two fours, told steady or not in one step at the end.
    bool GroupSteady(const std::byte* records, std::int64_t& previous, float& total) const {
      std::int64_t middle = 0, last = 0;
      float middleTotal = 0, lastTotal = 0;
      Words all = FourSteady(records, previous, total, middle, middleTotal) &
                  FourSteady(records + 4 * kLength, middle, middleTotal, last, lastTotal);
      all &= __builtin_shufflevector(all, all, 2, 3, 0, 1);
      all &= __builtin_shufflevector(all, all, 1, 0, 3, 2);
      if (all[0] == 0) return false;
      previous = last;
      total = lastTotal;
      return true;
    }

    // The lanes of four records, all ones where a record is steady after the one before it (the
    // first after `previous` with `total`); `last` and `lastTotal` are the fourth's.
    Words FourSteady(const std::byte* records, std::int64_t previous, float total, std::int64_t& last,
                     float& lastTotal) const {
      const auto word = [records](std::size_t k, std::size_t offset) {
        return LoadU32(Record(records + k * kLength, kLength), offset);
      };
      constexpr std::size_t kTotalOffset = kFormat == HistoryFormat::Records36 ? 20 : 28;
      static_assert(kFormat == HistoryFormat::Records36 || detail::Offset56(Reading::RainTotal) == kTotalOffset);
      const Words totalBits = {word(0, kTotalOffset), word(1, kTotalOffset), word(2, kTotalOffset), word(3, kTotalOffset)};
      const Words bitsBefore = {std::bit_cast<std::uint32_t>(total), totalBits[0], totalBits[1], totalBits[2]};
      const auto rain = std::bit_cast<Floats>(totalBits);
      const auto before = std::bit_cast<Floats>(bitsBefore);
      // As RecordLedger::SteadyRise on the decoded totals: the one before is reported, so the
      // same bits are, and a rise is where it is not above the highest.
      Words steady = (totalBits == bitsBefore) |
                     std::bit_cast<Words>((rain > before) & (rain - before < RainLedger::kLeastJumpMm) & (rain <= kMostTotal));
      lastTotal = rain[3];
      if constexpr (kFormat == HistoryFormat::Records36) {
        const Words stamps = {word(0, kStampOffset), word(1, kStampOffset), word(2, kStampOffset), word(3, kStampOffset)};
        const Words stampsBefore = {static_cast<std::uint32_t>(previous), stamps[0], stamps[1], stamps[2]};
        steady &= stamps - stampsBefore == static_cast<std::uint32_t>(length);
        // The lanes' steps are modulo 2^32: four steps forward are four times one from the one before.
        last = stamps[3];
        if (last - previous != 4 * length) return Words{};
      } else {
        // A record is the step after the one before when its time rounds to those milliseconds:
        // within a quarter of one of them (the product's rounding is far smaller), where the
        // milliseconds are whole doubles. Times that round to them from further off, or none,
        // are looked at one by one.
        last = previous + 4 * length;
        if (previous >= kWholeDoubles) return Words{};
        const auto time = [records](std::size_t k) { return LoadF64(Record(records + k * kLength, kLength), kDateTimeOffset); };
        const auto near = [&](std::size_t k) {
          const Doubles times = {time(k), time(k + 1)};
          const double first = static_cast<double>(previous + static_cast<std::int64_t>(k + 1) * length);
          const Doubles off = times * static_cast<double>(kMillisecondsPerDay) - (first + Doubles{0, 1} * static_cast<double>(length));
          return std::bit_cast<Words>((off > -0.25) & (off < 0.25));
        };
        // Each lane's mask is 64 bits wide: their low halves side by side.
        steady &= __builtin_shufflevector(near(0), near(2), 0, 2, 4, 6);
      }
      return steady;
    }

    // A record's time as the steps count it; for a 56-byte record whose time is none, or before
    // 1899-12-30, one that is never steady (-1: the time before is never negative).
    static std::int64_t Time(const std::byte* at) {
      const Record record(at, kLength);
      if constexpr (kFormat == HistoryFormat::Records36) {
        return RecordStamp(record);
      } else {
        // DateTimeToMilliseconds without a branch, for times from 1899-12-30 on: truncation is
        // the floor there, and a half goes to the even neighbour.
        const double exact = LoadF64(record, kDateTimeOffset) * static_cast<double>(kMillisecondsPerDay);
        const bool counted = exact >= 0.0 && exact < kMillisecondsLimit;
        const auto whole = static_cast<std::int64_t>(counted ? exact : 0.0);
        const double fraction = (counted ? exact : 0.0) - static_cast<double>(whole);
        const std::int64_t rounded = whole + ((fraction > 0.5) | ((fraction == 0.5) & ((whole & 1) != 0)));
        return counted ? rounded : -1;
      }
    }

    std::int64_t length;
  };

  // Moves the ledger past a steady run of `count` records from `from` on.
  template <HistoryFormat kFormat>
  void Skip(Record block, std::int64_t number, std::size_t from, std::size_t count, std::int64_t step,
            const RecordClock& clock) {
    constexpr std::size_t kLength = kRecordLength<kFormat>;
    RecordLedger::SteadyRun run{static_cast<std::int64_t>(count), {}, {}, {}, {}};
    for (std::size_t i = 0; i < 3; ++i) {
      const std::size_t index = from + count - 1 - i;
      const Record record = block.subspan(index * kLength, kLength);
      run.records[i] = number + static_cast<std::int64_t>(index) + 1;
      run.milliseconds[i] = clock.Milliseconds<kFormat>(record);
      run.totals[i] = DecodeReading<kFormat, Reading::RainTotal>(record);
      if (i < 2) run.minutes[i] = RecordLedger::MinuteOf(run.milliseconds[i]);
    }
    intervals_.Add(step, run.count);
    ledger_.Skip(run);
  }

  RecordLedger ledger_;
  StepTally intervals_;  // the records' intervals in force
};

}  // namespace orvandel
