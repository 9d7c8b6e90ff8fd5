#pragma once
// What a file operation kept and wrote, for a caller that reports it (the command line prints it
// after every run, and instead of writing on a dry run).

#include <cstdint>
#include <optional>
#include <vector>

#include "core/format/HistoryFormat.h"

namespace orvandel {

struct OperationCounts {
  HistoryFormat format = HistoryFormat::Unrecognised;
  // Per source, in the order given: records read, and records that went into the output.
  std::vector<std::int64_t> recordsRead;
  std::vector<std::int64_t> recordsKept;
  std::int64_t outputRecords = 0;
  std::int64_t outputBytes = 0;
  // Local standard time, in milliseconds since 1899-12-30 00:00, of the output's first and last
  // record as written; empty without records or where a stored time is no usable date.
  std::optional<std::int64_t> firstMilliseconds;
  std::optional<std::int64_t> lastMilliseconds;

  // Records read but not written, per source: for a merge, the same-minute records dropped.
  std::int64_t Dropped(std::size_t source) const { return recordsRead[source] - recordsKept[source]; }
};

}  // namespace orvandel
