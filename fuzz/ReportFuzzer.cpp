// The report info gives (kind, counts, years, order, coverage, gaps, trailer, readings) and the
// stray runs a repair finds, on arbitrary bytes. The oracle is a plain count: the records the
// report counts are those the file's size holds, each counted once among the years or as no date,
// and no stray run holds more records than the file; the times (years, days, doubled minutes,
// order, the future, the extremes) are what a plain look at every record says, and the rain
// faults and interval changes are those of the ledger fed every record. Read again on two
// threads (each a part of the file, the parts' reports joined), wherever the file is cut, the
// report is the same.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Check.h"
#include "core/files/RecordStream.h"
#include "core/format/RecordClock.h"
#include "core/readings/RecordLedger.h"
#include "core/readings/RecordReadings.h"
#include "core/files/RunMonitor.h"
#include "core/repair/StrayRecords.h"
#include "core/report/HistoryReport.h"
#include "core/time/UnixTime.h"
#include "FuzzInput.h"
#include "support/ReferenceTimes.h"
#include "support/ReportFields.h"
#include "Workspace.h"

namespace {

using namespace orvandel;
using namespace orvandel::fuzz;

// The records a file of this kind and size holds, counted from its size alone.
std::int64_t PlainCount(HistoryFormat format, std::int64_t size) {
  // The trailer is no record and comes off before the division: with 28 bytes of it, 136 bytes
  // hold (136 - 28) / 36 = 3 records. The cast keeps the subtraction signed.
  if (format == HistoryFormat::Records36) return (size - static_cast<std::int64_t>(kTrailerLength)) / 36;
  return size / 56;
}

// Opens the source again and searches it for stray runs under the default repair options. Adding
// up the runs also catches a record booked in several of them, once the sum passes the record
// count.
void CheckStrays(FileSystem& files, const std::string& path, const HistoryReport& report) {
  const std::unique_ptr<SourceFile> file = files.OpenSource(path);
  FUZZ_CHECK(file != nullptr, "the source opens again");
  const OperationOptions options;
  RunMonitor monitor(options, report.size);
  SourceReader reader(*file, path, report.size, RecordLength(report.format), monitor);
  const RepairRules rules(report.format, RepairOptions{});
  std::int64_t strayRecords = 0;
  for (const DayCluster& run : FindStrayRuns(reader, report.recordCount, rules)) {
    FUZZ_CHECK(run.firstDay <= run.lastDay, "a stray run ends after it starts");
    FUZZ_CHECK(run.records > 0, "a stray run holds records");
    strayRecords += run.records;
  }
  FUZZ_CHECK(strayRecords <= report.recordCount, "no more stray records than records");
}

// Equal when the counts, the first record's number and its time agree. A missing first counts as
// number 0, so two sides that found nothing compare equal.
bool SameFirst(const Occurrences& a, const Occurrences& b) {
  return a.count == b.count && (a.first ? a.first->number : 0) == (b.first ? b.first->number : 0) &&
         a.firstMilliseconds == b.firstMilliseconds;
}

// The plain side says "no such record" with number 0. The report must then have no time either,
// and the milliseconds are not looked at.
bool SameTime(const std::optional<PlacedTime>& time, std::int64_t number, std::int64_t milliseconds) {
  return time ? time->place.number == number && time->milliseconds == milliseconds : number == 0;
}

// Compares the report's times with those of a plain pass over the file's bytes. The caller must
// pass the same clock the report was read with, or the future records would differ.
void CheckTimes(const HistoryReport& report, std::span<const std::byte> file, std::int64_t nowUnixSeconds) {
  constexpr std::int64_t kSecondsFrom1900To1970 = 2'208'988'800;
  // Stamp 0 gives the local start of 1900, and the seconds since then are added to it: 25,567 days
  // of 86,400 seconds lie between 1900 and 1970. Adding them in 64 bits after the conversion lets
  // the clock pass what a 32-bit stamp can hold.
  const std::int64_t now = StampToLocalMilliseconds(0, LocalEpochMilliseconds()) + (nowUnixSeconds + kSecondsFrom1900To1970) * 1000;
  const testing::ReferenceTimes plain = testing::ReferenceTimesOf(report.format, file, now);
  // With more years than the report has room for, the two lists may rightly differ and are not
  // compared. Up to that limit they must match, with no record left to the other years.
  FUZZ_CHECK(plain.years.size() > HistoryReport::kMaxYears ||
                 (report.recordsPerYear == plain.years && report.recordsInOtherYears == 0),
             "times: years");
  FUZZ_CHECK(SameFirst(report.doubledMinutes, plain.doubled), "times: doubled minutes");
  FUZZ_CHECK(SameFirst(report.outOfOrder, plain.outOfOrder) && SameFirst(report.sameMinutePairs, plain.sameMinute),
             "times: order");
  FUZZ_CHECK(SameFirst(report.inTheFuture, plain.future) && SameFirst(report.notADate, plain.notADate),
             "times: the future, no dates");
  FUZZ_CHECK(SameTime(report.earliest, plain.earliest, plain.earliestMilliseconds) &&
                 SameTime(report.latest, plain.latest, plain.latestMilliseconds) &&
                 SameTime(report.last, plain.last, plain.lastMilliseconds),
             "times: extremes and the last");
  if (report.trailer)
    FUZZ_CHECK(report.trailer->expectedFirst == plain.stamps.first && report.trailer->expectedLast == plain.stamps.last,
               "times: the trailer's stamps");
  // The equal sizes matter: the loop below looks up only the plain days, so a day that the report
  // alone has would show up here and nowhere else.
  FUZZ_CHECK(report.coverage.Days().size() == plain.days.size(), "times: days");
  for (const auto& [day, want] : plain.days) {
    const auto found = report.coverage.Days().find(day);
    FUZZ_CHECK(found != report.coverage.Days().end() && found->second.records == want.records &&
                   found->second.doubled == want.doubled && found->second.outOfOrder == want.outOfOrder &&
                   found->second.minutes == want.minutes,
               "times: each day's minutes and counts");
  }
}

// The rain ledger and the intervals fed every record with a time, one by one: the report skips
// the records that change nothing for them, and must find what they find.
template <HistoryFormat kFormat>
void CheckLedgerRecordByRecord(FileSystem& files, const std::string& path, const HistoryReport& report) {
  constexpr std::size_t kLength = kRecordLength<kFormat>;
  const std::unique_ptr<SourceFile> file = files.OpenSource(path);
  FUZZ_CHECK(file != nullptr, "the source opens again");
  const OperationOptions options;
  RunMonitor monitor(options, report.size);
  SourceReader reader(*file, path, report.size, kLength, monitor);
  const RecordClock clock;
  RecordLedger ledger;
  StepTally intervals;
  // Passes the interval of each line the ledger hands out on to the tally that yields the usual
  // interval.
  const auto tally = [&intervals](const LedgerLine& line) { intervals.Add(line.intervalMinutes); };
  std::int64_t number = 0;
  ForEachBlock(reader, kLength, report.recordCount, [&](Record block) {
    // Relies on blocks made of whole records; a partial one at the end would send subspan past the
    // block. The number runs on from block to block.
    for (std::size_t offset = 0; offset < block.size(); offset += kLength) {
      const Record record = block.subspan(offset, kLength);
      // Counted before the skip, so that records keep their place in the file: if record 2 has no
      // usable time, the next one is still number 3.
      ++number;
      // Only Records56 is tested for a usable time; for Records36 every record goes to the ledger.
      if (kFormat == HistoryFormat::Records56 && !HasUsableTime(record)) continue;
      ledger.Add(number, clock.Milliseconds<kFormat>(record), DecodeReading<kFormat, Reading::RainTotal>(record), tally);
    }
  });
  // Takes the same tally as Add and must come before the faults, changes and usual interval are
  // read.
  ledger.Finish(tally);
  // Floats are compared by their bits, since a NaN is not equal to itself under == and would fail
  // even where both sides hold the same one.
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  const std::vector<RainFault>& faults = ledger.Rain().Faults();
  // Equal sizes are also what lets the loop below use one index for both lists.
  FUZZ_CHECK(report.rainFaults.size() == faults.size() && report.rainFaultCounts.Total() == ledger.Rain().Counts().Total(),
             "record by record: rain faults");
  for (std::size_t i = 0; i < faults.size(); ++i) {
    const RainFault& a = report.rainFaults[i];
    const RainFault& b = faults[i];
    FUZZ_CHECK(a.kind == b.kind && a.record == b.record && a.milliseconds == b.milliseconds &&
                   bits(a.beforeMm) == bits(b.beforeMm) && bits(a.atMm) == bits(b.atMm) && bits(a.bookedMm) == bits(b.bookedMm),
               "record by record: each rain fault");
  }
  const LoggingIntervals& changes = ledger.Intervals();
  FUZZ_CHECK(report.firstIntervalMinutes == changes.FirstInterval() && report.intervalChangeCount == changes.ChangeCount() &&
                 report.intervalChanges.size() == changes.Changes().size(),
             "record by record: interval changes");
  for (std::size_t i = 0; i < changes.Changes().size(); ++i) {
    const IntervalChange& a = report.intervalChanges[i];
    const IntervalChange& b = changes.Changes()[i];
    FUZZ_CHECK(a.untilMinute == b.untilMinute && a.fromMinute == b.fromMinute && a.beforeMinutes == b.beforeMinutes &&
                   a.afterMinutes == b.afterMinutes,
               "record by record: each interval change");
  }
  // Without a last time in the report there is no usual interval to compare.
  if (report.last) FUZZ_CHECK(report.usualIntervalMinutes == intervals.Usual(), "record by record: the usual interval");
}

// On two threads, wherever the file is cut between them: the middle, its ends, and a cut the input
// chooses, every field as on one thread.
void CheckSameOnTwoThreads(const std::string& path, ReportOptions options, const HistoryReport& one,
                           std::uint32_t choice) {
  // The options came by value, so the caller's stay on one thread.
  options.threads = ReportThreads::Two;
  const std::int64_t records = one.recordCount;
  // The one-thread report is turned into text once and serves as the standard for each cut.
  const std::string fields = ReportFields(one), printed = PrintedReport(one);
  // For ten records the cuts are 5, 0, 10 and choice % 11, so a choice of 25 cuts at 3. The cuts
  // at 0 and 10 leave one part empty. Adding 1 lets the chosen cut reach the end and avoids a
  // division by zero when there are no records.
  for (const std::int64_t cut : {records / 2, std::int64_t{0}, records, static_cast<std::int64_t>(choice % (records + 1))}) {
    options.secondThreadFrom = cut;
    const HistoryReport two = ReadHistoryReport(path, options);
    FUZZ_CHECK(ReportFields(two) == fields, "two threads: every field");
    FUZZ_CHECK(PrintedReport(two) == printed, "two threads: the report as printed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInput input = ParseInput(std::as_bytes(std::span(data, size)), false);
  Workspace& workspace = TheWorkspace();
  workspace.Write("source.dat", input.source1);
  // Set before the report is read, because the report and the checks after it must turn stamps
  // into times with the same epoch.
  LocalEpoch = LocalEpochForBias(input.biasMinutes);
  NativeFileSystem native;
  // A workspace without a file system of its own returns null. The checks need a real object to
  // open the source with, so the native one stands in; it is declared first to outlive the
  // reference.
  FileSystem& files = workspace.fileSystem() ? *workspace.fileSystem() : native;
  ReportOptions options;
  options.fileSystem = &files;
  options.threads = ReportThreads::One;
  // Each unit of the input's year moves the clock by a day: 2 gives 1,700,172,800. Inputs can so
  // put the same records in the past or the future. The year is widened first because the product
  // can exceed 32 bits.
  options.nowUnixSeconds = 1'700'000'000 + std::int64_t{input.year} * 86'400;
  const std::string path = workspace.Path("source.dat");
  const HistoryReport report = ReadHistoryReport(path, options);
  const auto bytes = static_cast<std::int64_t>(input.source1.size());
  FUZZ_CHECK(report.size == bytes, "the size as written");
  if (bytes < kSmallestHistoryFile) FUZZ_CHECK(report.notHistory == NotHistory::TooSmall, "too small");
  if (report.IsHistory()) {
    FUZZ_CHECK(report.recordCount == PlainCount(report.format, bytes), "the records the size holds");
    // With 3 records in one year, 4 in another, 1 in the other years and 2 that are no date, the
    // sum must be 10. A record counted twice or dropped breaks it.
    std::int64_t dated = report.recordsInOtherYears;
    for (const auto& [year, count] : report.recordsPerYear) dated += count;
    FUZZ_CHECK(dated + report.notADate.count == report.recordCount, "each record once among the years");
    FUZZ_CHECK(report.coverage.DistinctMinutes() <= report.recordCount, "no more minutes than records");
    // The first record has none before it, so at most count - 1 can be out of order. The 1 lets a
    // file without records pass with 0.
    FUZZ_CHECK(report.outOfOrder.count < std::max<std::int64_t>(report.recordCount, 1), "order");
    FUZZ_CHECK(report.largestGaps.size() <= HistoryReport::kLargestGaps, "the longest gaps");
    FUZZ_CHECK(static_cast<std::int64_t>(report.largestGaps.size()) <= report.gapCount, "gaps listed");
    // The same sum as for the years, this time over the clusters of days.
    std::int64_t clustered = 0;
    for (const DayCluster& cluster : report.coverage.Clusters()) clustered += cluster.records;
    FUZZ_CHECK(clustered + report.notADate.count == report.recordCount, "each record in one cluster");
    (void)report.ProblemNames();
    CheckStrays(files, path, report);
    CheckTimes(report, input.source1, options.nowUnixSeconds);
    // The kind is known only at run time, while the ledger check takes it as a template argument.
    if (report.format == HistoryFormat::Records36) CheckLedgerRecordByRecord<HistoryFormat::Records36>(files, path, report);
    else CheckLedgerRecordByRecord<HistoryFormat::Records56>(files, path, report);
    // The unsigned product wraps at 32 bits, which throws neighbouring years far apart: 1 gives
    // 2,654,435,761 and 2 gives 1,013,904,226. The cut so varies even between inputs that differ
    // little.
    CheckSameOnTwoThreads(path, options, report, static_cast<std::uint32_t>(input.year) * 2'654'435'761u);
  } else {
    FUZZ_CHECK(report.recordCount == 0, "no records in what is no history file");
  }
  // Reached by both branches, so the next input starts with an empty workspace.
  workspace.Clear();
  return 0;
}
