#pragma once
// Records far from the rest: a run of at most a few days that lies more than a year from the body
// of the file, as a console reset or a clock set years wrong leaves behind. Found from the
// coverage of the records a repair keeps otherwise, in the record clock's days (local standard
// time), as info finds its clusters.

#include <cstdint>
#include <vector>

#include "core/report/Coverage.h"
#include "core/files/RecordStream.h"
#include "core/repair/RepairOptions.h"
#include "core/repair/RepairRules.h"

namespace orvandel {

// Reads `recordCount` records and returns the stray runs among those the rules keep. Runs are
// ranked by the minutes they hold, as the repaired file holds them, so that a second repair finds
// none; each run's `records` counts its records as read, doubled minutes included.
std::vector<DayCluster> FindStrayRuns(SourceReader& reader, std::int64_t recordCount, const RepairRules& rules);

inline constexpr const char* kStrayReason = "far from the rest";

// Drops the records whose day lies in one of the runs (sorted, as FindStrayRuns gives them).
RecordFilter StrayFilter(std::vector<DayCluster> strays);

}  // namespace orvandel
