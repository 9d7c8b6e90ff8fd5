// The report info gives (kind, counts, years, order, coverage, gaps, trailer, readings) and the
// stray runs a repair finds, on arbitrary bytes. The oracle is a plain count: the records the
// report counts are those the file's size holds, each counted once among the years or as no date,
// and no stray run holds more records than the file.
#include <cstddef>
#include <cstdint>

#include "Check.h"
#include "core/files/RecordStream.h"
#include "core/files/RunMonitor.h"
#include "core/repair/StrayRecords.h"
#include "core/report/HistoryReport.h"
#include "core/time/UnixTime.h"
#include "FuzzInput.h"
#include "Workspace.h"

namespace {

using namespace orvandel;
using namespace orvandel::fuzz;

// The records a file of this kind and size holds, counted from its size alone.
std::int64_t PlainCount(HistoryFormat format, std::int64_t size) {
  if (format == HistoryFormat::Records36) return (size - static_cast<std::int64_t>(kTrailerLength)) / 36;
  return size / 56;
}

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInput input = ParseInput(std::as_bytes(std::span(data, size)), false);
  Workspace& workspace = TheWorkspace();
  workspace.Write("source.dat", input.source1);
  LocalEpoch = LocalEpochForBias(input.biasMinutes);
  NativeFileSystem native;
  FileSystem& files = workspace.fileSystem() ? *workspace.fileSystem() : native;
  ReportOptions options;
  options.fileSystem = &files;
  options.nowUnixSeconds = 1'700'000'000 + std::int64_t{input.year} * 86'400;
  const std::string path = workspace.Path("source.dat");
  const HistoryReport report = ReadHistoryReport(path, options);
  const auto bytes = static_cast<std::int64_t>(input.source1.size());
  FUZZ_CHECK(report.size == bytes, "the size as written");
  if (bytes < kSmallestHistoryFile) FUZZ_CHECK(report.notHistory == NotHistory::TooSmall, "too small");
  if (report.IsHistory()) {
    FUZZ_CHECK(report.recordCount == PlainCount(report.format, bytes), "the records the size holds");
    std::int64_t dated = report.recordsInOtherYears;
    for (const auto& [year, count] : report.recordsPerYear) dated += count;
    FUZZ_CHECK(dated + report.notADate.count == report.recordCount, "each record once among the years");
    FUZZ_CHECK(report.coverage.DistinctMinutes() <= report.recordCount, "no more minutes than records");
    FUZZ_CHECK(report.outOfOrder.count < std::max<std::int64_t>(report.recordCount, 1), "order");
    FUZZ_CHECK(report.largestGaps.size() <= HistoryReport::kLargestGaps, "the longest gaps");
    FUZZ_CHECK(static_cast<std::int64_t>(report.largestGaps.size()) <= report.gapCount, "gaps listed");
    std::int64_t clustered = 0;
    for (const DayCluster& cluster : report.coverage.Clusters()) clustered += cluster.records;
    FUZZ_CHECK(clustered + report.notADate.count == report.recordCount, "each record in one cluster");
    (void)report.ProblemNames();
    CheckStrays(files, path, report);
  } else {
    FUZZ_CHECK(report.recordCount == 0, "no records in what is no history file");
  }
  workspace.Clear();
  return 0;
}
