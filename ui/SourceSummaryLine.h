#pragma once
// The line under a chosen source in both windows: its kind, record count and days, read from the
// file each time it is chosen (never kept), with a link to the details after it. A quick look
// (two reads) shows at once; a pass over the whole file then gives the earliest and latest day,
// and the clusters where days with data lie years apart, as info does.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/files/FileSystem.h"
#include "core/files/OperationOptions.h"
#include "core/report/HistoryReport.h"
#include "core/words/GroupedNumber.h"

namespace orvandel::ui {

// What follows the summary: the link to the details.
inline constexpr std::string_view kDetailsTail = " \u2013 details";

// The quick look: "36-byte records: 8,760 from 2024-01-01 to 2024-12-31", the first and last
// record's day as they stand in the file, or why the file is none. `path` is UTF-8.
std::string SourceSummaryLine(const std::string& path, FileSystem& fileSystem);

// The line after the pass: "36-byte records: 8,760 from 2024-01-01 to 2024-12-31" from the
// earliest to the latest day, then ", in 2 clusters more than a year apart: …" where there are
// such; empty for a file that is no history file (the quick look has said why).
std::string SourceSummaryLine(const HistoryReport& report);

// The pass for that line: reads the whole file, stopping at the first block after
// `options.cancelled` says so (throws Cancelled) and reporting its progress.
std::string ReadSourceSummaryLine(const std::string& path, FileSystem* fileSystem, const OperationOptions& options);

// A summary line in two: the kind and count ("36-byte records: 8,760"), and the days after it
// ("from 2024-01-01 to 2024-12-31"). A line that is no summary of records is all head.
struct SummaryParts {
  std::string head;
  std::string days;
};
SummaryParts SplitSummary(const std::string& summary);

// The line as it fits `room` pixels: the summary, cut short with "…" where it must be, then `tail`
// whole. `width` measures a UTF-8 text in the window's font.
std::string FittedSummary(std::string_view summary, std::string_view tail, int room,
                          const std::function<int(std::string_view)>& width);

}  // namespace orvandel::ui
