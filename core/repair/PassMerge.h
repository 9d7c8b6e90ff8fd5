#pragma once
// The chunk road of a dry run, which writes nothing, not even a scratch file: the kept records
// handed on in the order the chunks' merge gives them (by minute, then by place in the file),
// found in passes over the source, each keeping in memory the next smallest that fit. Slower than
// the chunks (a pass for each chunk's worth), but it answers the same, and says how much room
// the chunks would have held beside the output.

#include <cstdint>
#include <functional>
#include <string>

#include "core/files/FileSystem.h"
#include "core/files/RunMonitor.h"
#include "core/repair/RecordMerge.h"
#include "core/repair/RepairOptions.h"
#include "core/repair/RepairRules.h"

namespace orvandel {

// What the scratch files of the chunk road would hold on the output's disk.
struct ScratchRoom {
  std::int64_t chunks = 0;
  std::int64_t keptBytes = 0;          // every chunk together: all held until the final merge ends
  std::int64_t largestRoundMerge = 0;  // the largest chunk a round writes while the ones it merges remain

  // The scratch bytes held at the run's fullest beside an output of `outputBytes`: during a round
  // (the output still empty) or at the end of the final merge (the output whole).
  std::int64_t BesideOutput(std::int64_t outputBytes) const;
};

// Reads the source's `recordCount` records from its start once a pass, and hands each kept record,
// shifted, to `sink` in merge order.
ScratchRoom MergeInPasses(SourceFile& source, const std::string& name, std::int64_t recordCount,
                          const RepairRules& rules, const RepairOptions& options, RunMonitor& monitor,
                          const std::function<void(const MergeCursor&)>& sink);

}  // namespace orvandel
