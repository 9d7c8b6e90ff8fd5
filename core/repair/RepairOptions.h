#pragma once
// What a repair changes besides putting records in order: spans of records whose clock was wrong,
// the span of time to keep, and further reasons to drop a record that a caller brings along.
//
// Times are local standard time in milliseconds since 1899-12-30 00:00, the record clock's.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvandel {

struct RepairReport;

// The records of [from, to) moved by a number of minutes: a station clock that was set wrong.
struct TimeShift {
  std::int64_t fromMilliseconds = 0;
  std::int64_t toMilliseconds = 0;  // exclusive
  std::int64_t minutes = 0;
  // The span's last second, as its TO was written ("11:59" is 11:59:59): what reports show.
  std::int64_t LastSecondMilliseconds() const { return toMilliseconds - 1000; }
};

// A further reason to drop a record, asked of every record that has a date and is inside the span
// kept, with its time after any shift. It must answer the same for the same record every time it
// is asked: a repair may ask more than once.
struct RecordFilter {
  std::string reason;  // how the report names what it drops, e.g. "far from the rest"
  std::function<bool(std::span<const std::byte> record, std::int64_t milliseconds)> drops;
  std::string code = "filtered";  // the same for scripts, e.g. "stray"
};

// Past this many ascending runs the records are sorted in chunks through scratch files beside the
// output, rather than merged from their places in the source: each run needs a read buffer.
inline constexpr std::size_t kMostMergedRuns = 2048;
// Records sorted in memory at a time on that road; each takes about twice its size while sorted.
inline constexpr std::int64_t kChunkBytes = std::int64_t{16} << 20;

struct RepairOptions {
  // A record inside several spans moves by the first of them; spans are matched on the time read.
  std::vector<TimeShift> shifts;
  std::optional<std::int64_t> keepFromMilliseconds;   // earlier records are dropped
  std::optional<std::int64_t> keepUntilMilliseconds;  // records at or after it are dropped
  std::vector<RecordFilter> filters;
  // Drop records whose every reading is missing (the station's no-data values), after `filters`.
  bool dropNoReadings = false;
  // Drop runs of a few days that lie more than a year from the rest (core/StrayRecords.h), found
  // among the records every other rule keeps; asked last.
  bool dropStrays = false;
  std::size_t mostMergedRuns = kMostMergedRuns;
  std::int64_t chunkBytes = kChunkBytes;
  // Filled in by a run that succeeds, dry runs included, when given.
  RepairReport* report = nullptr;
};

}  // namespace orvandel
