#pragma once
// The first pass of a repair: every record judged once, in file order, and the file cut into the
// ascending runs of the records kept. A mostly sorted file has few runs, and merging them from
// their places in the source sorts it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/format/HistoryFormat.h"
#include "core/files/RecordStream.h"
#include "core/repair/RepairReport.h"
#include "core/repair/RepairRules.h"
#include "core/format/Trailer.h"

namespace orvandel {

// Records [first, end) of the source, counted from 0; dropped records belong to the run around them.
struct SourceRun {
  std::int64_t first = 0;
  std::int64_t end = 0;
};

struct RunScan {
  std::int64_t runCount = 0;
  std::vector<SourceRun> runs;  // kept only while there are at most the most runs asked for
  std::array<std::byte, kTrailerLength> trailer{};  // Records36: the source's, as read
  // Every record kept as it was read, in one run without two records of one minute: the repair
  // is then the source's records as they stand, with the trailer the stamps below make.
  bool keptAsRead = true;
  StampRange stamps;  // Records36: of the records kept, folded in file order
};

// Reads the records (and a Records36 trailer) and notes every change in the report: shifts,
// drops, records out of order.
RunScan FindAscendingRuns(SourceReader& reader, std::int64_t recordCount, const RepairRules& rules,
                          const RepairOptions& options, RepairReport& report);

}  // namespace orvandel
