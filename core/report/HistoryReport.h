#pragma once
// What a history file holds, read in one pass and written nowhere: its kind, its records' times
// by year, which minutes of which days hold records, and every sign of trouble a merge or an
// extraction would stumble over (records out of order, doubled minutes, times that cannot be real,
// a trailer that disagrees). Gaps are told too, as a note: a station that was off is no fault of
// the file.
//
// Times are local standard time in milliseconds since 1899-12-30 00:00 (the record clock's), so
// they follow LocalEpoch like the operations do.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/report/Coverage.h"
#include "core/files/FileSystem.h"
#include "core/files/HistorySource.h"
#include "core/format/HistoryFormat.h"
#include "core/files/OperationOptions.h"
#include "core/readings/ReadingStatistics.h"
#include "core/readings/RecordLedger.h"

namespace orvandel {

// A record's place: its number counted from 1, and its byte offset.
struct RecordPlace {
  std::int64_t number = 0;
  std::int64_t offset = 0;
};

// A record time as read, with where it stands.
struct PlacedTime {
  RecordPlace place;
  std::int64_t milliseconds = 0;
};

// How often something happened, and where and when first.
struct Occurrences {
  std::int64_t count = 0;
  std::optional<RecordPlace> first;
  std::optional<std::int64_t> firstMilliseconds;  // the first one's time, where it has one
  void Note(const RecordPlace& place, std::optional<std::int64_t> milliseconds = std::nullopt) {
    if (count++ > 0) return;
    first = place;
    firstMilliseconds = milliseconds;
  }
  // Those of records after these: the first stays the first.
  void Include(const Occurrences& later) {
    if (count == 0) {
      first = later.first;
      firstMilliseconds = later.firstMilliseconds;
    }
    count += later.count;
  }
};

struct TrailerCheck {
  std::uint32_t recordCount = 0;  // as stored
  std::uint32_t firstTime = 0;
  std::uint32_t lastTime = 0;
  std::uint32_t expectedCount = 0;  // as a merge or extraction of every record would write them
  std::uint32_t expectedFirst = 0;
  std::uint32_t expectedLast = 0;
  bool CountAgrees() const { return recordCount == expectedCount; }
  bool FirstAgrees() const { return firstTime == expectedFirst; }
  bool LastAgrees() const { return lastTime == expectedLast; }
  bool Agrees() const { return CountAgrees() && FirstAgrees() && LastAgrees(); }
};

struct HistoryReport {
  NotHistory notHistory = NotHistory::None;
  std::int64_t size = 0;
  HistoryFormat format = HistoryFormat::Unrecognised;
  std::int64_t recordCount = 0;

  // Of the records with a usable time: the first and last in the file, and the earliest and latest.
  std::optional<PlacedTime> first, last, earliest, latest;
  std::map<std::int64_t, std::int64_t> recordsPerYear;  // the years of the usable times
  std::int64_t recordsInOtherYears = 0;                 // once more than kMaxYears years were seen

  Occurrences outOfOrder;                            // earlier minute than the record before
  Occurrences sameMinutePairs;                       // the same minute as the record before
  Occurrences doubledMinutes;                        // a minute that an earlier record already held
  std::optional<std::int64_t> usualIntervalMinutes;  // the most common interval in force, up to a day
  // The logging interval in force (LoggingIntervals): the first, and where it changed (the first
  // LoggingIntervals::kChangesKept changes; intervalChangeCount counts them all).
  std::int64_t firstIntervalMinutes = 0;
  std::vector<IntervalChange> intervalChanges;
  std::int64_t intervalChangeCount = 0;
  // The rain ledger's faults: readings' problems, not the file's.
  std::vector<RainFault> rainFaults;
  RainFaultCounts rainFaultCounts;
  // Which minutes hold records, whatever their order; the gaps are found in it.
  Coverage coverage;
  std::int64_t gapCount = 0;                 // runs without records longer than kGapIntervals intervals in force
  std::vector<CoverageGap> largestGaps;      // the longest of them, longest first, at most kLargestGaps
  Occurrences inTheFuture;              // later than the time the report was made
  Occurrences notADate;                 // Records56 times that are NaN, infinite or too large for a date
  std::optional<TrailerCheck> trailer;  // Records36 only
  ReadingStatistics readings;           // what the records' readings come to

  static constexpr std::size_t kMaxYears = 1000;
  static constexpr std::int64_t kGapIntervals = orvandel::kGapIntervals;
  static constexpr std::size_t kLargestGaps = 5;

  bool IsHistory() const { return notHistory == NotHistory::None; }
  // Anything a user should look at before merging or extracting. Gaps are not among them.
  bool HasProblems() const;
  // What HasProblems found, each in a few words ("records out of order"), in the report's order.
  std::vector<std::string_view> ProblemNames() const;
  // Gaps longer than this many minutes are told: kGapIntervals usual intervals.
  std::optional<std::int64_t> GapThresholdMinutes() const;
  // Where the interval changes, gaps are measured against the interval in force there.
  std::optional<GapLimit> GapLimitInForce() const;
  // Whether the readings hold problems of their own (the rain ledger's faults), and those in a few
  // words with the first's time and millimetres; the file may still be sound.
  bool HasReadingProblems() const { return rainFaultCounts.Total() > 0; }
  std::string ReadingProblemsText() const;
};

// How many threads read the file: two where the machine has a second core and the file is large
// enough to pay for the second thread, unless told. On two, each reads its half of the file and
// the second half's report is joined to the first's: the report is the one a single thread makes.
enum class ReportThreads { Automatic, One, Two };

struct ReportOptions {
  FileSystem* fileSystem = nullptr;  // the machine's own files when empty
  // Now, as seconds since 1970-01-01 00:00 UTC: records later than this are in the future.
  std::int64_t nowUnixSeconds = 0;
  ProgressCallback progress = nullptr;
  ReportThreads threads = ReportThreads::Automatic;
  // On two threads, the record the second one starts at (the first is 0): the middle unless told.
  std::optional<std::int64_t> secondThreadFrom = std::nullopt;
};

// Files from this size on are read on two threads where the machine has a second core and the
// file can be read at offsets (SourceFile::ReadsAtOffsets).
inline constexpr std::int64_t kTwoThreadBytes = std::int64_t{4} << 20;

// Reads the file once, in blocks. Throws IoError when a read fails part-way.
HistoryReport ReadHistoryReport(const std::string& path, const ReportOptions& options);

}  // namespace orvandel
