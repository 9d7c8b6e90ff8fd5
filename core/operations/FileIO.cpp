#include "core/operations/FileIO.h"

#include "core/format/RecordClock.h"
#include "core/files/RecordStream.h"

namespace orvandel {
namespace {

// A dry run's output: takes every byte and keeps none, but fails to save where the real file
// would find no room, as writing it would.
class DiscardedOutput final : public ReplacementFile {
 public:
  DiscardedOutput(FileSystem& fileSystem, std::string path) : fileSystem_(fileSystem), path_(std::move(path)) {}

  void WriteAll(std::span<const std::byte> bytes) override { size_ += static_cast<std::int64_t>(bytes.size()); }
  void Sync() override {
    const Refusal refusal = fileSystem_.CheckReplacement(path_, size_);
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
  found = fileSystem.CheckReplacement(path, 0);
  if (found.refused()) {
    Report(refusal, OutputRefusal(std::move(found)));
    return nullptr;
  }
  return std::make_unique<DiscardedOutput>(fileSystem, path);
}

void Refuse(ResultText& result, std::string_view text, Refusal refusal, const OperationOptions& options) {
  result = text;
  Report(options.refusal, std::move(refusal));
}

std::optional<RecognisedSource> OpenRecognisedSource(FileSystem& fileSystem, const std::string& path,
                                                     ResultText& result, const OperationOptions& options) {
  Refusal refusal;
  RecognisedSource source{fileSystem.OpenSource(path, &refusal)};
  if (!source.file) {
    Refuse(result, messages::kSourceOpenFailed, SourceRefusal(std::move(refusal)), options);
    return std::nullopt;
  }
  source.size = source.file->Size();
  if (source.size < kSmallestHistoryFile) {
    Refuse(result, messages::kNoData, TooSmallRefusal(path, source.size), options);
    return std::nullopt;
  }
  source.format = RecogniseHistoryFormat(source.size, ReadProbe(*source.file, path));
  if (source.format == HistoryFormat::Unrecognised) {
    Refuse(result, messages::kWrongFormat, UnrecognisedRefusal(path, source.size), options);
    return std::nullopt;
  }
  return source;
}

std::unique_ptr<ReplacementFile> CreateOutputApartFrom(FileSystem& fileSystem, const std::string& output,
                                                       const std::string& source, std::string_view sameFileText,
                                                       ResultText& result, const OperationOptions& options) {
  if (fileSystem.SameFile(source, output)) {
    Refuse(result, sameFileText, SourceAsOutputRefusal(output, source), options);
    return nullptr;
  }
  // Refused as early as it can be known; the move into place checks once more.
  if (!options.replaceExisting && fileSystem.Exists(output)) throw OutputExists(output);
  Refusal refusal;
  std::unique_ptr<ReplacementFile> file = CreateOutput(fileSystem, output, options, &refusal);
  if (!file) Refuse(result, messages::kExtractOutputFailed, std::move(refusal), options);
  return file;
}

Refusal TooSmallRefusal(const std::string& path, std::int64_t size) {
  return {path, 0,
          std::to_string(size) + " bytes, fewer than the " + std::to_string(kSmallestHistoryFile) +
              " of the smallest history file",
          RefusalKind::NotAHistoryFile};
}

Refusal UnrecognisedRefusal(const std::string& path, std::int64_t size) {
  return {path, 0,
          std::to_string(size) +
              " bytes: neither 36-byte records and a 28-byte trailer, nor 56-byte records with a value "
              "above 300 at byte 12",
          RefusalKind::NotAHistoryFile};
}

Refusal SourceAsOutputRefusal(const std::string& output, const std::string& source) {
  return {output, 0, "the same file as the source " + source + ", which it would replace",
          RefusalKind::SourceIsOutput};
}

void CountOutput(const OutputWriter& writer, HistoryFormat format, OperationCounts& counts) {
  const std::size_t length = RecordLength(format);
  counts.format = format;
  counts.outputRecords = writer.BytesWritten() / static_cast<std::int64_t>(length);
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
    const std::size_t count = file.ReadSome(std::span(probe).subspan(filled));
    if (count == 0) throw SourceEndedEarly(name);
    filled += count;
  }
  file.Seek(0);
  return probe;
}

std::array<std::byte, kTrailerLength> ReadTrailerAt(SourceFile& file, const std::string& name, std::int64_t size) {
  std::array<std::byte, kTrailerLength> trailer{};
  file.Seek(size - static_cast<std::int64_t>(kTrailerLength));
  for (std::size_t filled = 0; filled < trailer.size();) {
    const std::size_t count = file.ReadSome(std::span(trailer).subspan(filled));
    if (count == 0) throw SourceEndedEarly(name);
    filled += count;
  }
  file.Seek(0);
  return trailer;
}

bool OpenHistoryFile(const std::string& path, bool forReading, HistoryFile& file, FileSystem& fileSystem,
                     Refusal* refusal) {
  file = HistoryFile{};
  Refusal found;
  if (!forReading) {
    file.output = fileSystem.CreateReplacement(path, &found);
    if (!file.output) Report(refusal, OutputRefusal(std::move(found)));
    return file.output != nullptr;
  }
  std::unique_ptr<SourceFile> source = fileSystem.OpenSource(path, &found);
  if (!source) {
    Report(refusal, SourceRefusal(std::move(found)));
    return false;
  }
  file.size = source->Size();
  if (file.size < kSmallestHistoryFile) {
    Report(refusal, TooSmallRefusal(path, file.size));
    return false;
  }
  file.format = RecogniseHistoryFormat(file.size, ReadProbe(*source, path));
  if (file.format == HistoryFormat::Unrecognised) {
    Report(refusal, UnrecognisedRefusal(path, file.size));
    return false;
  }
  file.source = std::move(source);
  return true;
}

}  // namespace orvandel
