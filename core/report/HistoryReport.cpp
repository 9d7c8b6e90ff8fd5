#include "core/report/HistoryReport.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <exception>
#include <limits>
#include <stop_token>
#include <thread>
#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

#include "core/time/CalendarYear.h"
#include "core/files/HistorySource.h"
#include "core/time/MinuteOrder.h"
#include "core/format/RecordClock.h"
#include "core/files/RecordStream.h"
#include "core/files/FileStretch.h"
#include "core/format/Trailer.h"
#include "core/readings/RainFaultText.h"
#include "core/report/LedgerBooking.h"
#include "core/words/Wording.h"

namespace orvandel {
namespace {

constexpr std::int64_t kSecondsFrom1900To1970 = 2'208'988'800;

// The minute a time falls in, counted from 1899-12-30 00:00 as the merge orders it: by day, then
// time of day. Before that start a time counts its day back and its time of day forward (-1.25
// is 1899-12-29 06:00), so raw milliseconds would misorder it.
std::int64_t MinuteNumber(std::int64_t milliseconds) {
  const RecordMinute minute = MinuteOfMilliseconds(milliseconds);
  return minute.day * kMinutesPerDay + minute.minuteOfDay;
}

// Whether a comes before b as times are shown and, within four-digit years, merged: by day, then
// time of day.
bool Before(std::int64_t a, std::int64_t b) {
  const auto dayAndTime = [](std::int64_t milliseconds) {
    const std::int64_t day = milliseconds / kMillisecondsPerDay;
    const std::int64_t remainder = milliseconds - day * kMillisecondsPerDay;
    return std::pair(day, remainder < 0 ? -remainder : remainder);
  };
  return dayAndTime(a) < dayAndTime(b);
}

// Everything the pass keeps: a fixed amount, and a bitmap for each day that holds records.
//
// The loop over a block works on local copies (nothing it writes can alias what it reads), and
// what repeats is counted in runs: a step of the same length as the one before, a record in the
// year or the day of the one before. The year and the day's bitmap are looked up only when the
// day changes (a date worked out only when the year does), and the bitmap's word is fetched only
// when the minutes move on to the next.
class Scan {
  struct Hot;  // what the loop changes for nearly every record, kept in registers for a block

 public:
  Scan(HistoryReport& report, std::int64_t nowMilliseconds, std::size_t recordLength)
      : report_(report), now_(nowMilliseconds), length_(static_cast<std::int64_t>(recordLength)) {}

  // Most records of a station's file come one step after the one before, in its day: those go in
  // steady batches, worked out at once; the rest (and a batch that is not quite steady) go one by
  // one, from the batch's first record, so every note keeps its first place.
  template <HistoryFormat kFormat>
  void AddBlock(Record block, std::int64_t number, const RecordClock& clock, StampRange& stampRange) {
    constexpr std::size_t kLength = kRecordLength<kFormat>;
    const std::size_t count = block.size() / kLength;
    Hot hot = hot_;
    StampRange stamps = stampRange;
    for (std::size_t done = 0; done < count;) {
      const Record rest = block.subspan(done * kLength);
      const std::int64_t before = number + static_cast<std::int64_t>(done);
      const Batch batch = AddSteady<kFormat>(hot, stamps, rest, before, clock);
      if (!batch.steady) AddEach<kFormat>(hot, stamps, rest.first(batch.records * kLength), before, clock);
      done += batch.records;
    }
    hot_ = hot;
    stampRange = stamps;
  }

  // The record-by-record road: every record of `block`, the one before being `number`.
  template <HistoryFormat kFormat>
  void AddEach(Hot& hot, StampRange& stamps, Record block, std::int64_t number, const RecordClock& clock) {
    constexpr std::size_t kLength = kRecordLength<kFormat>;
    for (std::size_t offset = 0; offset < block.size(); offset += kLength) {
      const Record record(block.data() + offset, kLength);
      ++number;
      if constexpr (kFormat == HistoryFormat::Records36) {
        const std::uint32_t stamp = RecordStamp(record);
        stamps.Fold(stamp);
        hot.zeroStamp |= stamp == 0;
      } else if (!IsUsableDateTime(LoadF64(record, kDateTimeOffset))) [[unlikely]] {
        report_.notADate.Note(Place(number));
        continue;
      }
      const std::int64_t milliseconds = clock.Milliseconds<kFormat>(record);
      // Within four-digit years the minute number orders exactly as the minute keys do (MinuteOrder).
      if (milliseconds < 0 || milliseconds >= kCountedEnd || !hot.previousCounted) [[unlikely]] {
        hot_ = hot;
        AddAnyTime(number, milliseconds);
        hot = hot_;
        continue;
      }
      const std::int64_t minute = milliseconds / kMillisecondsPerMinute;
      const std::int64_t day = minute / kMinutesPerDay;
      if (day != hot.coveredDay) [[unlikely]] {
        hot_ = hot;
        CoverDay(day);
        // The year is looked at when the day changes: the covered day always lies in it.
        if (!hot_.yearDays.Contains(day)) StartYear(day, 0);
        hot = hot_;
      }
      const auto minuteOfDay = static_cast<std::int32_t>(minute - day * kMinutesPerDay);
      if (minuteOfDay >> 6 != hot.wordIndex) [[unlikely]]
        MoveToWord(hot, minuteOfDay >> 6);
      const std::uint64_t bit = std::uint64_t{1} << (minuteOfDay & 63);
      ++hot.dayRecords;
      if ((hot.word & bit) != 0) [[unlikely]] {
        ++hot.dayDoubled;
        report_.doubledMinutes.Note(Place(number), milliseconds);
      }
      hot.word |= bit;
      if (!hot.extremesCounted) [[unlikely]] {
        hot_ = hot;
        NoteExtremes(number, milliseconds);
        hot = hot_;
      } else {
        if (milliseconds < hot.earliest.milliseconds) [[unlikely]]
          hot.earliest = Placed(number, milliseconds);
        if (milliseconds > hot.latest.milliseconds) hot.latest = Placed(number, milliseconds);
      }
      const std::int64_t step = minute - hot.previousMinute;
      if (step == hot.runStep) [[likely]] {
        ++hot.runCount;
      } else {
        hot_ = hot;
        Step(number, milliseconds, step);
        hot = hot_;
      }
      if (milliseconds > now_) [[unlikely]]
        report_.inTheFuture.Note(Place(number), milliseconds);
      ++hot.yearCount;
      hot.previousNumber = number;
      hot.previousMilliseconds = milliseconds;
      hot.previousMinute = minute;
    }
  }

  // The records of a block through the rain ledger and the intervals: every record with a time.
  template <HistoryFormat kFormat>
  void Book(Record block, std::int64_t number, const RecordClock& clock) {
    booking_.Book<kFormat>(block, number, clock);
  }

  // Joins the scan of the records after these (`later`, numbered on from these but scanned on its
  // own from a fresh start): this scan then stands where one scan of all of them would, ready for
  // Finish. At the seam the later's first record steps from the last of these; a minute both hold
  // doubles each later record in it; the rain ledger takes the later records again until it stands
  // where the later's did (LedgerBooking::Include). `records(visit)` hands the later records out
  // again, a block at a time, to visit(block, recordsBefore), which says whether it wants more.
  // Call before Finish on either. False where the two cannot be joined: together they hold more
  // years than are kept one by one, and which are kept depends on the order in which they came.
  template <HistoryFormat kFormat, typename Records>
  bool Include(Scan& later, const Records& records, const RecordClock& clock, StampRange& stamps,
               const StampRange& laterStamps) {
    HistoryReport& theirs = later.report_;
    for (Scan* scan : {this, &later}) {
      SettleWord(scan->hot_);
      scan->EndYear();
    }
    if (!YearsFit(theirs)) return false;
    const bool mine = hot_.previousNumber != 0, have = later.hot_.previousNumber != 0;
    Occurrences outOfOrder, sameMinute;  // the later's first record after the last of these
    if (mine && have) {
      const PlacedTime& next = *theirs.first;
      const auto order = CompareMinuteKeys(MinuteOrder(hot_.previousMilliseconds), MinuteOrder(next.milliseconds));
      if (order > 0) {
        outOfOrder.Note(next.place, next.milliseconds);
        ++theirs.coverage.Day(MinuteOfMilliseconds(next.milliseconds).day).outOfOrder;
      } else if (order == 0) {
        sameMinute.Note(next.place, next.milliseconds);
      }
    }
    IncludeDoubled<kFormat>(theirs, records, clock);
    report_.coverage.Append(std::move(theirs.coverage));
    outOfOrder.Include(theirs.outOfOrder);
    sameMinute.Include(theirs.sameMinutePairs);
    report_.outOfOrder.Include(outOfOrder);
    report_.sameMinutePairs.Include(sameMinute);
    report_.inTheFuture.Include(theirs.inTheFuture);
    report_.notADate.Include(theirs.notADate);
    for (const auto& [year, count] : theirs.recordsPerYear) report_.recordsPerYear[year] += count;
    if (!mine) report_.first = theirs.first;
    if (have) {
      Hot joined = later.hot_;
      if (mine) {
        if (!Before(joined.earliest.milliseconds, hot_.earliest.milliseconds)) joined.earliest = hot_.earliest;
        if (!Before(hot_.latest.milliseconds, joined.latest.milliseconds)) joined.latest = hot_.latest;
        joined.extremesCounted = Counted(joined.earliest.milliseconds) && Counted(joined.latest.milliseconds);
      }
      hot_ = joined;
    }
    // Nothing more is added: no day or word is open, no year counted in Hot.
    hot_.coveredDay = kNoDay;
    hot_.dayCoverage = nullptr;
    hot_.yearCount = 0;
    if constexpr (kFormat == HistoryFormat::Records36) {
      // The lowest stamp, but a stamp of 0 starts the range again, whatever came before it.
      if (have && (later.hot_.zeroStamp || stamps.first == 0 || laterStamps.first < stamps.first))
        stamps.first = laterStamps.first;
      stamps.last = std::max(stamps.last, laterStamps.last);
    }
    booking_.Include<kFormat>(later.booking_, records, clock);
    return true;
  }

  void Finish() {
    SettleWord(hot_);
    EndRun();
    EndYear();
    booking_.Finish();
    const RecordLedger& ledger = booking_.Ledger();
    report_.firstIntervalMinutes = ledger.Intervals().FirstInterval();
    report_.intervalChanges = ledger.Intervals().Changes();
    report_.intervalChangeCount = ledger.Intervals().ChangeCount();
    report_.rainFaults = ledger.Rain().Faults();
    report_.rainFaultCounts = ledger.Rain().Counts();
    if (hot_.previousNumber == 0) return;
    report_.last = Placed(hot_.previousNumber, hot_.previousMilliseconds);
    report_.earliest = hot_.earliest;
    report_.latest = hot_.latest;
    report_.usualIntervalMinutes = booking_.Intervals().Usual();
    if (!report_.usualIntervalMinutes) return;
    const Coverage::GapSummary gaps = report_.coverage.LongestGaps(*report_.GapLimitInForce(), HistoryReport::kLargestGaps);
    report_.gapCount = gaps.count;
    report_.largestGaps = gaps.longest;
  }

 private:
  // Whether the years of both reports together are all kept one by one.
  bool YearsFit(const HistoryReport& theirs) const {
    const auto& mine = report_.recordsPerYear;
    std::size_t years = mine.size();
    for (const auto& [year, count] : theirs.recordsPerYear) years += mine.contains(year) ? 0 : 1;
    return years <= HistoryReport::kMaxYears && report_.recordsInOtherYears == 0 && theirs.recordsInOtherYears == 0;
  }

  // The later scan's doubled minutes joined to these: in a minute these hold, each later record is
  // one. Where these hold none, the first is the later record that first lands in a minute of
  // these, unless one of the later's own comes first: looked for again, up to that one.
  template <HistoryFormat kFormat, typename Records>
  void IncludeDoubled(const HistoryReport& theirs, const Records& records, const RecordClock& clock) {
    Occurrences doubled = theirs.doubledMinutes;
    doubled.count += report_.coverage.SharedMinutes(theirs.coverage);
    if (report_.doubledMinutes.count == 0 && doubled.count > theirs.doubledMinutes.count) {
      const std::int64_t until = doubled.first ? doubled.first->number : std::numeric_limits<std::int64_t>::max();
      if (const std::optional<PlacedTime> held = FirstHeld<kFormat>(records, until, clock)) {
        doubled.first = held->place;
        doubled.firstMilliseconds = held->milliseconds;
      }
    }
    report_.doubledMinutes.Include(doubled);
  }

  // The first of the records before record `until` whose minute these hold.
  template <HistoryFormat kFormat, typename Records>
  std::optional<PlacedTime> FirstHeld(const Records& records, std::int64_t until, const RecordClock& clock) const {
    constexpr std::size_t kLength = kRecordLength<kFormat>;
    std::optional<PlacedTime> held;
    records([&](Record block, std::int64_t number) {
      for (std::size_t offset = 0; offset < block.size(); offset += kLength) {
        const Record record = block.subspan(offset, kLength);
        if (++number >= until) return false;
        if constexpr (kFormat == HistoryFormat::Records56) {
          if (!HasUsableTime(record)) continue;
        }
        const std::int64_t milliseconds = clock.Milliseconds<kFormat>(record);
        if (report_.coverage.Holds(MinuteOfMilliseconds(milliseconds))) {
          held = Placed(number, milliseconds);
          return false;
        }
      }
      return true;
    });
    return held;
  }

  static constexpr std::int64_t kCountedEnd = kFourDigitYears.end * kMillisecondsPerDay;
  // No step has this length: same minutes (0) and steps back never continue a run.
  static constexpr std::int64_t kNoRun = std::numeric_limits<std::int64_t>::min();
  // No record falls on this day: the first record looks its day up.
  static constexpr std::int64_t kNoDay = std::numeric_limits<std::int64_t>::min();
  static constexpr std::int32_t kNoWord = -1;

  // What the loop changes for nearly every record.
  struct Hot {
    std::int64_t previousNumber = 0;  // 0: no record yet
    std::int64_t previousMilliseconds = 0;
    std::int64_t previousMinute = 0;
    bool previousCounted = false;
    PlacedTime earliest;
    PlacedTime latest;
    bool extremesCounted = false;  // both in four-digit years: raw milliseconds order them
    std::int64_t runStep = kNoRun;  // the length of the steps being counted
    std::int64_t runCount = 0;
    DayRange yearDays{0, 0};
    std::int64_t year = 0;
    std::int64_t yearCount = 0;
    std::int64_t coveredDay = kNoDay;  // the day dayCoverage belongs to
    DayCoverage* dayCoverage = nullptr;
    // The word of the day's minutes the last record fell in, and the day's counts, kept here while
    // the records stay in it: the day's own are written when the word or the day changes.
    std::int32_t wordIndex = kNoWord;
    std::uint64_t word = 0;
    std::int64_t dayRecords = 0, dayDoubled = 0;
    // A stamp of 0 was folded (a steady batch holds none): the stamps' range starts again after it.
    bool zeroStamp = false;
  };

  static void SettleWord(Hot& hot) {
    if (hot.wordIndex == kNoWord) return;
    hot.dayCoverage->minutes[static_cast<std::size_t>(hot.wordIndex)] = hot.word;
    hot.dayCoverage->records += hot.dayRecords;
    hot.dayCoverage->doubled += hot.dayDoubled;
    hot.wordIndex = kNoWord;
    hot.dayRecords = hot.dayDoubled = 0;
  }
  static void MoveToWord(Hot& hot, std::int32_t index) {
    SettleWord(hot);
    hot.wordIndex = index;
    hot.word = hot.dayCoverage->minutes[static_cast<std::size_t>(index)];
  }

  // A steady batch: records that each come one step of the run in force after the one before, all
  // in the previous record's day, in four-digit years and not in the future. Such records note
  // nothing unless one lands on a minute already held, and change the pass's state in a way worked
  // out at once: their minutes' bits, the counts, the last record. This saves the two divisions
  // and the branches a record costs on the other road.
  static constexpr std::size_t kBatch = 256;
  static constexpr std::size_t kFirstOneByOne = 32;  // at a file's start, and after a time outside four-digit years
  struct Batch {
    std::size_t records;  // how many records the batch took, or are to go one by one
    bool steady;          // whether they were added here
  };

  template <HistoryFormat kFormat>
  Batch AddSteady(Hot& hot, StampRange& stamps, Record records, std::int64_t number, const RecordClock& clock) {
    constexpr std::size_t kLength = kRecordLength<kFormat>;
    const Batch batch = SteadyBatch<kFormat>(hot, records, clock);
    if (!batch.steady) return batch;
    const auto added = static_cast<std::int64_t>(batch.records);
    const std::int64_t step = hot.runStep;
    const std::int64_t previousOfDay = hot.previousMinute - hot.coveredDay * kMinutesPerDay;
    // A minute held already: the other road tells which record doubles it.
    if (!CoverSteps(hot, previousOfDay + step, previousOfDay + added * step, step)) return {batch.records, false};
    hot.dayCoverage->records += added;
    hot.runCount += added;
    hot.yearCount += added;
    // Each record is later than every one before it: none is the earliest, and the last is the
    // latest if any is.
    const std::int64_t lastMilliseconds = hot.previousMilliseconds + added * step * kMillisecondsPerMinute;
    if (lastMilliseconds > hot.latest.milliseconds) hot.latest = Placed(number + added, lastMilliseconds);
    hot.previousNumber = number + added;
    hot.previousMilliseconds = lastMilliseconds;
    hot.previousMinute += added * step;
    if constexpr (kFormat == HistoryFormat::Records36) {
      // The stamps ascend: the first and the last stand for them all.
      stamps.Fold(RecordStamp(records));
      stamps.Fold(RecordStamp(records.subspan((batch.records - 1) * kLength, kLength)));
    }
    return batch;
  }

  // How many of the records make a steady batch (steady), or are to go one by one (not).
  template <HistoryFormat kFormat>
  Batch SteadyBatch(const Hot& hot, Record records, const RecordClock& clock) const {
    constexpr std::size_t kLength = kRecordLength<kFormat>;
    const std::size_t available = records.size() / kLength;
    // The first records of a file, and those after a time outside four-digit years, go one by one.
    if (!hot.previousCounted || !hot.extremesCounted) return {std::min(kFirstOneByOne, available), false};
    // A batch continues a run of steps shorter than a day; the record after a step back starts one.
    if (hot.runStep <= 0 || hot.runStep >= kMinutesPerDay) return {1, false};
    // A record that breaks the run or leaves the day goes alone; the next may start a batch.
    const Record first = records.first(kLength);
    if (kFormat == HistoryFormat::Records56 && !HasUsableTime(first)) return {1, false};
    const std::int64_t step = hot.runStep;
    const std::int64_t stepMilliseconds = step * kMillisecondsPerMinute;
    const std::int64_t firstMilliseconds = clock.Milliseconds<kFormat>(first);
    const std::int64_t previousOfDay = hot.previousMinute - hot.coveredDay * kMinutesPerDay;
    if (firstMilliseconds - hot.previousMilliseconds != stepMilliseconds || previousOfDay + step >= kMinutesPerDay)
      return {1, false};
    // The batch ends with its day.
    std::size_t count = std::min(kBatch, available);
    if (previousOfDay + static_cast<std::int64_t>(count) * step >= kMinutesPerDay)
      count = static_cast<std::size_t>((kMinutesPerDay - 1 - previousOfDay) / step);
    const std::int64_t lastMilliseconds = firstMilliseconds + static_cast<std::int64_t>(count - 1) * stepMilliseconds;
    const bool steady = lastMilliseconds <= now_ && lastMilliseconds < kCountedEnd &&
                        StepsApart<kFormat>(records.first(count * kLength), firstMilliseconds, stepMilliseconds);
    return {count, steady};
  }

  // ORs the bits of the minutes first, first + step, ... up to last into the day's words, unless
  // one of them is held already (then nothing changes). The word kept in Hot is written back first.
  static bool CoverSteps(Hot& hot, std::int64_t first, std::int64_t last, std::int64_t step) {
    SettleWord(hot);
    std::uint64_t* words = hot.dayCoverage->minutes.data();
    const auto from = static_cast<std::int32_t>(first), to = static_cast<std::int32_t>(last);
    const auto by = static_cast<std::int32_t>(step);
    std::uint64_t held = 0;
    ForEachWordOfSteps(from, to, by, [&](std::size_t word, std::uint64_t bits) { held |= words[word] & bits; });
    if (held != 0) return false;
    ForEachWordOfSteps(from, to, by, [&](std::size_t word, std::uint64_t bits) { words[word] |= bits; });
    return true;
  }

  // Whether each record is `stepMilliseconds` after the one before, the first at `firstMilliseconds`
  // (a time in four-digit years). Stamps exactly a whole number of minutes apart are that many
  // minutes apart, so the 36-byte records compare their stamps alone.
  template <HistoryFormat kFormat>
  static bool StepsApart(Record records, std::int64_t firstMilliseconds, std::int64_t stepMilliseconds) {
    constexpr std::size_t kLength = kRecordLength<kFormat>;
    const std::size_t count = records.size() / kLength;
    if constexpr (kFormat == HistoryFormat::Records36) {
      const std::uint32_t first = RecordStamp(records);
      const auto seconds = static_cast<std::uint32_t>(stepMilliseconds / 1000);
      // Stamps compare modulo 2^32: the last one must not lie past the largest.
      if (std::uint64_t{first} + (count - 1) * std::uint64_t{seconds} > std::numeric_limits<std::uint32_t>::max())
        return false;
      // The expected stamp is added up, not multiplied: a record costs a load, an add and two logic steps.
      std::uint32_t differ = 0, expected = first;
      for (std::size_t i = 0; i < count; ++i, expected += seconds)
        differ |= LoadU32(records, i * kLength + kStampOffset) ^ expected;
      return differ == 0;
    } else {
      // A stored time rounds to the expected milliseconds when its product lies within a quarter
      // of them (two doubles that close differ exactly; the margin holds even for a product left
      // unrounded in a fused operation); NaN and infinities are not near. Others go one by one.
      // The expected milliseconds are whole numbers far below 2^53, so adding them up in doubles
      // is exact.
      bool near = true;
      double expected = static_cast<double>(firstMilliseconds);
      const auto step = static_cast<double>(stepMilliseconds);
      for (std::size_t i = 0; i < count; ++i, expected += step) {
        const double off = LoadF64(records, i * kLength + kDateTimeOffset) * static_cast<double>(kMillisecondsPerDay) - expected;
        near &= off > -0.25 && off < 0.25;
      }
      return near;
    }
  }

  // Calls visit(word, bits) for each word of a day's minutes that holds some of the minutes
  // first, first + step, ... up to last, with those minutes' bits.
  template <class Visit>
  static void ForEachWordOfSteps(std::int32_t first, std::int32_t last, std::int32_t step, Visit visit) {
    const std::uint64_t pattern = kStepPatterns[static_cast<std::size_t>(std::min(step, 64))];
    if (step <= 64) {
      // Every word from the first minute's to the last's holds some, and each word's first minute
      // follows from the one before's by the rest of 64 divided by the step: no bit is searched for.
      const std::int32_t rest = 64 % step, lastWord = last >> 6;
      std::int32_t word = first >> 6, phase = first & 63;
      if (word < lastWord) {
        visit(static_cast<std::size_t>(word), pattern << phase);
        phase = (step - (64 - phase) % step) % step;
        for (++word; word < lastWord; ++word) {
          visit(static_cast<std::size_t>(word), pattern << phase);
          phase += phase < rest ? step - rest : -rest;
        }
      }
      visit(static_cast<std::size_t>(lastWord), (pattern << phase) & (~std::uint64_t{0} >> (63 - (last & 63))));
      return;
    }
    for (std::int32_t minute = first; minute <= last;) {
      const std::int32_t end = std::min(last, minute | 63);
      const std::uint64_t bits = (pattern << (minute & 63)) & (~std::uint64_t{0} >> (63 - (end & 63)));
      visit(static_cast<std::size_t>(minute >> 6), bits);
      minute = (minute & ~63) + (63 - std::countl_zero(bits)) + step;  // after the word's last
    }
  }
  // For each step below 64, the bits 0, step, 2 * step, ... of a word; for 64 and more, bit 0.
  static constexpr std::array<std::uint64_t, 65> kStepPatterns = [] {
    std::array<std::uint64_t, 65> patterns{};
    for (std::size_t step = 1; step <= 64; ++step)
      for (std::size_t bit = 0; bit < 64; bit += step) patterns[step] |= std::uint64_t{1} << bit;
    return patterns;
  }();

  RecordPlace Place(std::int64_t number) const { return {number, (number - 1) * length_}; }
  PlacedTime Placed(std::int64_t number, std::int64_t milliseconds) const {
    return {Place(number), milliseconds};
  }

  void CoverDay(std::int64_t day) {
    SettleWord(hot_);
    hot_.coveredDay = day;
    hot_.dayCoverage = &report_.coverage.Day(day);
  }

  // The general road, for the first record and for times outside four-digit years.
  void AddAnyTime(std::int64_t number, std::int64_t milliseconds) {
    SettleWord(hot_);
    const bool counted = Counted(milliseconds);
    const std::int64_t minute = MinuteNumber(milliseconds);
    const RecordMinute recordMinute = MinuteOfMilliseconds(milliseconds);
    if (recordMinute.day != hot_.coveredDay) CoverDay(recordMinute.day);
    if (hot_.dayCoverage->Add(recordMinute.minuteOfDay)) report_.doubledMinutes.Note(Place(number), milliseconds);
    if (hot_.previousNumber == 0) {
      report_.first = Placed(number, milliseconds);
      hot_.earliest = hot_.latest = *report_.first;
      hot_.extremesCounted = counted;
    } else {
      NoteExtremes(number, milliseconds);
      const auto order = CompareMinuteKeys(MinuteOrder(hot_.previousMilliseconds), MinuteOrder(milliseconds));
      Step(number, milliseconds,
           order < 0 ? std::max<std::int64_t>(minute - hot_.previousMinute, 1) : (order == 0 ? 0 : -1));
    }
    if (milliseconds > now_) report_.inTheFuture.Note(Place(number), milliseconds);
    const std::int64_t day = recordMinute.day;
    if (hot_.yearDays.Contains(day) && hot_.previousNumber != 0) {
      ++hot_.yearCount;
    } else {
      StartYear(day);
    }
    hot_.previousNumber = number;
    hot_.previousMilliseconds = milliseconds;
    hot_.previousMinute = minute;
    hot_.previousCounted = counted;
  }

  void NoteExtremes(std::int64_t number, std::int64_t milliseconds) {
    if (Before(milliseconds, hot_.earliest.milliseconds)) hot_.earliest = Placed(number, milliseconds);
    if (Before(hot_.latest.milliseconds, milliseconds)) hot_.latest = Placed(number, milliseconds);
    hot_.extremesCounted = Counted(hot_.earliest.milliseconds) && Counted(hot_.latest.milliseconds);
  }
  // Within four-digit years, where raw milliseconds order times.
  static bool Counted(std::int64_t milliseconds) { return milliseconds >= 0 && milliseconds < kCountedEnd; }

  // A step of another length than the run before it: 0 or less is a record in the same or an
  // earlier minute. The record's day is the one covered.
  void Step(std::int64_t number, std::int64_t milliseconds, std::int64_t step) {
    EndRun();
    if (step < 0) {
      report_.outOfOrder.Note(Place(number), milliseconds);
      ++hot_.dayCoverage->outOfOrder;
      return;
    }
    if (step == 0) {
      report_.sameMinutePairs.Note(Place(number), milliseconds);
      return;
    }
    hot_.runStep = step;
    hot_.runCount = 1;
  }

  void EndRun() {
    hot_.runStep = kNoRun;
    hot_.runCount = 0;
  }

  void EndYear() {
    if (hot_.yearCount == 0) return;
    auto found = report_.recordsPerYear.find(hot_.year);
    if (found == report_.recordsPerYear.end() && report_.recordsPerYear.size() < HistoryReport::kMaxYears)
      found = report_.recordsPerYear.emplace(hot_.year, 0).first;
    (found == report_.recordsPerYear.end() ? report_.recordsInOtherYears : found->second) += hot_.yearCount;
    hot_.yearCount = 0;
  }

  // The year of a day, with `count` records in it so far.
  void StartYear(std::int64_t day, std::int64_t count = 1) {
    EndYear();
    hot_.year = YearOfDay(day);
    hot_.yearDays = DaysOfYear(hot_.year);
    hot_.yearCount = count;
  }

  HistoryReport& report_;
  std::int64_t now_;
  std::int64_t length_;
  Hot hot_;
  LedgerBooking booking_;
};

TrailerCheck CheckTrailer(Record trailer, std::int64_t recordCount, const StampRange& stamps) {
  TrailerCheck check;
  check.recordCount = LoadU32(trailer, kTrailerCountOffset);
  check.firstTime = LoadU32(trailer, kTrailerFirstOffset);
  check.lastTime = LoadU32(trailer, kTrailerLastOffset);
  check.expectedCount = static_cast<std::uint32_t>(recordCount);
  check.expectedFirst = stamps.first;
  check.expectedLast = stamps.last;
  return check;
}

// The records from the reader on, `count` of them with `before` ahead of them in the file, through
// the times' pass, the rain ledger with the intervals and the readings' lanes, a block at a time
// (so that each pass finds the block in the processor's cache). A stop asked for ends it.
template <HistoryFormat kFormat>
void ScanRecords(SourceReader& reader, std::int64_t count, std::int64_t before, HistoryReport& report, Scan& scan,
                 StampRange& stamps, const std::stop_token& stop = {}) {
  constexpr std::size_t kLength = kRecordLength<kFormat>;
  const RecordClock clock;
  std::int64_t number = before;
  ForEachBlock(reader, kLength, count, [&](Record block) {
    if (stop.stop_requested()) throw Cancelled();
    scan.AddBlock<kFormat>(block, number, clock, stamps);
    scan.Book<kFormat>(block, number, clock);
    report.readings.AddBlock<kFormat>(block, number, clock);
    number += static_cast<std::int64_t>(block.size() / kLength);
  });
}

// What a pass over some of the records makes: a report of its own, the scan filling it, the stamps.
struct Part {
  Part(const HistoryReport& opened, std::int64_t now) : report(opened), scan(report, now, RecordLength(opened.format)) {}
  HistoryReport report;
  Scan scan;
  StampRange stamps;
};

// The bytes from the first record on that the records from `record` on take, the trailer included.
std::int64_t BytesFrom(const HistoryReport& opened, std::int64_t record) {
  const std::int64_t records = (opened.recordCount - record) * static_cast<std::int64_t>(RecordLength(opened.format));
  return records + (opened.format == HistoryFormat::Records36 ? static_cast<std::int64_t>(kTrailerLength) : 0);
}

template <HistoryFormat kFormat>
HistoryReport ReportOnOneThread(SourceFile& source, const std::string& path, const HistoryReport& opened,
                                RunMonitor& monitor, std::int64_t now) {
  Part part(opened, now);
  SourceReader reader(source, path, opened.size, kRecordLength<kFormat>, monitor);
  ScanRecords<kFormat>(reader, opened.recordCount, 0, part.report, part.scan, part.stamps);
  if constexpr (kFormat == HistoryFormat::Records36)
    part.report.trailer = CheckTrailer(reader.Next(kTrailerLength), opened.recordCount, part.stamps);
  part.scan.Finish();
  return std::move(part.report);
}

// The processor the calling thread runs on, where the system tells (else -1).
int ProcessorHere() {
#ifdef __linux__
  return sched_getcpu();
#else
  return -1;
#endif
}

// Keeps the calling thread off `processor` where it may run elsewhere: a new thread was seen to
// stay on its parent's processor for a whole pass, the two taking turns. Only a hint: the pass is
// the same wherever it runs, so a refusal changes nothing.
void AvoidProcessor(int processor) {
#ifdef __linux__
  cpu_set_t allowed;
  if (processor < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(processor, &allowed) ||
      CPU_COUNT(&allowed) < 2)
    return;
  CPU_CLR(processor, &allowed);
  (void)sched_setaffinity(0, sizeof allowed, &allowed);
#else
  (void)processor;
#endif
}

// The records before `cut` read on this thread and the rest on a second one at once, each into a
// part of its own, each part read at offsets; then the second part joined to the first (Scan::
// Include). Nothing where the parts cannot be joined (more years than are kept one by one): the
// caller then reads the file on one thread. Progress counts both parts; only this thread calls it.
template <HistoryFormat kFormat>
std::optional<HistoryReport> ReportInHalves(SourceFile& source, const std::string& path, const HistoryReport& opened,
                                            std::int64_t cut, const ProgressCallback& progress, std::int64_t now) {
  constexpr std::size_t kLength = kRecordLength<kFormat>;
  const std::int64_t cutBytes = cut * static_cast<std::int64_t>(kLength);
  const std::int64_t laterBytes = BytesFrom(opened, cut);
  Part first(opened, now), second(opened, now);
  std::array<std::byte, kTrailerLength> trailer{};
  std::atomic<std::int64_t> secondDone{0};
  OperationOptions firstOptions, secondOptions;
  if (progress)
    firstOptions.progress = [&](std::int64_t done, std::int64_t) {
      progress(done + secondDone.load(std::memory_order_relaxed), opened.size);
    };
  secondOptions.progress = [&](std::int64_t done, std::int64_t) { secondDone.store(done, std::memory_order_relaxed); };
  std::exception_ptr secondFailed;
  {
    const int here = ProcessorHere();
    std::jthread thread([&](const std::stop_token& stop) {
      try {
        AvoidProcessor(here);
        FileStretch stretch(source, cutBytes);
        RunMonitor monitor(secondOptions, laterBytes);
        SourceReader reader(stretch, path, laterBytes, kLength, monitor);
        ScanRecords<kFormat>(reader, opened.recordCount - cut, cut, second.report, second.scan, second.stamps, stop);
        if constexpr (kFormat == HistoryFormat::Records36) std::ranges::copy(reader.Next(kTrailerLength), trailer.begin());
      } catch (...) {
        secondFailed = std::current_exception();
      }
    });
    FileStretch stretch(source, 0);
    RunMonitor monitor(firstOptions, opened.size);
    SourceReader reader(stretch, path, cutBytes, kLength, monitor);
    ScanRecords<kFormat>(reader, cut, 0, first.report, first.scan, first.stamps);
    thread.join();  // where this thread's pass threw, the thread is stopped before it is joined
  }
  if (secondFailed) std::rethrow_exception(secondFailed);
  // The second part's records again, for the few the join looks at twice.
  const auto laterRecords = [&](const auto& visit) {
    FileStretch stretch(source, cutBytes);
    const OperationOptions quiet;
    RunMonitor monitor(quiet, laterBytes);
    SourceReader reader(stretch, path, laterBytes, kLength, monitor);
    for (std::int64_t before = cut; before < opened.recordCount;) {
      const Record block = reader.NextRecords(kLength, opened.recordCount - before);
      if (!visit(block, before)) return;
      before += static_cast<std::int64_t>(block.size() / kLength);
    }
  };
  const RecordClock clock;
  if (!first.scan.Include<kFormat>(second.scan, laterRecords, clock, first.stamps, second.stamps)) return std::nullopt;
  first.report.readings.Include(second.report.readings);
  if constexpr (kFormat == HistoryFormat::Records36)
    first.report.trailer = CheckTrailer(trailer, opened.recordCount, first.stamps);
  first.scan.Finish();
  return std::move(first.report);
}

// The processors this process may run on: a run held to one (taskset, a container's share) reads
// on one thread, where a second would only take turns with the first.
unsigned ProcessorsAvailable() {
#ifdef __linux__
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
  return std::thread::hardware_concurrency();
}

bool OnTwoThreads(ReportThreads threads, std::int64_t size) {
  if (threads != ReportThreads::Automatic) return threads == ReportThreads::Two;
  return size >= kTwoThreadBytes && ProcessorsAvailable() > 1;
}


}  // namespace

bool HistoryReport::HasProblems() const { return !ProblemNames().empty(); }

std::vector<std::string_view> HistoryReport::ProblemNames() const {
  if (!IsHistory()) return {TextOf("Report", "no history file")};
  std::vector<std::string_view> names;
  if (outOfOrder.count > 0) names.push_back(TextOf("Report", "records out of order"));
  if (sameMinutePairs.count > 0 || doubledMinutes.count > 0) names.push_back(TextOf("Report", "doubled minutes"));
  if (inTheFuture.count > 0) names.push_back(TextOf("Report", "records in the future"));
  if (notADate.count > 0) names.push_back(TextOf("Report", "times that are no date"));
  if (trailer && !trailer->Agrees()) names.push_back(TextOf("Report", "a trailer that disagrees"));
  return names;
}

std::optional<std::int64_t> HistoryReport::GapThresholdMinutes() const {
  if (!usualIntervalMinutes) return std::nullopt;
  return *usualIntervalMinutes * kGapIntervals;
}

std::optional<GapLimit> HistoryReport::GapLimitInForce() const {
  if (!usualIntervalMinutes) return std::nullopt;
  if (intervalChanges.empty() || firstIntervalMinutes == 0) return GapLimit(*GapThresholdMinutes());
  std::vector<GapLimit::Change> changes;
  for (const IntervalChange& change : intervalChanges)
    changes.push_back({change.fromMinute, change.afterMinutes * kGapIntervals});
  // A file out of order changes back and forth in time: the limit goes by the minute.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const GapLimit::Change& a, const GapLimit::Change& b) { return a.fromMinute < b.fromMinute; });
  return GapLimit(firstIntervalMinutes * kGapIntervals, std::move(changes));
}

std::string HistoryReport::ReadingProblemsText() const { return RainFaultSummary(rainFaultCounts, rainFaults); }

HistoryReport ReadHistoryReport(const std::string& path, const ReportOptions& options) {
  NativeFileSystem nativeFiles;
  FileSystem& files = options.fileSystem ? *options.fileSystem : nativeFiles;
  HistoryReport opened;
  HistoryFile file;
  const bool recognised = OpenHistoryFile(path, file, files);
  opened.size = file.size;
  opened.format = file.format;
  opened.notHistory = file.notHistory;
  if (!recognised) return opened;
  SourceFile& source = *file.source;
  opened.recordCount = RecordCount(opened.format, opened.size);
  const std::int64_t now = StampToLocalMilliseconds(0, LocalEpochMilliseconds()) +
                           (options.nowUnixSeconds + kSecondsFrom1900To1970) * 1000;
  const bool inHalves = OnTwoThreads(options.threads, opened.size) && source.ReadsAtOffsets();
  const auto read = [&]<HistoryFormat kFormat>() {
    if (inHalves) {
      const std::int64_t cut =
          std::clamp<std::int64_t>(options.secondThreadFrom.value_or(opened.recordCount / 2), 0, opened.recordCount);
      if (std::optional<HistoryReport> joined = ReportInHalves<kFormat>(source, path, opened, cut, options.progress, now))
        return std::move(*joined);
      source.Seek(0);  // a read at an offset may have moved the file's place
    }
    OperationOptions monitored;
    monitored.progress = options.progress;
    RunMonitor monitor(monitored, opened.size);
    return ReportOnOneThread<kFormat>(source, path, opened, monitor, now);
  };
  if (opened.format == HistoryFormat::Records36) return read.template operator()<HistoryFormat::Records36>();
  return read.template operator()<HistoryFormat::Records56>();
}

}  // namespace orvandel
