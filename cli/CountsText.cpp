/*
 * Puts an operation's counts into text: a line for each source, then one for the output.
 * OutputSummary builds the output's part, and PrintCounts wraps it with the source lines and the
 * name of the time basis.
 */
#include "CountsText.h"

#include "TimeBasis.h"

#include "TextOutput.h"

namespace orvandel::cli {
namespace {

std::string Records(std::int64_t count) {
  return GroupedNumber(count) + (count == 1 ? " record" : " records");
}

// Both times are optional and are dereferenced only after this check.
bool HasSpan(const OperationCounts& counts) {
  return counts.outputRecords > 0 && counts.firstMilliseconds && counts.lastMilliseconds;
}

}  // namespace

std::string OutputSummary(const OperationCounts& counts) {
  // "0 records" followed by no times would read as a span that went missing.
  const std::string records = counts.outputRecords == 0 ? "no records" : Records(counts.outputRecords);
  std::string text = records + ", " + BytesText(counts.outputBytes);
  if (HasSpan(counts)) {
    text += ", " + DateTimeText(*counts.firstMilliseconds) + " to " + DateTimeText(*counts.lastMilliseconds);
  }
  return text;
}

void PrintCounts(std::ostream& out, const OperationCounts& counts, std::span<const std::string> sources,
                 bool merge) {
  // Stops at the shorter of the two lists; recordsKept is read at the same index, so it needs an
  // entry for each one in recordsRead.
  for (std::size_t i = 0; i < sources.size() && i < counts.recordsRead.size(); ++i) {
    out << "  " << Shown(out, sources[i]) << ": " << Records(counts.recordsRead[i]) << " read, "
        << GroupedNumber(counts.recordsKept[i]) << " kept";
    // The first source has no earlier one to lose a same minute to.
    if (merge && i > 0) out << ", " << GroupedNumber(counts.Dropped(i)) << " same-minute dropped";
    out << '\n';
  }
  out << "  Output: " << OutputSummary(counts);
  if (HasSpan(counts)) out << " (first and last record, " << RecordTimesName() << ")";
  out << '\n';
}

}  // namespace orvandel::cli
