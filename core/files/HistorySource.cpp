/*
 * Opens a history file in two steps, measuring it and then recognising its format from its first
 * bytes, and reads its trailer. Both steps fill the same HistoryFile. Refusals return false with
 * the reason reported, while a source that ends before the expected bytes are read throws. The
 * probe and trailer readers leave the read position at the start of the file.
 */
#include "core/files/HistorySource.h"

#include "core/Errors.h"
#include "core/words/NoHistoryText.h"

namespace orvandel {
namespace {

// A refused file keeps nothing open.
bool Refused(HistoryFile& file, NotHistory why, Refusal* refusal, Refusal reason) {
  file.source.reset();
  file.notHistory = why;
  Report(refusal, std::move(reason));
  return false;
}

}  // namespace

bool OpenMeasuredFile(const std::string& path, HistoryFile& file, FileSystem& fileSystem, Refusal* refusal) {
  // Clears whatever an earlier use of the same object left, an open source included.
  file = HistoryFile{};
  Refusal found;
  file.source = fileSystem.OpenSource(path, &found);
  if (!file.source) return Refused(file, NotHistory::CannotOpen, refusal, SourceRefusal(std::move(found)));
  file.size = file.source->Size();
  if (file.size < kSmallestHistoryFile)
    return Refused(file, NotHistory::TooSmall, refusal, TooSmallRefusal(path, file.size));
  return true;
}

// Needs a file that OpenMeasuredFile accepted: the source is dereferenced unchecked, and the size
// helps decide the format.
bool RecogniseHistoryFile(const std::string& path, HistoryFile& file, Refusal* refusal) {
  file.format = RecogniseHistoryFormat(file.size, ReadProbe(*file.source, path));
  if (file.format == HistoryFormat::Unrecognised)
    return Refused(file, NotHistory::Unrecognised, refusal, UnrecognisedRefusal(path, file.size));
  return true;
}

// The && matters: after a refused opening there is no source to probe.
bool OpenHistoryFile(const std::string& path, HistoryFile& file, FileSystem& fileSystem, Refusal* refusal) {
  return OpenMeasuredFile(path, file, fileSystem, refusal) && RecogniseHistoryFile(path, file, refusal);
}

Refusal TooSmallRefusal(const std::string& path, std::int64_t size) {
  return {path, 0, TooSmallText(size), RefusalKind::NotAHistoryFile};
}

Refusal UnrecognisedRefusal(const std::string& path, std::int64_t size) {
  return {path, 0, UnrecognisedText(size), RefusalKind::NotAHistoryFile};
}

// Reads from the current position without seeking first, so the source must still be at its start.
// ReadSome may return fewer bytes than asked for, hence the loop.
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

// `size` must be the file's full length and at least kTrailerLength, or the seek offset goes
// negative.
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

}  // namespace orvandel
