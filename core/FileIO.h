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
#include "OperationOptions.h"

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

// The new file for an output: one that replaces the path once committed, or on a dry run one that
// keeps nothing and creates nothing. Empty when the output cannot be created.
std::unique_ptr<ReplacementFile> CreateOutput(FileSystem& fileSystem, const std::string& path,
                                              const OperationOptions& options);

class OutputWriter;
// Fills in what the writer wrote (before any trailer): records, bytes and the times of the first
// and last record.
void CountOutput(const OutputWriter& writer, HistoryFormat format, OperationCounts& counts);

// The first 36 bytes, leaving the file at offset 0 again.
std::array<std::byte, kProbeLength> ReadProbe(SourceFile& file, const std::string& name);

}  // namespace orvandel

#include "ConcatenateHistoryFiles.h"
#include "ExtractHistoryYear.h"
