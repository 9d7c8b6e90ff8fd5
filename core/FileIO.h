#pragma once
// The file module: the opening of history files, shared by both operations, and the two
// operations themselves (each in a header of its own, included here for callers).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Errors.h"
#include "FileSystem.h"
#include "HistoryFormat.h"

namespace orvandel {

// An opened history file: a recognised source, or an output that replaces the path when done.
struct HistoryFile {
  std::int64_t size = 0;
  HistoryFormat format = HistoryFormat::Unrecognised;
  std::unique_ptr<SourceFile> source;
  std::unique_ptr<ReplacementFile> output;
};

// forReading: opens and recognises an existing file (false if it cannot be opened, is smaller
// than 64 bytes or is of neither kind; nothing stays open then). Otherwise prepares the output.
bool OpenHistoryFile(const std::string& path, bool forReading, HistoryFile& file, FileSystem& fileSystem);

// The first 36 bytes, leaving the file at offset 0 again.
std::array<std::byte, kProbeLength> ReadProbe(SourceFile& file, const std::string& name);

}  // namespace orvandel

#include "ConcatenateHistoryFiles.h"
#include "ExtractHistoryYear.h"
