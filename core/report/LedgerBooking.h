#pragma once
// The records of a file through the rain ledger and the logging intervals, for the report: the
// rain faults, the changes of interval and how often each interval is in force. Nearly every
// record changes nothing the ledger tells (a step of the interval in force, the total before it or
// a little rain on it), so the pass looks for the next record that may, skips those before it in
// one step and books that one: the cost follows the changes, not the records.

#include <algorithm>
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

  // Books the records still waiting: call once, after the last block.
  void Finish() {
    ledger_.Finish([this](const LedgerLine& line) { Tally(line); });
  }

  const RecordLedger& Ledger() const { return ledger_; }
  // The intervals in force at the records, for the usual one.
  const StepTally& Intervals() const { return intervals_; }

 private:
  static constexpr std::size_t kLeastSkipped = 3;  // a skip takes over the last three records' places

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
  // other seconds are steady too but end the count, and go one by one.
  template <HistoryFormat kFormat>
  std::size_t SteadyCount(Record block, std::size_t from, std::int64_t step, const RecordClock& clock) const {
    constexpr std::size_t kLength = kRecordLength<kFormat>;
    const std::size_t count = block.size() / kLength;
    std::int64_t previous = ledger_.LatestMilliseconds();
    float total = ledger_.LatestTotal();
    // Before 1899-12-30 minutes are not milliseconds divided: such a start is never steady.
    if (previous < 0) return 0;
    const std::int64_t stepMilliseconds = step * kMillisecondsPerMinute;
    if constexpr (kFormat == HistoryFormat::Records36) {
      // The first record through the clock, the rest by their stamps: a stamp is whole seconds.
      if (clock.Milliseconds<kFormat>(block.subspan(from * kLength, kLength)) - previous != stepMilliseconds) return 0;
      const std::int64_t stepSeconds = step * 60;
      std::int64_t stamp = LoadU32(block, from * kLength + kStampOffset) - stepSeconds;
      for (std::size_t i = from; i < count; ++i) {
        const Record record = block.subspan(i * kLength, kLength);
        const std::int64_t next = RecordStamp(record);
        const float rain = DecodeReading<kFormat, Reading::RainTotal>(record);
        if (next - stamp != stepSeconds || !RecordLedger::SteadyRise(total, rain)) return i - from;
        stamp = next;
        total = rain;
      }
    } else {
      for (std::size_t i = from; i < count; ++i) {
        const Record record = block.subspan(i * kLength, kLength);
        const double dateTime = LoadF64(record, kDateTimeOffset);
        if (!IsUsableDateTime(dateTime)) return i - from;
        const std::int64_t next = DateTimeToMilliseconds(dateTime);
        const float rain = DecodeReading<kFormat, Reading::RainTotal>(record);
        if (next - previous != stepMilliseconds || !RecordLedger::SteadyRise(total, rain)) return i - from;
        previous = next;
        total = rain;
      }
    }
    return count - from;
  }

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
