// Every year of a file cut from arbitrary bytes, split in one pass, against the reference
// extraction of each year; with a time-zone bias, leave to replace and a poll to stop at from the
// input (see FuzzInput.h). Flag 1 puts an old file where the year of bytes 1-2 would go; the high
// four bits of byte 0, when not 0, make that move into place of the year files fail (a full
// disk), which must take back the moves already made.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Check.h"
#include "core/Errors.h"
#include "FuzzInput.h"
#include "MemoryFileSystem.h"
#include "Oracle.h"
#include "core/operations/SplitHistoryYears.h"
#include "core/time/UnixTime.h"
#include "Workspace.h"

namespace {

using namespace orvandel;
using namespace orvandel::fuzz;
using testing::ReferenceExtract;
using testing::ReferenceKind;

const Bytes kOldOutput(40, std::byte{0x5A});

std::string YearName(std::int64_t year) { return "y" + std::to_string(year) + ".dat"; }

// The records of a file of the source's kind (an output's size alone may fit the other kind too).
std::size_t RecordsIn(const Bytes& file, HistoryFormat kind) {
  return kind == HistoryFormat::Records36 ? (file.size() - 28) / 36 : file.size() / 56;
}

bool SameFolder(const Snapshot& a, const Snapshot& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [name, bytes] : a) {
    const auto other = b.find(name);
    if (other == b.end() || *other->second != *bytes) return false;
  }
  return true;
}

// Every year file equals the extraction of its year, together they hold every record, and every
// other file is as it was.
void CheckYearFiles(const std::vector<YearFile>& written, const Bytes& source, const Snapshot& before,
                    const Snapshot& after) {
  const HistoryFormat kind = ReferenceKind(source);
  std::size_t records = 0;
  Snapshot others = after;
  for (const YearFile& file : written) {
    const std::string name = YearName(file.year);
    FUZZ_CHECK(after.contains(name), name.c_str());
    FUZZ_CHECK(file.year >= INT32_MIN && file.year <= INT32_MAX, name.c_str());
    const Expected year = ReferenceExtract(source, static_cast<std::int32_t>(file.year));
    FUZZ_CHECK(year.outcome == Expected::Outcome::Written && year.output == *after.at(name),
               "a year file differs from the extraction of its year");
    FUZZ_CHECK(RecordsIn(year.output, kind) > 0, "a year file without records");
    records += RecordsIn(year.output, kind);
    others.erase(name);
    if (before.contains(name)) others.emplace(name, before.at(name));
  }
  FUZZ_CHECK(records == RecordsIn(source, kind), "the year files do not hold every record");
  FUZZ_CHECK(SameFolder(others, before), "the split changed or left other files");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInput input = ParseInput(std::as_bytes(std::span(data, size)), false);
  const int failingCommit = size > 0 ? data[0] >> 4 : 0;
  Workspace& workspace = TheWorkspace();
  workspace.Write("a.dat", input.source1);
  const std::string oldName = YearName(input.year);
  if (input.outputExists) workspace.Write(oldName, kOldOutput);
  const Snapshot before = workspace.Take();

  LocalEpoch = LocalEpochForBias(input.biasMinutes);
  // Refusals and bad times are the extraction's, whichever year it is asked for: it too takes the
  // time of every record.
  const Expected anyYear = ReferenceExtract(input.source1, input.year);
  StopAtPoll stop(input.stopAtPoll);
  std::vector<YearFile> written;
  SplitOptions options;
  options.operation = OptionsFor(input, workspace, stop);
  options.pathOfYear = [&](std::int64_t year) { return workspace.Path(YearName(year)); };
  options.written = &written;
  static_cast<MemoryFileSystem*>(workspace.fileSystem())->FailCommit(failingCommit);
  bool commitFailed = false;
  const Actual actual = RunOperation([&](ResultText& result) {
    try {
      SplitHistoryYears(workspace.Path("a.dat"), result, options);
    } catch (const IoError&) {
      commitFailed = true;
    }
  });
  const Snapshot after = workspace.Take();

  // Without leave to replace, the old file stops the run once its year turns up, which a bad time
  // may come before.
  const bool oldInTheWay = input.outputExists && !input.replaceExisting;
  const bool oldYearTurnsUp = anyYear.outcome == Expected::Outcome::Written &&
                              RecordsIn(anyYear.output, ReferenceKind(input.source1)) > 0;
  if (commitFailed) {
    FUZZ_CHECK(failingCommit > 0 && !stop.stopped(), "a move into place failed on its own");
  } else if (stop.stopped()) {
    FUZZ_CHECK(anyYear.outcome != Expected::Outcome::Refused,
               "the cancellation check was asked before a refusal");
    FUZZ_CHECK(actual.outcome == Outcome::Cancelled, "a stopped split was not cancelled");
  } else if (actual.outcome == Outcome::OutputExists) {
    FUZZ_CHECK(oldInTheWay && (oldYearTurnsUp || anyYear.outcome == Expected::Outcome::TimeError),
               "the split found a year file in its way that is not there");
  } else {
    FUZZ_CHECK(actual.outcome == OutcomeOf(anyYear.outcome), actual.result.c_str());
    if (actual.outcome == Outcome::Refused)
      FUZZ_CHECK(actual.result == anyYear.refusal, actual.result.c_str());
  }
  if (commitFailed || actual.outcome != Outcome::Written) {
    FUZZ_CHECK(SameFolder(after, before), "a split that wrote nothing changed the folder");
  } else {
    FUZZ_CHECK(!(oldInTheWay && oldYearTurnsUp), "the split replaced a year file without leave");
    FUZZ_CHECK(failingCommit == 0 || written.size() < static_cast<std::size_t>(failingCommit),
               "the split moved a year file into place that was to fail");
    CheckYearFiles(written, input.source1, before, after);
  }
  // Emptied before the next input, so that an input's allocations balance unless it leaks.
  workspace.Clear();
  return 0;
}
