// Three sources merged at once against the fold of the two-way reference merge ((1+2)+3), on files
// cut from arbitrary bytes with a time-zone bias from the input (see FuzzInput.h; byte 7 says
// where source 2's bytes split into sources 2 and 3).
//
// The fold is only defined where its in-between result is again a history file of the sources'
// kind (a 56-byte result whose first record has no value above 300 at byte 12 is not); other
// inputs are passed over.
#include <cstddef>
#include <cstdint>

#include "Check.h"
#include "FileIO.h"
#include "FuzzInput.h"
#include "Oracle.h"
#include "Reference.h"
#include "UnixTime.h"
#include "Workspace.h"

namespace {

using namespace orvandel;
using namespace orvandel::fuzz;

// The fold of the reference merge. Every source is opened and its kind checked before any record
// is read, so a source the fold would only reach later is refused up front; a bad time in any step
// ends the whole.
std::optional<Expected> ReferenceFold(const std::vector<Bytes>& sources) {
  const HistoryFormat kind = ReferenceKind(sources[0]);
  for (const Bytes& source : sources) {
    if (ReferenceKind(source) == HistoryFormat::Unrecognised || ReferenceKind(source) != kind)
      return Expected{Expected::Outcome::Refused, {}, {}};
  }
  Expected merged = ReferenceConcat(sources[0], sources[1]);
  for (std::size_t i = 2; i < sources.size() && merged.outcome == Expected::Outcome::Written; ++i) {
    if (ReferenceKind(merged.output) != kind) return std::nullopt;  // the fold is not defined here
    merged = ReferenceConcat(merged.output, sources[i]);
  }
  return merged;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInput input = ParseInput(std::as_bytes(std::span(data, size)), true);
  const std::size_t cut = size > 7 ? input.source2.size() * data[7] / 255 : 0;
  const std::vector<Bytes> sources = {
      input.source1, Bytes(input.source2.begin(), input.source2.begin() + static_cast<std::ptrdiff_t>(cut)),
      Bytes(input.source2.begin() + static_cast<std::ptrdiff_t>(cut), input.source2.end())};
  const Workspace& workspace = Workspace::Get();
  workspace.Clear();
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::string name = "s" + std::to_string(i) + ".dat";
    workspace.Write(name, sources[i]);
    paths.push_back(workspace.Path(name));
  }
  const Snapshot before = workspace.Take();

  LocalEpoch = LocalEpochForBias(input.biasMinutes);
  const std::optional<Expected> expected = ReferenceFold(sources);
  if (!expected) return 0;
  const Actual actual = RunOperation(
      [&](ResultText& result) { ConcatenateHistoryFiles(paths, workspace.Path("out.dat"), result); });
  const Snapshot after = workspace.Take();
  if (expected->outcome == Expected::Outcome::Refused) {
    // Which source is named may differ from the two-way reference's texts; nothing may be written.
    FUZZ_CHECK(actual.outcome == Expected::Outcome::Refused, "a refusal of the fold was not refused");
    FUZZ_CHECK(after == before, "a refused merge changed the folder");
    return 0;
  }
  CheckOutcome(*expected, actual, before, after, "out.dat");
  return 0;
}
