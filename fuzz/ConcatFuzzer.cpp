// Concatenation of two files cut from arbitrary bytes (or of one file with itself), with a
// time-zone bias and the output's circumstances taken from the input (see FuzzInput.h).
#include <cstddef>
#include <cstdint>

#include "core/operations/ConcatenateHistoryFiles.h"
#include "FuzzInput.h"
#include "Oracle.h"
#include "core/time/UnixTime.h"
#include "Workspace.h"

namespace {

using namespace orvandel;
using namespace orvandel::fuzz;

// A recognisable filler for an output file that is there before the run.
const Bytes kOldOutput(40, std::byte{0x5A});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInput input = ParseInput(std::as_bytes(std::span(data, size)), true);
  Workspace& workspace = TheWorkspace();
  workspace.Write("a.dat", input.source1);
  const std::string source2Name = input.sameSource ? "a.dat" : "b.dat";
  workspace.Write(source2Name, input.source2);
  const std::string outputName = input.outputNamesSource ? "a.dat" : "out.dat";
  if (input.outputExists && !input.outputNamesSource) workspace.Write(outputName, kOldOutput);
  const Snapshot before = workspace.Take();

  LocalEpoch = LocalEpochForBias(input.biasMinutes);
  const Expected expected = testing::ReferenceConcat(input.source1, input.source2);
  StopAtPoll stop(input.stopAtPoll);
  const OperationOptions options = OptionsFor(input, workspace, stop);
  const Actual actual = RunOperation([&](ResultText& result) {
    ConcatenateHistoryFiles(workspace.Path("a.dat"), workspace.Path(source2Name), workspace.Path(outputName),
                            result, options);
  });
  const Snapshot after = workspace.Take();
  CheckOutcome(expected, input, stop.stopped(), actual, before, after, outputName);
  if (actual.outcome == Outcome::Written)
    CheckOutputShape(*after.at(outputName), input.source1, &input.source2);
  // Emptied before the next input, so that an input's allocations balance unless it leaks.
  workspace.Clear();
  return 0;
}
