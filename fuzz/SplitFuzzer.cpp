// Every year of a file cut from arbitrary bytes, split in one pass, against the reference
// extraction of each year; with a time-zone bias from the input (see FuzzInput.h).
#include <cstddef>
#include <cstdint>

#include "Check.h"
#include "FileIO.h"
#include "FuzzInput.h"
#include "Oracle.h"
#include "Reference.h"
#include "SplitHistoryYears.h"
#include "UnixTime.h"
#include "Workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvandel;
  using namespace orvandel::fuzz;
  const FuzzInput input = ParseInput(std::as_bytes(std::span(data, size)), false);
  const Workspace& workspace = Workspace::Get();
  workspace.Clear();
  workspace.Write("a.dat", input.source1);
  const Snapshot before = workspace.Take();

  LocalEpoch = LocalEpochForBias(input.biasMinutes);
  std::vector<YearFile> written;
  SplitOptions options;
  options.operation.replaceExisting = false;
  options.pathOfYear = [&](std::int64_t year) { return workspace.Path("y" + std::to_string(year) + ".dat"); };
  options.written = &written;
  const Actual actual =
      RunOperation([&](ResultText& result) { SplitHistoryYears(workspace.Path("a.dat"), result, options); });
  const Snapshot after = workspace.Take();
  // Refusals and bad times are the extraction's, whichever year it is asked for: it too takes the
  // time of every record.
  const Expected anyYear = ReferenceExtract(input.source1, input.year);
  FUZZ_CHECK(actual.outcome == anyYear.outcome, "the split and the extraction end differently");
  if (actual.outcome != Expected::Outcome::Written) {
    FUZZ_CHECK(actual.outcome != Expected::Outcome::Refused || actual.result == anyYear.refusal,
               "the split refuses with another text");
    FUZZ_CHECK(after == before, "a split that wrote nothing changed the folder");
    return 0;
  }
  std::size_t records = 0;
  for (const YearFile& file : written) {
    const std::string name = "y" + std::to_string(file.year) + ".dat";
    FUZZ_CHECK(after.count(name) == 1, "a year file is missing");
    if (file.year >= INT32_MIN && file.year <= INT32_MAX) {
      const Expected year = ReferenceExtract(input.source1, static_cast<std::int32_t>(file.year));
      FUZZ_CHECK(year.outcome == Expected::Outcome::Written && year.output == after.at(name),
                 "a year file differs from the extraction of its year");
    }
    records += static_cast<std::size_t>(file.counts.outputRecords);
  }
  FUZZ_CHECK(after.size() == before.size() + written.size(), "the split left other files behind");
  const std::size_t length = ReferenceKind(input.source1) == HistoryFormat::Records36 ? 36 : 56;
  const std::size_t fixed = length == 36 ? 28 : 0;
  FUZZ_CHECK(records == (input.source1.size() - fixed) / length, "the year files do not hold every record");
  return 0;
}
