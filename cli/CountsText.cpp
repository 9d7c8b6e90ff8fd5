#include "CountsText.h"

#include "TextOutput.h"

namespace orvandel::cli {
namespace {

std::string Records(std::int64_t count) {
  return GroupedNumber(count) + (count == 1 ? " record" : " records");
}

}  // namespace

std::string OutputSummary(const OperationCounts& counts) {
  std::string text = Records(counts.outputRecords) + ", " + BytesText(counts.outputBytes);
  if (counts.firstMilliseconds && counts.lastMilliseconds) {
    text += ", " + DateTimeText(*counts.firstMilliseconds) + " to " + DateTimeText(*counts.lastMilliseconds);
  }
  return text;
}

void PrintCounts(std::ostream& out, const OperationCounts& counts, std::span<const std::string> sources,
                 bool merge) {
  for (std::size_t i = 0; i < sources.size() && i < counts.recordsRead.size(); ++i) {
    out << "  " << Shown(out, sources[i]) << ": " << Records(counts.recordsRead[i]) << " read, "
        << GroupedNumber(counts.recordsKept[i]) << " kept";
    if (merge && i > 0) out << ", " << GroupedNumber(counts.Dropped(i)) << " same-minute dropped";
    out << '\n';
  }
  out << "  Output: " << OutputSummary(counts) << " (first and last record, local standard time)\n";
}

}  // namespace orvandel::cli
