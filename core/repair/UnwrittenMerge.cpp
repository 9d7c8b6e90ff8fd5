#include "core/repair/UnwrittenMerge.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include "core/files/RecordStream.h"
#include "core/format/RecordClock.h"
#include "core/time/MinuteOrder.h"

namespace orvandel {
namespace {

bool EarlierMinute(std::int64_t a, std::int64_t b) { return CompareMinuteKeys(MinuteOrder(a), MinuteOrder(b)) < 0; }

// The minutes seen so far: a bit each, in pages of 65,536 minutes (45 days) made only where records
// are, so a file of years takes a few kilobytes. Times outside the years 0 to 9999, whose minutes
// compare by their keys, go into a set.
class SeenMinutes {
 public:
  // True the first time a minute is offered.
  bool FirstTime(std::int64_t milliseconds) {
    if (milliseconds < 0 || milliseconds >= kPagedEnd) return others_.insert(milliseconds).second;
    const std::int64_t minute = milliseconds / kMillisecondsPerMinute;
    std::unique_ptr<std::uint64_t[]>& page = pages_[minute / kPageMinutes];
    if (!page) page = std::make_unique<std::uint64_t[]>(kPageMinutes / 64);
    const std::int64_t bit = minute % kPageMinutes;
    std::uint64_t& word = page[static_cast<std::size_t>(bit / 64)];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if ((word & mask) != 0) return false;
    word |= mask;
    return true;
  }

 private:
  static constexpr std::int64_t kPageMinutes = 65'536;
  // Where minutes since the start order and match as their keys do (MinuteOrder).
  static constexpr std::int64_t kPagedEnd = kFourDigitYears.end * kMillisecondsPerDay;

  std::unordered_map<std::int64_t, std::unique_ptr<std::uint64_t[]>> pages_;
  std::set<std::int64_t, decltype(&EarlierMinute)> others_{&EarlierMinute};
};

// A later record of a minute: the merge drops them in the order of their minutes, then of their
// places in the file.
struct Dropped {
  std::int64_t milliseconds;
  std::int64_t index;
};
bool DroppedBefore(const Dropped& a, const Dropped& b) {
  const auto order = CompareMinuteKeys(MinuteOrder(a.milliseconds), MinuteOrder(b.milliseconds));
  return order < 0 || (order == 0 && a.index < b.index);
}

// The room the chunks and their rounds of merges would take: the rounds merge neighbours
// `mostCursors` at a time, as MergeChunkRounds does, and drop nothing.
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

UnwrittenMerge MergeWithoutWriting(SourceFile& source, const std::string& name, std::int64_t recordCount,
                                   const RepairRules& rules, const RepairOptions& options, RunMonitor& monitor) {
  const std::size_t length = rules.recordLength();
  const std::int64_t chunkRecords = std::max<std::int64_t>(options.chunkBytes / static_cast<std::int64_t>(length), 1);
  // The chunks as SortIntoChunks cuts them: this many records of the source each.
  const std::int64_t recordsAChunk = std::min(chunkRecords, std::max<std::int64_t>(recordCount, 1));
  std::vector<std::int64_t> chunkBytes(static_cast<std::size_t>((recordCount + recordsAChunk - 1) / recordsAChunk));
  UnwrittenMerge merge;
  SeenMinutes seen;
  std::optional<std::int64_t> firstTime;
  std::optional<std::int64_t> lastTime;
  std::optional<std::uint32_t> lowestStamp;  // of those not 0
  std::vector<Dropped> shown;                // the first few dropped, the latest of them in front
  std::int64_t droppedCount = 0;
  std::array<std::byte, kRecords56Length> buffer{};
  const std::span<std::byte> record(buffer.data(), length);

  source.Seek(0);
  SourceReader reader(source, name, recordCount * static_cast<std::int64_t>(length), length, monitor);
  std::int64_t index = 0;
  ForEachBlock(reader, length, recordCount, [&](std::span<const std::byte> block) {
    for (std::size_t offset = 0; offset < block.size(); offset += length, ++index) {
      std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(offset), length, record.begin());
      const Judgement judgement = rules.Judge(record);
      if (judgement.fate != Fate::Kept) continue;
      chunkBytes[static_cast<std::size_t>(index / recordsAChunk)] += static_cast<std::int64_t>(length);
      rules.ApplyShift(record, judgement);
      const std::int64_t milliseconds = rules.MillisecondsOf(record);  // as the merge reads it from a chunk
      if (!seen.FirstTime(milliseconds)) {
        ++droppedCount;
        const Dropped dropped{milliseconds, index};
        if (shown.size() == ChangeCount::kShown) {
          if (!DroppedBefore(dropped, shown.front())) continue;
          std::pop_heap(shown.begin(), shown.end(), DroppedBefore);
          shown.pop_back();
        }
        shown.push_back(dropped);
        std::push_heap(shown.begin(), shown.end(), DroppedBefore);
        continue;
      }
      ++merge.written;
      if (!firstTime || EarlierMinute(milliseconds, *firstTime)) {
        firstTime = milliseconds;
        std::copy(record.begin(), record.end(), merge.first.begin());
      }
      if (!lastTime || EarlierMinute(*lastTime, milliseconds)) {
        lastTime = milliseconds;
        std::copy(record.begin(), record.end(), merge.last.begin());
      }
      if (rules.format() == HistoryFormat::Records36) {
        const std::uint32_t stamp = RecordStamp(std::span<const std::byte>(record));
        if (stamp != 0) lowestStamp = std::min(lowestStamp.value_or(stamp), stamp);
        merge.stamps.last = std::max(merge.stamps.last, stamp);
      }
    }
  });
  // StampRange folded in the merge's order, which rises: a stamp of 0 gives way to the next.
  merge.stamps.first = lowestStamp.value_or(0);
  std::sort_heap(shown.begin(), shown.end(), DroppedBefore);
  for (const Dropped& dropped : shown) merge.sameMinute.Note(dropped.milliseconds);
  merge.sameMinute.count = droppedCount;
  merge.scratch = RoomOfChunks(std::move(chunkBytes), options.mostMergedRuns);
  return merge;
}

}  // namespace orvandel
