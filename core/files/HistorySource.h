#pragma once
// Opening a source: the one way every verb, the report and the summary line open a history file
// to read it. Opened, measured (at least 64 bytes) and recognised as one kind or the other; on a
// refusal nothing stays open, and the fault and the refusal say which step failed.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/files/FileSystem.h"
#include "core/format/HistoryFormat.h"
#include "core/format/Trailer.h"

namespace orvandel {

// Why a file is no history file this system reads, in the order it is found out, or None when it
// is one.
enum class NotHistory { None, CannotOpen, TooSmall, Unrecognised };

// A source opened to be read.
struct HistoryFile {
  std::int64_t size = 0;
  HistoryFormat format = HistoryFormat::Unrecognised;
  std::unique_ptr<SourceFile> source;
  NotHistory notHistory = NotHistory::None;
};

// Opens, measures and recognises `path`: false, with `file.notHistory` and `refusal` saying why,
// when it cannot be opened, is smaller than 64 bytes or is of neither kind.
bool OpenHistoryFile(const std::string& path, HistoryFile& file, FileSystem& fileSystem,
                     Refusal* refusal = nullptr);

// The same in two steps, for a caller with work of its own between them (extraction creates its
// output before the kind is known): opened and measured, then recognised.
bool OpenMeasuredFile(const std::string& path, HistoryFile& file, FileSystem& fileSystem, Refusal* refusal = nullptr);
bool RecogniseHistoryFile(const std::string& path, HistoryFile& file, Refusal* refusal = nullptr);

// Why a source of `size` bytes is no history file: too small, or of neither kind.
Refusal TooSmallRefusal(const std::string& path, std::int64_t size);
Refusal UnrecognisedRefusal(const std::string& path, std::int64_t size);

// The first 36 bytes, leaving the file at offset 0 again.
std::array<std::byte, kProbeLength> ReadProbe(SourceFile& file, const std::string& name);

// A 36-byte file's trailer, read from the size measured when the file was opened, leaving the file
// at offset 0 again: read then, as a station that appends a record while the file is read writes
// the record over the bytes the trailer held.
std::array<std::byte, kTrailerLength> ReadTrailerAt(SourceFile& file, const std::string& name, std::int64_t size);

}  // namespace orvandel
