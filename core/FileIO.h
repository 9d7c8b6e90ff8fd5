#pragma once
// The two file operations on history files, and the opening they share.
//
// Refusals found before any record is processed come back as a result text; a failure part-way
// (IoError, TimeError) is thrown. Either way an existing output is left exactly as it was: the
// new file is written beside it and moved over it only once complete and synced.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Errors.h"
#include "FileSystem.h"
#include "HistoryFormat.h"
#include "Messages.h"
#include "OperationOptions.h"
#include "RecordClock.h"
#include "RecordTime.h"
#include "UnixTime.h"

namespace orvandel {

// Empty on success, otherwise the message for the user, unchanged.
using ResultText = std::string;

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

// Merges two files of one kind in time order; where both hold a record of the same minute,
// only source 1's is kept.
void ConcatenateHistoryFiles(std::string_view source1, std::string_view source2, std::string_view output,
                             ResultText& result, const OperationOptions& options = {});

// Copies the records of one calendar year (local standard time) into a new file.
void ExtractHistoryYear(std::string_view source, std::string_view output, std::int32_t year,
                        ResultText& result, const OperationOptions& options = {});

}  // namespace orvandel
