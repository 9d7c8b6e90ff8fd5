// Recognition and year extraction on arbitrary bytes, with a year, a time-zone bias and the
// output's circumstances taken from the input (see FuzzInput.h).
#include <cstddef>
#include <cstdint>

#include "core/operations/ExtractHistoryYear.h"
#include "FuzzInput.h"
#include "core/operations/Messages.h"
#include "Oracle.h"
#include "core/time/UnixTime.h"
#include "Workspace.h"

namespace {

using namespace orvandel;
using namespace orvandel::fuzz;

const Bytes kOldOutput(40, std::byte{0x5A});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInput input = ParseInput(std::as_bytes(std::span(data, size)), false);
  Workspace& workspace = TheWorkspace();
  workspace.Write("source.dat", input.source1);
  const std::string outputName = input.outputNamesSource ? "source.dat" : "out.dat";
  if (input.outputExists && !input.outputNamesSource) workspace.Write(outputName, kOldOutput);
  const Snapshot before = workspace.Take();

  LocalEpoch = LocalEpochForBias(input.biasMinutes);
  Expected expected = testing::ReferenceExtract(input.source1, input.year);
  // An extraction never replaces its own source: refused once the source is known to hold data.
  if (input.outputNamesSource && expected.refusal != messages::kNoData) {
    expected.outcome = Expected::Outcome::Refused;
    expected.refusal = messages::kExtractOutputFailed;
  }
  StopAtPoll stop(input.stopAtPoll);
  const OperationOptions options = OptionsFor(input, workspace, stop);
  const Actual actual = RunOperation([&](ResultText& result) {
    ExtractHistoryYear(workspace.Path("source.dat"), workspace.Path(outputName), input.year, result, options);
  });
  const Snapshot after = workspace.Take();
  CheckOutcome(expected, input, stop.stopped(), actual, before, after, outputName);
  if (actual.outcome == Outcome::Written) CheckOutputShape(*after.at(outputName), input.source1, nullptr);
  // Emptied before the next input, so that an input's allocations balance unless it leaks.
  workspace.Clear();
  return 0;
}
