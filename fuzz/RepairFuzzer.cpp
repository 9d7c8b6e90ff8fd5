// Repair of arbitrary bytes against a plain in-memory stable sort, with a time-zone bias and the
// output's circumstances taken from the input (see FuzzInput.h). Flag 16 sends the records down
// the chunk road: scratch files of a few records, merged a few at a time (the year's bits choose
// how many). A written output must also read as sound: in order, each minute once, every time a
// date, and a trailer that agrees.
#include <cstddef>
#include <cstdint>

#include "core/report/HistoryReport.h"
#include "FuzzInput.h"
#include "Oracle.h"
#include "core/repair/RepairHistoryFile.h"
#include "core/time/UnixTime.h"
#include "Workspace.h"
#include "Check.h"
#include "support/ReferenceRepair.h"

namespace {

using namespace orvandel;
using namespace orvandel::fuzz;

const Bytes kOldOutput(40, std::byte{0x5A});

void CheckSound(Workspace& workspace, const std::string& path, HistoryFormat sourceKind) {
  ReportOptions options;
  options.fileSystem = workspace.fileSystem();
  const HistoryReport report = ReadHistoryReport(path, options);
  // A kind follows from the size and the first record, so a repaired file can read as another
  // kind, or as none (too few records); its records are checked against the oracle either way.
  if (!report.IsHistory() || report.format != sourceKind) return;
  FUZZ_CHECK(report.outOfOrder.count == 0, "a repaired file has records out of order");
  FUZZ_CHECK(report.sameMinutePairs.count == 0, "a repaired file has a doubled minute");
  FUZZ_CHECK(report.notADate.count == 0, "a repaired file has a time that is no date");
  FUZZ_CHECK(!report.trailer || report.trailer->Agrees(), "a repaired file's trailer disagrees");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInput input = ParseInput(std::as_bytes(std::span(data, size)), false);
  const bool chunks = (size > 0 && (data[0] & 16) != 0);
  Workspace& workspace = TheWorkspace();
  workspace.Write("source.dat", input.source1);
  const std::string outputName = input.outputNamesSource ? "source.dat" : "out.dat";
  if (input.outputExists && !input.outputNamesSource) workspace.Write(outputName, kOldOutput);
  const Snapshot before = workspace.Take();

  LocalEpoch = LocalEpochForBias(input.biasMinutes);
  const Expected expected = testing::ReferenceRepair(input.source1, input.outputNamesSource);
  RepairOptions repair;
  if (chunks) {
    const auto bits = static_cast<std::uint32_t>(input.year);
    repair.mostMergedRuns = bits % 4;  // 0 and 1 still merge two at a time
    repair.chunkBytes = static_cast<std::int64_t>(1 + (bits >> 2) % 8) * 36;
  }
  StopAtPoll stop(input.stopAtPoll);
  const OperationOptions options = OptionsFor(input, workspace, stop);
  const Actual actual = RunOperation([&](ResultText& result) {
    RepairHistoryFile(workspace.Path("source.dat"), workspace.Path(outputName), repair, result, options);
  });
  const Snapshot after = workspace.Take();
  CheckOutcome(expected, input, stop.stopped(), actual, before, after, outputName);
  if (actual.outcome == Outcome::Written)
    CheckSound(workspace, workspace.Path(outputName), testing::ReferenceKind(input.source1));
  // Emptied before the next input, so that an input's allocations balance unless it leaks.
  workspace.Clear();
  return 0;
}
