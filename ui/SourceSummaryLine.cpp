/*
 * Words the one-line summary of a history file and later reshapes that text for display. The quick
 * look and the full report both end in CountedLine, so their lines share one shape, the report's
 * adding its clusters. ReadSourceSummaryLine makes the report and passes it to the overload that
 * words it. Nothing is stored between calls: SplitSummary finds its parts again from the wording
 * alone, so it and CountedLine must change together.
 */
#include "SourceSummaryLine.h"

#include <ctime>
#include <vector>

#include "core/Errors.h"
#include "core/report/HistorySummary.h"
#include "core/report/ReportRows.h"
#include "core/time/MinuteKey.h"
#include "core/words/DateText.h"
#include "core/words/KindName.h"

namespace orvandel::ui {
namespace {

constexpr std::string_view kFrom = " from ";

// A record time that is absent shows as "?", so the line keeps its shape.
std::string DayText(const std::optional<std::int64_t>& milliseconds) {
  return milliseconds ? DateText(MinuteOfMilliseconds(*milliseconds).day) : "?";
}

std::string CountedLine(HistoryFormat format, std::int64_t records, const std::string& first, const std::string& last) {
  return KindName(format) + ": " + GroupedNumber(records) + std::string(kFrom) + first + " to " + last;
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
  // Halving relies on a longer start never measuring narrower. With 8 characters of which 5 fit,
  // (low, high) goes (0, 8), (4, 8), (4, 6), (5, 6), and the cut falls at boundaries[5], keeping
  // five.
  std::size_t low = 0, high = boundaries.size();  // boundaries[low] fits; boundaries[high] does not
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    (width(cut(boundaries[middle])) <= room ? low : high) = middle;
  }
  // An empty summary has no boundaries to index, so it becomes "…" and the tail.
  return cut(boundaries.empty() ? 0 : boundaries[low]);
}

std::string SourceSummaryLine(const std::string& path, FileSystem& fileSystem) {
  HistorySummary summary;
  try {
    summary = SummariseHistoryFile(path, fileSystem);
  } catch (const HistoryError& error) {
    // The error's text becomes the line itself; exceptions of other types pass to the caller.
    return error.what();
  }
  if (summary.format == HistoryFormat::Unrecognised) return "Not a history file / Keine Verlaufsdatei";
  return CountedLine(summary.format, summary.recordCount, DayText(summary.firstMilliseconds),
                     DayText(summary.lastMilliseconds));
}

std::string SourceSummaryLine(const HistoryReport& report) {
  // SummaryPass::Take turns this empty line into no line at all.
  if (!report.IsHistory()) return {};
  const auto day = [](const std::optional<PlacedTime>& time) {
    return DayText(time ? std::optional(time->milliseconds) : std::nullopt);
  };
  return CountedLine(report.format, report.recordCount, day(report.earliest), day(report.latest)) +
         ClustersText(report.coverage.Clusters());
}

std::string ReadSourceSummaryLine(const std::string& path, FileSystem* fileSystem, const OperationOptions& options) {
  ReportOptions reading;
  reading.fileSystem = fileSystem;
  reading.nowUnixSeconds = static_cast<std::int64_t>(std::time(nullptr));
  // The report has no cancellation check of its own: its progress, once a block, is one.
  reading.progress = [&options](std::int64_t done, std::int64_t total) {
    if (options.progress) options.progress(done, total);
    // Throwing from the callback is what ends the read early.
    if (options.cancelled && options.cancelled()) throw Cancelled();
  };
  return SourceSummaryLine(ReadHistoryReport(path, reading));
}

SummaryParts SplitSummary(const std::string& summary) {
  // The prefix test keeps an error text that happens to contain " from " in one piece.
  const bool counted = summary.starts_with(KindName(HistoryFormat::Records36) + ": ") ||
                       summary.starts_with(KindName(HistoryFormat::Records56) + ": ");
  const std::size_t from = summary.find(kFrom);
  if (!counted || from == std::string::npos) return {summary, {}};
  // For "36-byte records: 8,760 from 2024-01-01…" `from` is 22, and the days start at 23, past the
  // space.
  return {summary.substr(0, from), summary.substr(from + 1)};
}

}  // namespace orvandel::ui
