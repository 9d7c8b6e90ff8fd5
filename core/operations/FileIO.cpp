/*
 * Prepares the output of a run and sums up what was written to it. A real run gets a replacement
 * file from the file system, a dry run an object that only adds up sizes. That object asks about
 * room at Sync, so all writes must come before it.
 */
#include "core/operations/FileIO.h"

#include "core/format/RecordClock.h"
#include "core/files/RecordStream.h"
#include "core/words/NoHistoryText.h"

namespace orvandel {
namespace {

// A dry run's output: takes every byte and keeps none, but fails to save where the real file
// would find no room, as writing it would (with what the run holds beside it).
class DiscardedOutput final : public ReplacementFile {
 public:
  DiscardedOutput(FileSystem& fileSystem, std::string path) : fileSystem_(fileSystem), path_(std::move(path)) {}

  void WriteAll(std::span<const std::byte> bytes) override { size_ += static_cast<std::int64_t>(bytes.size()); }
  // Nothing reaches the disk, so every byte taken so far still counts as unwritten.
  std::int64_t UnwrittenBytes() const override { return size_; }
  // A later call replaces the earlier figure rather than adding to it.
  void AlsoNeedsRoomFor(std::int64_t bytes) override { beside_ = bytes; }
  void Sync() override {
    const Refusal refusal = fileSystem_.CheckReplacement(path_, size_ + beside_);
    if (!refusal.refused()) return;
    const std::string message = "Could not write " + refusal.path + ": " + refusal.reason;
    if (refusal.kind == RefusalKind::NoRoom) throw NoRoomError(message);
    throw IoError(message);
  }
  void Commit(bool) override {}

 private:
  FileSystem& fileSystem_;
  std::string path_;
  std::int64_t size_ = 0;
  std::int64_t beside_ = 0;
};

}  // namespace

std::unique_ptr<ReplacementFile> CreateOutput(FileSystem& fileSystem, const std::string& path,
                                              const OperationOptions& options, Refusal* refusal) {
  Refusal found;
  if (!options.dryRun) {
    std::unique_ptr<ReplacementFile> file = fileSystem.CreateReplacement(path, &found);
    if (!file) Report(refusal, OutputRefusal(std::move(found)));
    return file;
  }
  // No size is known yet, so 0 bytes are asked for here; Sync asks again with the total.
  found = fileSystem.CheckReplacement(path, 0);
  if (found.refused()) {
    Report(refusal, OutputRefusal(std::move(found)));
    return nullptr;
  }
  return std::make_unique<DiscardedOutput>(fileSystem, path);
}

Refusal SourceAsOutputRefusal(const std::string& output, const std::string& source) {
  return {output, 0, "the same file as the source " + source + ", which it would replace",
          RefusalKind::SourceIsOutput};
}

void CountOutput(const OutputWriter& writer, HistoryFormat format, OperationCounts& counts) {
  const std::size_t length = RecordLength(format);
  counts.format = format;
  counts.outputRecords = writer.BytesWritten() / static_cast<std::int64_t>(length);
  // Two 36-byte records give 72 bytes written and 72 + 28 = 100 here, so the trailer must not have
  // passed through the writer yet.
  counts.outputBytes =
      writer.BytesWritten() + (format == HistoryFormat::Records36 ? std::int64_t{kTrailerLength} : 0);
  // Without a record there are no first or last bytes to take a time from.
  if (counts.outputRecords == 0) return;
  counts.firstMilliseconds = UsableRecordMilliseconds(format, writer.FirstBytes(length));
  counts.lastMilliseconds = UsableRecordMilliseconds(format, writer.LastBytes(length));
}

}  // namespace orvandel
