/*
 * Reads a history file once from start to end and reports on its times: order, usual interval,
 * gaps, records per year and, for Records36, whether the trailer matches. ReadHistoryReport opens
 * and recognises the file, ScanRecords walks it block by block, and Scan compares each usable
 * record with the one before. Scan writes most findings straight into the report, but gaps depend
 * on the usual interval, which is known only at the end, so Finish must follow the last record.
 */
#include "HistoryReport.h"

#include <algorithm>
#include <array>

#include "CalendarYear.h"
#include "FileIO.h"
#include "MinuteOrder.h"
#include "RecordClock.h"
#include "RecordStream.h"
#include "Trailer.h"

namespace orvandel {
namespace {

// 25,567 days of 86,400 seconds: 70 years of 365 days and 17 leap days.
constexpr std::int64_t kSecondsFrom1900To1970 = 2'208'988'800;
constexpr std::int64_t kMinutesPerDay = 1440;
// Steps up to this many minutes are counted one by one: the usual interval is sought up to a day,
// and a gap is longer than three of those at most.
constexpr std::int64_t kCountedSteps = HistoryReport::kGapIntervals * kMinutesPerDay;

// The minute a time falls in, counted from 1899-12-30 00:00 (rounded down, also before it).
std::int64_t MinuteNumber(std::int64_t milliseconds) {
  // Division truncates towards zero, so -1 ms would land in minute 0; the negative remainder moves
  // it to minute -1, while -60,000 ms divides evenly and stays at -1.
  const std::int64_t minutes = milliseconds / kMillisecondsPerMinute;
  return milliseconds % kMillisecondsPerMinute < 0 ? minutes - 1 : minutes;
}

// Everything the pass keeps: a fixed amount, however long the file. Each record costs a few
// comparisons and one division; dates are worked out only when the year changes.
class Scan {
 public:
  // One counter more than kCountedSteps lets a step's length in minutes be its index; index 0
  // stays unused, because only steps forward are counted.
  Scan(HistoryReport& report, std::int64_t nowMilliseconds, std::size_t recordLength)
      : report_(report),
        now_(nowMilliseconds),
        length_(static_cast<std::int64_t>(recordLength)),
        steps_(kCountedSteps + 1) {}

  // Expects records in file order with numbers from 1, since a previous number of 0 means that
  // none has come yet.
  void Add(std::int64_t number, std::int64_t milliseconds) {
    // Within four-digit years the minute number orders exactly as the minute keys do (MinuteOrder).
    const bool counted = milliseconds >= 0 && milliseconds < kCountedEnd;
    const std::int64_t minute = counted ? milliseconds / kMillisecondsPerMinute : MinuteNumber(milliseconds);
    if (previousNumber_ == 0) [[unlikely]] {
      report_.first = report_.earliest = report_.latest = Placed(number, milliseconds);
    } else {
      // Strict comparisons here and below keep the first record when several share the earliest or
      // latest time.
      if (milliseconds < earliest_) [[unlikely]]
        report_.earliest = Placed(number, milliseconds);
      if (milliseconds > latest_) [[unlikely]]
        report_.latest = Placed(number, milliseconds);
      // Plain minute numbers are compared only when both records lie in the counted range;
      // otherwise both times go through their minute keys.
      const auto order = counted && previousCounted_ ? previousMinute_ <=> minute
                                                     : CompareMinuteKeys(MinuteOrder(previousMilliseconds_),
                                                                         MinuteOrder(milliseconds));
      if (order < 0) [[likely]] {
        const std::int64_t step = minute - previousMinute_;
        if (step <= kCountedSteps) [[likely]] {
          ++steps_[static_cast<std::size_t>(step)];
        } else {
          ++longerSteps_;
        }
        // The usual interval is at least one minute, so a step of kGapIntervals minutes or fewer
        // can never turn out to be a gap.
        if (step > HistoryReport::kGapIntervals) [[unlikely]]
          KeepIfLong(number, milliseconds);
      } else if (order > 0) {
        report_.outOfOrder.Note(Place(number));
      } else {
        report_.sameMinutePairs.Note(Place(number));
      }
    }
    // Plain copies of the report's optional values, refreshed for each record so that the next
    // comparisons need not reach into the report.
    earliest_ = report_.earliest->milliseconds;
    latest_ = report_.latest->milliseconds;
    previousNumber_ = number;
    previousMilliseconds_ = milliseconds;
    previousMinute_ = minute;
    previousCounted_ = counted;
    if (milliseconds > now_) [[unlikely]]
      report_.inTheFuture.Note(Place(number));
    CountYear(counted ? minute / kMinutesPerDay : MinuteOfMilliseconds(milliseconds).day);
  }

  void Finish() {
    if (previousNumber_ != 0) report_.last = Placed(previousNumber_, previousMilliseconds_);
    std::int64_t usual = 0;
    // The most frequent step up to a day wins. The strict comparison gives a tie to the shorter
    // one: 5 and 10 minutes seen equally often yield 5.
    for (std::int64_t step = 1; step <= kMinutesPerDay; ++step) {
      if (steps_[step] > (usual ? steps_[usual] : 0)) usual = step;
    }
    // Without any forward step of a day or less there is no interval to judge by, so no gaps are
    // reported, not even for longer steps.
    if (usual == 0) return;
    report_.usualIntervalMinutes = usual;
    const std::int64_t longest = usual * HistoryReport::kGapIntervals;
    report_.gapCount = longerSteps_;
    // With a usual interval of 5 and a factor of three, a step of 15 minutes is no gap and 16 is
    // one. Steps beyond the counters exceed every possible limit, so they were added whole.
    for (std::int64_t step = longest + 1; step <= kCountedSteps; ++step) report_.gapCount += steps_[step];
    for (const Gap& gap : longest_) {
      // The candidates were kept before the limit was known, so they are filtered now, in whole
      // minutes like the counters; their order, longest first, is preserved.
      if (MinuteNumber(gap.after.milliseconds) - MinuteNumber(gap.before.milliseconds) > longest)
        report_.largestGaps.push_back(gap);
    }
  }

 private:
  static constexpr std::int64_t kCountedEnd = kFourDigitYears.end * kMillisecondsPerDay;

  // Numbers start at 1 and offsets at 0: record 3 of a 36-byte kind begins at byte 72.
  RecordPlace Place(std::int64_t number) const { return {number, (number - 1) * length_}; }
  PlacedTime Placed(std::int64_t number, std::int64_t milliseconds) const {
    return {Place(number), milliseconds};
  }

  // The few longest steps so far, longest first.
  void KeepIfLong(std::int64_t number, std::int64_t milliseconds) {
    const Gap gap{Placed(previousNumber_, previousMilliseconds_), Placed(number, milliseconds)};
    if (longest_.size() == HistoryReport::kLargestGaps &&
        gap.Milliseconds() <= longest_.back().Milliseconds())
      return;
    // Descending order with upper_bound puts a new gap behind equal ones, so the earlier gap comes
    // first and is the last to be pushed out.
    const auto at = std::upper_bound(longest_.begin(), longest_.end(), gap, [](const Gap& a, const Gap& b) {
      return a.Milliseconds() > b.Milliseconds();
    });
    longest_.insert(at, gap);
    if (longest_.size() > HistoryReport::kLargestGaps) longest_.pop_back();
  }

  // Most records fall in the year of the record before: the date is worked out only on a change.
  void CountYear(std::int64_t day) {
    // The null test forces a lookup for the first record, whatever its day.
    if (!yearDays_.Contains(day) || !yearCount_) [[unlikely]] {
      const std::int64_t year = YearOfDay(day);
      yearDays_ = DaysOfYear(year);
      auto found = report_.recordsPerYear.find(year);
      if (found == report_.recordsPerYear.end() && report_.recordsPerYear.size() < HistoryReport::kMaxYears)
        found = report_.recordsPerYear.emplace(year, 0).first;
      // Once kMaxYears years are listed, further years share one counter while listed ones go on
      // counting. The pointer refers into the report, whose counters must therefore not move
      // during the scan.
      yearCount_ = found == report_.recordsPerYear.end() ? &report_.recordsInOtherYears : &found->second;
    }
    ++*yearCount_;
  }

  HistoryReport& report_;
  std::int64_t now_;
  std::int64_t length_;
  std::int64_t previousNumber_ = 0;  // 0: no record yet
  std::int64_t previousMilliseconds_ = 0;
  std::int64_t previousMinute_ = 0;
  bool previousCounted_ = false;
  std::int64_t earliest_ = 0;
  std::int64_t latest_ = 0;
  std::vector<std::int64_t> steps_;  // steps forward by their length in minutes
  std::int64_t longerSteps_ = 0;
  std::vector<Gap> longest_;
  DayRange yearDays_{0, 0};
  std::int64_t* yearCount_ = nullptr;
};

template <HistoryFormat kFormat>
void ScanRecords(SourceReader& reader, HistoryReport& report, Scan& scan, StampRange& stamps) {
  constexpr std::size_t kLength = kRecordLength<kFormat>;
  const RecordClock clock(kFormat);
  std::int64_t number = 0;
  for (std::int64_t remaining = report.recordCount; remaining > 0;) {
    const Record block = reader.NextRecords(kLength, remaining);
    remaining -= static_cast<std::int64_t>(block.size() / kLength);
    for (std::size_t offset = 0; offset < block.size(); offset += kLength) {
      const Record record(block.data() + offset, kLength);
      // Counted before the date check, so a skipped record still uses up its number and later
      // places stay right. The next step is then measured from the last usable record.
      ++number;
      if constexpr (kFormat == HistoryFormat::Records36) {
        stamps.Fold(RecordStamp(record));
      } else if (!FitsMilliseconds(LoadF64(record, kDateTimeOffset))) [[unlikely]] {
        report.notADate.Note({number, (number - 1) * static_cast<std::int64_t>(kLength)});
        continue;
      }
      scan.Add(number, clock.Milliseconds<kFormat>(record));
    }
  }
}

TrailerCheck CheckTrailer(Record trailer, std::int64_t recordCount, const StampRange& stamps) {
  TrailerCheck check;
  check.recordCount = LoadU32(trailer, kTrailerCountOffset);
  check.firstTime = LoadU32(trailer, kTrailerFirstOffset);
  check.lastTime = LoadU32(trailer, kTrailerLastOffset);
  // Narrowed to 32 bits because the trailer stores its count in that width.
  check.expectedCount = static_cast<std::uint32_t>(recordCount);
  check.expectedFirst = stamps.first;
  check.expectedLast = stamps.last;
  return check;
}

}  // namespace

bool HistoryReport::HasProblems() const {
  // A missing trailer is no problem in itself: only Records36 gets one checked.
  return !IsHistory() || outOfOrder.count > 0 || sameMinutePairs.count > 0 || gapCount > 0 ||
         inTheFuture.count > 0 || notADate.count > 0 || (trailer && !trailer->Agrees());
}

HistoryReport ReadHistoryReport(const std::string& path, const ReportOptions& options) {
  NativeFileSystem nativeFiles;
  FileSystem& files = options.fileSystem ? *options.fileSystem : nativeFiles;
  HistoryReport report;
  const std::unique_ptr<SourceFile> source = files.OpenSource(path);
  if (!source) {
    report.notHistory = NotHistory::CannotOpen;
    return report;
  }
  report.size = source->Size();
  if (report.size < kSmallestHistoryFile) {
    report.notHistory = NotHistory::TooSmall;
    return report;
  }
  report.format = RecogniseHistoryFormat(report.size, ReadProbe(*source, path));
  if (report.format == HistoryFormat::Unrecognised) {
    report.notHistory = NotHistory::Unrecognised;
    return report;
  }
  report.recordCount = RecordCount(report.format, report.size);

  OperationOptions monitored;
  monitored.progress = options.progress;
  RunMonitor monitor(monitored, report.size);
  SourceReader reader(*source, path, report.size, RecordLength(report.format), monitor);
  // Local time of stamp 0 plus the seconds since 1900, which puts the present on the same scale as
  // the record times. Adding outside the stamp avoids its 32-bit limit, reached in 2036.
  const std::int64_t now = StampToLocalMilliseconds(0, LocalEpochMilliseconds()) +
                           (options.nowUnixSeconds + kSecondsFrom1900To1970) * 1000;
  Scan scan(report, now, RecordLength(report.format));
  StampRange stamps;
  if (report.format == HistoryFormat::Records36) {
    ScanRecords<HistoryFormat::Records36>(reader, report, scan, stamps);
    // Must follow the scan: the reader then stands at the trailer, and the stamps cover every
    // record.
    report.trailer = CheckTrailer(reader.Next(kTrailerLength), report.recordCount, stamps);
  } else {
    ScanRecords<HistoryFormat::Records56>(reader, report, scan, stamps);
  }
  scan.Finish();
  return report;
}

}  // namespace orvandel
