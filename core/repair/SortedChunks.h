#pragma once
// The road for a file with very many ascending runs: its kept records sorted a chunk at a time
// into scratch files beside the output, then merged in rounds until few enough remain for the
// final merge. Records of equal minutes keep their file order throughout: a chunk is sorted
// stably, and a round merges neighbouring chunks in file order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"
#include "core/files/RecordStream.h"
#include "core/repair/RepairOptions.h"
#include "core/repair/RepairRules.h"
#include "core/files/RunMonitor.h"

namespace orvandel {

// A scratch file with the bytes written to it.
struct Chunk {
  std::unique_ptr<ScratchFile> file;
  std::int64_t size = 0;
};

// Where the scratch files go, and how the merges read them.
struct ChunkPlace {
  FileSystem& files;
  std::string besidePath;  // the output's path: the scratch files go into its folder
  std::string name;        // for messages about them
};

// Reads every record from the reader's place on, and writes the kept ones, shifted and sorted by
// minute, into chunks of at most options.chunkBytes of records.
std::vector<Chunk> SortIntoChunks(SourceReader& reader, std::int64_t recordCount, const RepairRules& rules,
                                  const RepairOptions& options, const ChunkPlace& place);

// Merges neighbouring chunks into larger ones until at most `mostCursors` remain. Each chunk is
// released as soon as it has been merged.
void MergeChunkRounds(std::vector<Chunk>& chunks, std::size_t mostCursors, const RepairRules& rules,
                      const ChunkPlace& place, RunMonitor& monitor);

// The read buffer of each of `cursors` merged at once, so that together they stay within budget.
std::size_t CursorBufferBytes(std::size_t cursors);

}  // namespace orvandel
