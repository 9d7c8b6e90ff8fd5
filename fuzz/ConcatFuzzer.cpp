// Concatenation of two files cut from arbitrary bytes (or of one file with itself), with a
// time-zone bias taken from the input (see FuzzInput.h).
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "Oracle.h"
#include "Reference.h"
#include "UnixTime.h"
#include "Workspace.h"
#include "FileIO.h"

namespace {

using namespace orvandel;
using namespace orvandel::fuzz;

// A recognisable filler for an output file that is there before the run.
const Bytes kOldOutput(40, std::byte{0x5A});

}  // namespace

// Writes the sources to the workspace, runs the reference merge in memory and the real one on the
// files, then compares the outcome and the directory snapshots taken on either side of the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInput input = ParseInput(std::as_bytes(std::span(data, size)), true);
  const Workspace& workspace = Workspace::Get();
  workspace.Clear();
  workspace.Write("a.dat", input.source1);
  // With one shared name, the operation is given the same path for both sources.
  const std::string source2Name = input.sameSource ? "a.dat" : "b.dat";
  workspace.Write(source2Name, input.source2);
  const std::string outputName = input.outputNamesSource ? "a.dat" : "out.dat";
  // Skipped when the output is a.dat, since the filler would replace the first source.
  if (input.outputExists && !input.outputNamesSource) workspace.Write(outputName, kOldOutput);
  const Snapshot before = workspace.Take();

  // Set before either merge runs, so that both work under the same bias.
  LocalEpoch = LocalEpochForBias(input.biasMinutes);
  const Expected expected = ReferenceConcat(input.source1, input.source2);
  const Actual actual = RunOperation([&](ResultText& result) {
    ConcatenateHistoryFiles(workspace.Path("a.dat"), workspace.Path(source2Name), workspace.Path(outputName),
                            result);
  });
  const Snapshot after = workspace.Take();
  CheckOutcome(expected, actual, before, after, outputName);
  // The output is looked up only after a reported write; other outcomes need not leave one.
  if (actual.outcome == Expected::Outcome::Written)
    CheckOutputShape(after.at(outputName), input.source1, &input.source2);
  return 0;
}
