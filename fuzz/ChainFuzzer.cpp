// Three sources merged at once against the fold of the two-way reference merge ((1+2)+3), on files
// cut from arbitrary bytes with a time-zone bias and the output's circumstances from the input
// (see FuzzInput.h). Source 2's bytes are split into sources 2 and 3 (see SplitLater).
//
// The fold is only defined where its in-between result is again a history file of the sources'
// kind (a 56-byte result whose first record has no value above 300 at byte 12 is not); other
// inputs are passed over.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/operations/ConcatenateHistoryFiles.h"
#include "FuzzInput.h"
#include "core/operations/Messages.h"
#include "Oracle.h"
#include "core/time/UnixTime.h"
#include "Workspace.h"

namespace {

using namespace orvandel;
using namespace orvandel::fuzz;
using testing::ReferenceConcat;
using testing::ReferenceKind;

const Bytes kOldOutput(40, std::byte{0x5A});

// Every source is opened and its kind checked before any record is read, so a source the fold
// would only reach later is refused up front: the first one that is no history file by number,
// else sources of different kinds.
std::optional<std::string> ExpectedRefusal(const std::vector<Bytes>& sources) {
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (ReferenceKind(sources[i]) == HistoryFormat::Unrecognised) return messages::CouldNotOpenFile(i + 1);
  }
  for (const Bytes& source : sources) {
    if (ReferenceKind(source) != ReferenceKind(sources[0])) return std::string(messages::kNotCompatible);
  }
  return std::nullopt;
}

// The fold of the reference merge over sources it accepts; a bad time in any step ends the whole.
std::optional<Expected> ReferenceFold(const std::vector<Bytes>& sources) {
  const HistoryFormat kind = ReferenceKind(sources[0]);
  Expected merged = ReferenceConcat(sources[0], sources[1]);
  for (std::size_t i = 2; i < sources.size() && merged.outcome == Expected::Outcome::Written; ++i) {
    if (ReferenceKind(merged.output) != kind) return std::nullopt;  // the fold is not defined here
    merged = ReferenceConcat(merged.output, sources[i]);
  }
  return merged;
}

// Sources 2 and 3 out of the second part of the input: cut after (N + 8) % 16 sixteenths of it (half
// when the high four bits of byte 0 are 0), at a whole record of source 1's kind, so that seeds
// of two history files give three. Where the second part ends in a trailer, both get it.
Bytes SplitLater(const Bytes& later, const Bytes& source1, unsigned selector, bool first) {
  const HistoryFormat kind = ReferenceKind(source1);
  const std::size_t length = kind == HistoryFormat::Records36 ? 36 : 56;
  const bool trailer = kind == HistoryFormat::Records36 && ReferenceKind(later) == kind;
  const std::size_t records = later.size() - (trailer ? 28 : 0);
  const std::size_t cut = records * ((selector + 8) % 16) / 16 / length * length;
  const auto at = [&](std::size_t offset) { return later.begin() + static_cast<std::ptrdiff_t>(offset); };
  Bytes part = first ? Bytes(later.begin(), at(cut)) : Bytes(at(cut), at(records));
  if (trailer) part.insert(part.end(), at(records), later.end());
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInput input = ParseInput(std::as_bytes(std::span(data, size)), true);
  const std::vector<Bytes> sources = {
      input.source1, SplitLater(input.source2, input.source1, size > 0 ? data[0] >> 4 : 0, true),
      SplitLater(input.source2, input.source1, size > 0 ? data[0] >> 4 : 0, false)};
  LocalEpoch = LocalEpochForBias(input.biasMinutes);
  const std::optional<std::string> refusal = ExpectedRefusal(sources);
  const std::optional<Expected> expected =
      refusal ? Expected{Expected::Outcome::Refused, *refusal, {}} : ReferenceFold(sources);
  if (!expected) return 0;

  Workspace& workspace = TheWorkspace();
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::string name = "s" + std::to_string(i + 1) + ".dat";
    workspace.Write(name, sources[i]);
    paths.push_back(workspace.Path(name));
  }
  const std::string outputName = input.outputNamesSource ? "s1.dat" : "out.dat";
  if (input.outputExists && !input.outputNamesSource) workspace.Write(outputName, kOldOutput);
  const Snapshot before = workspace.Take();

  StopAtPoll stop(input.stopAtPoll);
  const OperationOptions options = OptionsFor(input, workspace, stop);
  const Actual actual = RunOperation([&](ResultText& result) {
    ConcatenateHistoryFiles(paths, workspace.Path(outputName), result, options);
  });
  const Snapshot after = workspace.Take();
  CheckOutcome(*expected, input, stop.stopped(), actual, before, after, outputName);
  // Emptied before the next input, so that an input's allocations balance unless it leaks.
  workspace.Clear();
  return 0;
}
