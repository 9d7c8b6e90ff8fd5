// Recognition and year extraction on arbitrary bytes, with a year and a time-zone bias taken
// from the input (see FuzzInput.h).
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

const Bytes kOldOutput(40, std::byte{0x5A});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInput input = ParseInput(std::as_bytes(std::span(data, size)), false);
  const Workspace& workspace = Workspace::Get();
  workspace.Clear();
  workspace.Write("source.dat", input.source1);
  const std::string outputName = input.outputNamesSource ? "source.dat" : "out.dat";
  if (input.outputExists && !input.outputNamesSource) workspace.Write(outputName, kOldOutput);
  const Snapshot before = workspace.Take();

  LocalEpoch = LocalEpochForBias(input.biasMinutes);
  const Expected expected = ReferenceExtract(input.source1, input.year);
  const Actual actual = RunOperation([&](ResultText& result) {
    ExtractHistoryYear(workspace.Path("source.dat"), workspace.Path(outputName), input.year, result);
  });
  const Snapshot after = workspace.Take();
  CheckOutcome(expected, actual, before, after, outputName);
  if (actual.outcome == Expected::Outcome::Written)
    CheckOutputShape(after.at(outputName), input.source1, nullptr);
  return 0;
}
