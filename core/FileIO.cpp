#include "FileIO.h"

namespace orvandel {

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
  file.source = std::move(source);
  return true;
}

}  // namespace orvandel
