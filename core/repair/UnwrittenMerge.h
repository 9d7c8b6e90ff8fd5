#pragma once
// The chunk road of a dry run, which writes nothing, not even a scratch file: what the chunks'
// merge would write, found in one pass over the source in file order. A minute's first record in
// the file is the one the merge keeps (it breaks ties by place in the file), so a set of the
// minutes seen says which record is written, and the rest follows from the first and the last.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"
#include "core/files/RunMonitor.h"
#include "core/format/HistoryFormat.h"
#include "core/format/Trailer.h"
#include "core/repair/RepairOptions.h"
#include "core/repair/RepairReport.h"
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

// What the merge would write: how many records, the first and last of them (shifted), the range of
// their stamps, and the later records of a minute it would drop.
struct UnwrittenMerge {
  std::int64_t written = 0;
  std::array<std::byte, kRecords56Length> first{};
  std::array<std::byte, kRecords56Length> last{};
  StampRange stamps;
  ChangeCount sameMinute;
  ScratchRoom scratch;
};

// Reads the source's `recordCount` records from its start.
UnwrittenMerge MergeWithoutWriting(SourceFile& source, const std::string& name, std::int64_t recordCount,
                                   const RepairRules& rules, const RepairOptions& options, RunMonitor& monitor);

}  // namespace orvandel
