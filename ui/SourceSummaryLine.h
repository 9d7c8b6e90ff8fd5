#pragma once
// The line under a chosen source in both windows: its kind, record count and first and last day,
// read from the file each time it is chosen (never kept), with a link to the details after it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/files/FileSystem.h"
#include "core/words/GroupedNumber.h"

namespace orvandel::ui {

// What follows the summary: the link to the details.
inline constexpr std::string_view kDetailsTail = " \u2013 details";

// "36-byte records: 8,760 from 2024-01-01 to 2024-12-31", or why the file is none. `path` is UTF-8.
std::string SourceSummaryLine(const std::string& path, FileSystem& fileSystem);

// The line as it fits `room` pixels: the summary, cut short with "…" where it must be, then `tail`
// whole. `width` measures a UTF-8 text in the window's font.
std::string FittedSummary(std::string_view summary, std::string_view tail, int room,
                          const std::function<int(std::string_view)>& width);

}  // namespace orvandel::ui
