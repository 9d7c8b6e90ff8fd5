#include "SourceSummaryLine.h"

#include <vector>

#include "core/Errors.h"
#include "core/report/HistorySummary.h"
#include "core/time/MinuteKey.h"
#include "core/words/DateText.h"
#include "core/words/KindName.h"

namespace orvandel::ui {
namespace {

std::string DayText(const std::optional<std::int64_t>& milliseconds) {
  return milliseconds ? DateText(MinuteOfMilliseconds(*milliseconds).day) : "?";
}

constexpr std::string_view kEllipsis = "\u2026";

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string FittedSummary(std::string_view summary, std::string_view tail, int room,
                          const std::function<int(std::string_view)>& width) {
  const std::string whole = std::string(summary) + std::string(tail);
  if (width(whole) <= room) return whole;
  const auto cut = [&](std::size_t length) {
    return std::string(summary.substr(0, length)) + std::string(kEllipsis) + std::string(tail);
  };
  // Cuts fall between characters; the longest start that fits wins (the empty one if none does).
  std::vector<std::size_t> boundaries;
  for (std::size_t at = 0; at < summary.size(); ++at)
    if (!IsContinuationByte(summary[at])) boundaries.push_back(at);
  std::size_t low = 0, high = boundaries.size();  // boundaries[low] fits; boundaries[high] does not
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    (width(cut(boundaries[middle])) <= room ? low : high) = middle;
  }
  return cut(boundaries.empty() ? 0 : boundaries[low]);
}

std::string SourceSummaryLine(const std::string& path, FileSystem& fileSystem) {
  HistorySummary summary;
  try {
    summary = SummariseHistoryFile(path, fileSystem);
  } catch (const HistoryError& error) {
    return error.what();
  }
  if (summary.format == HistoryFormat::Unrecognised) return "Not a history file / Keine Verlaufsdatei";
  return KindName(summary.format) + ": " + GroupedNumber(summary.recordCount) + " from " + DayText(summary.firstMilliseconds) +
         " to " + DayText(summary.lastMilliseconds);
}

}  // namespace orvandel::ui
