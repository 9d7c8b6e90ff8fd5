/*
 * Sorts more records than fit in memory by an external merge sort. SortIntoChunks fills one buffer
 * at a time from the reader, and WriteSortedChunk judges, shifts, sorts and writes each bufferful
 * to its own scratch file. MergeChunkRounds then merges neighbouring chunks until few enough are
 * left. The vector of chunks stays in file order throughout, because ties between equal minutes
 * are settled by it.
 */
#include "core/repair/SortedChunks.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/repair/RepairCursors.h"

namespace orvandel {
namespace {

// The read buffers of one merge together; a cursor's own buffer is never smaller than this.
constexpr std::size_t kMergeBufferBudget = std::size_t{32} << 20;
constexpr std::size_t kSmallestCursorBuffer = std::size_t{16} << 10;

// A scratch file as the output of the buffered writer, which never syncs or commits it.
class ScratchOutput final : public ReplacementFile {
 public:
  explicit ScratchOutput(Chunk& chunk) : chunk_(chunk) {}
  void WriteAll(std::span<const std::byte> bytes) override {
    chunk_.file->WriteAll(bytes);
    // The merges read exactly this many bytes back, so the size grows only once the write has
    // succeeded.
    chunk_.size += static_cast<std::int64_t>(bytes.size());
  }
  void Sync() override {}
  void Commit(bool) override {}

 private:
  Chunk& chunk_;
};

// Throws when no file can be made, so a returned chunk has one and callers need no test.
Chunk NewChunk(const ChunkPlace& place) {
  Refusal refusal;
  Chunk chunk{place.files.CreateScratch(place.besidePath, &refusal), 0};
  if (chunk.file) return chunk;
  // The reason decides what the run reports: no room is no_room, the rest an I/O error.
  const std::string message = "Could not create a temporary file beside " + place.besidePath +
                              (refusal.reason.empty() ? "" : ": " + refusal.reason);
  if (refusal.kind == RefusalKind::NoRoom) throw NoRoomError(message);
  throw IoError(message);
}

// A kept record of a chunk: its minute and its place in the chunk, which breaks ties so that the
// sort is stable.
struct ChunkEntry {
  MinuteOrder order;
  std::uint32_t index;
};

Chunk WriteSortedChunk(std::span<std::byte> records, const RepairRules& rules, std::vector<ChunkEntry>& entries,
                       const ChunkPlace& place) {
  const std::size_t length = rules.recordLength();
  // The caller's vector is reused for each chunk, so its memory is allocated once.
  entries.clear();
  for (std::size_t offset = 0; offset < records.size(); offset += length) {
    const std::span<std::byte> record = records.subspan(offset, length);
    const Judgement judgement = rules.Judge(record);
    if (judgement.fate != Fate::Kept) continue;
    rules.ApplyShift(record, judgement);
    entries.push_back({MinuteOrder(judgement.milliseconds), static_cast<std::uint32_t>(offset / length)});
  }
  // Only the small entries are sorted; the records stay in place and are copied once, on writing.
  // std::sort alone is not stable, so the index decides ties: records 3 and 8 of the same minute
  // come out as 3, then 8.
  std::sort(entries.begin(), entries.end(), [](const ChunkEntry& a, const ChunkEntry& b) {
    const auto order = CompareMinuteKeys(a.order, b.order);
    return order < 0 || (order == 0 && a.index < b.index);
  });
  // A file is made even if no record was kept, so a chunk may have size 0.
  Chunk chunk = NewChunk(place);
  ScratchOutput output(chunk);
  OutputWriter writer(output);
  for (const ChunkEntry& entry : entries) writer.Write(records.subspan(entry.index * length, length));
  // The writer buffers: before this the chunk's size and file may lack the last records.
  writer.Flush();
  return chunk;
}

}  // namespace

std::size_t CursorBufferBytes(std::size_t cursors) {
  // An even share of 32 MiB: 64 cursors get 512 KiB each, or kBlockBytes if that is less. The
  // inner min keeps the lower bound from passing the upper one, which std::clamp requires, and the
  // max avoids dividing by zero.
  return std::clamp(kMergeBufferBudget / std::max<std::size_t>(cursors, 1), std::min(kSmallestCursorBuffer, kBlockBytes),
                    kBlockBytes);
}

std::vector<Chunk> SortIntoChunks(SourceReader& reader, std::int64_t recordCount, const RepairRules& rules,
                                  const RepairOptions& options, const ChunkPlace& place) {
  const std::size_t length = rules.recordLength();
  const std::size_t chunkRecords =
      static_cast<std::size_t>(std::max<std::int64_t>(options.chunkBytes / static_cast<std::int64_t>(length), 1));
  // A file smaller than a chunk gets a buffer of its own size. At least one record is reserved,
  // even for an empty file, which yields no chunks.
  const auto bufferRecords = static_cast<std::size_t>(std::min<std::int64_t>(
      static_cast<std::int64_t>(chunkRecords), std::max<std::int64_t>(recordCount, 1)));
  const auto buffer = std::make_unique_for_overwrite<std::byte[]>(bufferRecords * length);
  std::vector<ChunkEntry> entries;
  entries.reserve(bufferRecords);
  std::vector<Chunk> chunks;
  for (std::int64_t remaining = recordCount; remaining > 0;) {
    std::size_t filled = 0;
    // One call may return fewer records than asked for, so blocks are gathered until the buffer is
    // full or the source ends. With room for 4, 10 records make chunks of 4, 4 and 2.
    while (filled < bufferRecords * length && remaining > 0) {
      const std::span<const std::byte> block = reader.NextRecords(
          length, std::min<std::int64_t>(remaining, static_cast<std::int64_t>(bufferRecords - filled / length)));
      std::copy(block.begin(), block.end(), buffer.get() + filled);
      filled += block.size();
      remaining -= static_cast<std::int64_t>(block.size() / length);
    }
    chunks.push_back(WriteSortedChunk(std::span(buffer.get(), filled), rules, entries, place));
  }
  return chunks;
}

void MergeChunkRounds(std::vector<Chunk>& chunks, std::size_t mostCursors, const RepairRules& rules,
                      const ChunkPlace& place, RunMonitor& monitor) {
  // With a fan-in of 1 a round would only copy each chunk and the loop would never end; with 0 it
  // would not advance.
  const std::size_t fanIn = std::max<std::size_t>(mostCursors, 2);
  // With a fan-in of 8, 100 chunks become 13 and then 2.
  while (chunks.size() > fanIn) {
    std::vector<Chunk> merged;
    for (std::size_t first = 0; first < chunks.size(); first += fanIn) {
      const std::size_t end = std::min(first + fanIn, chunks.size());
      std::vector<std::unique_ptr<ChunkCursor>> cursors;
      std::vector<MergeCursor*> cursorList;
      for (std::size_t i = first; i < end; ++i) {
        // Each round reads the bytes again, so they are added to the total the monitor measures
        // progress against.
        monitor.AddToTotal(chunks[i].size);
        chunks[i].file->Seek(0);
        cursors.push_back(std::make_unique<ChunkCursor>(
            RegionReader(*chunks[i].file, place.name, 0, chunks[i].size, rules.recordLength(),
                         CursorBufferBytes(end - first), monitor),
            rules));
        // The pointers stay valid while `cursors` grows, since only the unique_ptrs move.
        cursorList.push_back(cursors.back().get());
      }
      Chunk chunk = NewChunk(place);
      ScratchOutput output(chunk);
      OutputWriter writer(output);
      MergeCursors(cursorList, [&](const MergeCursor& cursor) { writer.Write(cursor.record()); });
      writer.Flush();
      // The cursors read through the chunks' files, so they must go before the files are released.
      cursors.clear();
      for (std::size_t i = first; i < end; ++i) chunks[i].file.reset();  // its disk space back at once
      merged.push_back(std::move(chunk));
    }
    chunks = std::move(merged);
  }
}

}  // namespace orvandel
