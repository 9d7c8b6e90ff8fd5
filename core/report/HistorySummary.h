#pragma once
// A glance at a history file, cheap enough to take whenever a file is chosen: its kind, its record
// count (from its size) and the times of its first and last record (two reads, not a pass).

#include <cstdint>
#include <optional>
#include <string>

#include "core/files/FileSystem.h"
#include "core/format/HistoryFormat.h"

namespace orvandel {

struct HistorySummary {
  HistoryFormat format = HistoryFormat::Unrecognised;  // Unrecognised: no history file
  std::int64_t recordCount = 0;
  // Local standard time in milliseconds since 1899-12-30 00:00; empty for a stored time that is
  // no usable date.
  std::optional<std::int64_t> firstMilliseconds;
  std::optional<std::int64_t> lastMilliseconds;
};

// Throws IoError when a read fails; a file that is no history file gives an Unrecognised summary.
HistorySummary SummariseHistoryFile(const std::string& path, FileSystem& fileSystem);

}  // namespace orvandel
