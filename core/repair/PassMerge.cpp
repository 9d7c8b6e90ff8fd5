#include "core/repair/PassMerge.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/files/RecordStream.h"
#include "core/format/HistoryFormat.h"

namespace orvandel {
namespace {

// A kept record of a pass: its time (shifted), its place in the file, which breaks ties as the
// chunks' merge does, and where its bytes wait. Small: a pass holds a chunk's worth of them.
struct Held {
  std::int64_t milliseconds;
  std::int64_t index;
  std::uint32_t slot;
};

bool Before(const Held& a, const Held& b) {
  const auto order = CompareMinuteKeys(MinuteOrder(a.milliseconds), MinuteOrder(b.milliseconds));
  return order < 0 || (order == 0 && a.index < b.index);
}

// Shows the sink one held record at a time, as the chunks' cursors would.
class HeldCursor final : public MergeCursor {
 public:
  void Show(std::span<const std::byte> record, std::int64_t milliseconds) { Hold(record, milliseconds); }
  bool Load() override { return false; }
};

// The room the chunks and their rounds of merges would take: the rounds merge neighbours
// `fanIn` at a time, as MergeChunkRounds does, and drop nothing.
ScratchRoom RoomOfChunks(std::vector<std::int64_t> sizes, std::size_t mostCursors) {
  ScratchRoom room;
  room.chunks = static_cast<std::int64_t>(sizes.size());
  for (const std::int64_t size : sizes) room.keptBytes += size;
  const std::size_t fanIn = std::max<std::size_t>(mostCursors, 2);
  while (sizes.size() > fanIn) {
    std::vector<std::int64_t> merged;
    for (std::size_t first = 0; first < sizes.size(); first += fanIn) {
      std::int64_t size = 0;
      for (std::size_t i = first; i < std::min(first + fanIn, sizes.size()); ++i) size += sizes[i];
      room.largestRoundMerge = std::max(room.largestRoundMerge, size);
      merged.push_back(size);
    }
    sizes = std::move(merged);
  }
  return room;
}

}  // namespace

std::int64_t ScratchRoom::BesideOutput(std::int64_t outputBytes) const {
  return keptBytes + std::max<std::int64_t>(largestRoundMerge - outputBytes, 0);
}

ScratchRoom MergeInPasses(SourceFile& source, const std::string& name, std::int64_t recordCount,
                          const RepairRules& rules, const RepairOptions& options, RunMonitor& monitor,
                          const std::function<void(const MergeCursor&)>& sink) {
  const std::size_t length = rules.recordLength();
  const auto recordBytes = recordCount * static_cast<std::int64_t>(length);
  const std::int64_t chunkRecords = std::max<std::int64_t>(options.chunkBytes / static_cast<std::int64_t>(length), 1);
  // The chunks as SortIntoChunks cuts them: this many records of the source each.
  const std::int64_t sourceRecordsAChunk = std::min(chunkRecords, std::max<std::int64_t>(recordCount, 1));
  std::vector<std::int64_t> chunkBytes(static_cast<std::size_t>((recordCount + sourceRecordsAChunk - 1) / sourceRecordsAChunk));
  // A chunk's worth a pass: about the memory the chunk road uses itself.
  const auto passRecords = static_cast<std::size_t>(sourceRecordsAChunk);
  const auto slots = std::make_unique_for_overwrite<std::byte[]>(passRecords * length);
  std::vector<Held> heap;  // the largest of the pass in front, to give way to a smaller one
  heap.reserve(passRecords);
  std::array<std::byte, kRecords56Length> record{};
  std::optional<Held> last;  // the last record handed on: a pass takes only those after it
  HeldCursor cursor;
  for (bool firstPass = true;; firstPass = false) {
    monitor.AddToTotal(recordBytes);
    source.Seek(0);
    SourceReader reader(source, name, recordBytes, length, monitor);
    heap.clear();
    std::int64_t index = 0;
    ForEachBlock(reader, length, recordCount, [&](std::span<const std::byte> block) {
      for (std::size_t offset = 0; offset < block.size(); offset += length, ++index) {
        const std::span<std::byte> copy(record.data(), length);
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(offset), length, copy.begin());
        const Judgement judgement = rules.Judge(copy);
        if (judgement.fate != Fate::Kept) continue;
        if (firstPass) chunkBytes[static_cast<std::size_t>(index / sourceRecordsAChunk)] += static_cast<std::int64_t>(length);
        Held held{judgement.milliseconds, index, static_cast<std::uint32_t>(heap.size())};
        if (last && !Before(*last, held)) continue;
        if (heap.size() == passRecords) {
          if (!Before(held, heap.front())) continue;
          std::pop_heap(heap.begin(), heap.end(), Before);
          held.slot = heap.back().slot;
          heap.pop_back();
        }
        rules.ApplyShift(copy, judgement);
        std::copy(copy.begin(), copy.end(), slots.get() + held.slot * length);
        heap.push_back(held);
        std::push_heap(heap.begin(), heap.end(), Before);
      }
    });
    std::sort_heap(heap.begin(), heap.end(), Before);
    for (const Held& held : heap) {
      const std::span<const std::byte> kept(slots.get() + held.slot * length, length);
      cursor.Show(kept, rules.MillisecondsOf(kept));
      sink(cursor);
    }
    if (heap.size() < passRecords) break;  // every record after the last is handed on
    last = heap.back();
  }
  return RoomOfChunks(std::move(chunkBytes), options.mostMergedRuns);
}

}  // namespace orvandel
