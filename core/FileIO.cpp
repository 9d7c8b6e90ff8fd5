/*
 * Opens history files and outputs, recognises a source by its size and first bytes, and counts
 * what was written. On a dry run CreateOutput hands out an object that accepts the same calls as a
 * real output, so the caller needs no separate path.
 */
#include "FileIO.h"

#include "RecordClock.h"
#include "RecordStream.h"

namespace orvandel {
namespace {

// A dry run's output: takes every byte and keeps none.
class DiscardedOutput final : public ReplacementFile {
 public:
  void WriteAll(std::span<const std::byte>) override {}
  void Sync() override {}
  void Commit(bool) override {}
};

}  // namespace

std::unique_ptr<ReplacementFile> CreateOutput(FileSystem& fileSystem, const std::string& path,
                                              const OperationOptions& options) {
  if (options.dryRun) return std::make_unique<DiscardedOutput>();
  return fileSystem.CreateReplacement(path);
}

void CountOutput(const OutputWriter& writer, HistoryFormat format, OperationCounts& counts) {
  const std::size_t length = RecordLength(format);
  counts.format = format;
  counts.outputRecords = writer.BytesWritten() / static_cast<std::int64_t>(length);
  // The trailer is added by arithmetic, so this must run before one is written: 360 bytes of
  // Records36 give ten records and 360 plus the trailer length.
  counts.outputBytes =
      writer.BytesWritten() + (format == HistoryFormat::Records36 ? std::int64_t{kTrailerLength} : 0);
  if (counts.outputRecords == 0) return;
  counts.firstMilliseconds = UsableRecordMilliseconds(format, writer.FirstBytes(length));
  counts.lastMilliseconds = UsableRecordMilliseconds(format, writer.LastBytes(length));
}

std::array<std::byte, kProbeLength> ReadProbe(SourceFile& file, const std::string& name) {
  std::array<std::byte, kProbeLength> probe{};
  std::size_t filled = 0;
  while (filled < probe.size()) {
    // ReadSome may return less than asked, say 20 bytes and then 16; zero before the probe is full
    // means the file ended.
    const std::size_t count = file.ReadSome(std::span(probe).subspan(filled));
    if (count == 0) throw SourceEndedEarly(name);
    filled += count;
  }
  file.Seek(0);
  return probe;
}

bool OpenHistoryFile(const std::string& path, bool forReading, HistoryFile& file, FileSystem& fileSystem) {
  file = HistoryFile{};
  if (!forReading) {
    file.output = fileSystem.CreateReplacement(path);
    return file.output != nullptr;
  }
  std::unique_ptr<SourceFile> source = fileSystem.OpenSource(path);
  if (!source) return false;
  file.size = source->Size();
  if (file.size < kSmallestHistoryFile) return false;
  file.format = RecogniseHistoryFormat(file.size, ReadProbe(*source, path));
  if (file.format == HistoryFormat::Unrecognised) return false;
  // Handed over only once recognised; on the earlier returns the local pointer releases the file,
  // though size and format may already be set.
  file.source = std::move(source);
  return true;
}

}  // namespace orvandel
