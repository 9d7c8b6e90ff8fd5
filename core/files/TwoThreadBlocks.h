#pragma once
// A pass whose work on each block falls in two parts that share nothing: the calling thread reads
// the blocks and does one part, a second thread does the other on the same bytes at once. Each
// part sees every block, in file order, as a one-thread pass would: only the time differs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "core/files/RecordStream.h"

namespace orvandel {

// A block of whole records, and how many records came before it.
using BlockVisit = std::function<void(std::span<const std::byte> block, std::int64_t recordsBefore)>;

// The next `recordCount` records of `length` bytes, a block at a time, to `here` on this thread
// and to `there` on a second one. A few blocks are kept, each until both parts are done with it.
// An exception from either part (or from the read) ends both and is thrown here.
void ForEachBlockOnTwoThreads(SourceReader& reader, std::size_t length, std::int64_t recordCount,
                              const BlockVisit& here, const BlockVisit& there);

}  // namespace orvandel
