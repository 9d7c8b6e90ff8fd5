#pragma once
// The file module: the opening of history files, shared by both operations, and the two
// operations themselves (each in a header of its own, included here for callers).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Errors.h"
#include "core/files/FileSystem.h"
#include "core/format/HistoryFormat.h"
#include "core/operations/Messages.h"
#include "core/files/OperationOptions.h"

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
// On false, `refusal` says which file and why.
bool OpenHistoryFile(const std::string& path, bool forReading, HistoryFile& file, FileSystem& fileSystem,
                     Refusal* refusal = nullptr);

// Why a source of `size` bytes is no history file: too small, or of neither kind.
Refusal TooSmallRefusal(const std::string& path, std::int64_t size);
Refusal UnrecognisedRefusal(const std::string& path, std::int64_t size);

// The refusal an output that is its operation's own source gets: replacing it would lose the
// records the operation does not copy.
Refusal SourceAsOutputRefusal(const std::string& output, const std::string& source);

// The new file for an output: one that replaces the path once committed, or on a dry run one that
// keeps nothing and creates nothing, but refuses what creating and saving the real one would
// refuse (when it is created, and at Sync() for want of room). Empty when the output cannot be
// created; `refusal` then says why.
std::unique_ptr<ReplacementFile> CreateOutput(FileSystem& fileSystem, const std::string& path,
                                              const OperationOptions& options, Refusal* refusal = nullptr);

// Fills in the caller's refusal and sets the result text: a refusal before any work.
void Refuse(ResultText& result, std::string_view text, Refusal refusal, const OperationOptions& options);

// The one source of a verb that reads a single history file whole: opened, measured and recognised,
// or refused with the extraction's texts (it cannot be opened, is too small, or is of neither kind).
// Empty on a refusal, with `result` and the caller's refusal filled in.
struct RecognisedSource {
  std::unique_ptr<SourceFile> file;
  std::int64_t size = 0;
  HistoryFormat format = HistoryFormat::Unrecognised;
};
std::optional<RecognisedSource> OpenRecognisedSource(FileSystem& fileSystem, const std::string& path,
                                                     ResultText& result, const OperationOptions& options);

// The output of a verb that never replaces its source: refused with `sameFileText` when it is the
// source (through links and other spellings), refused as OutputExists without leave to replace
// when something is there, otherwise created. Empty on a refusal, with `result` filled in.
std::unique_ptr<ReplacementFile> CreateOutputApartFrom(FileSystem& fileSystem, const std::string& output,
                                                       const std::string& source, std::string_view sameFileText,
                                                       ResultText& result, const OperationOptions& options);

class OutputWriter;
// Fills in what the writer wrote (before any trailer): records, bytes and the times of the first
// and last record.
void CountOutput(const OutputWriter& writer, HistoryFormat format, OperationCounts& counts);

// The first 36 bytes, leaving the file at offset 0 again.
std::array<std::byte, kProbeLength> ReadProbe(SourceFile& file, const std::string& name);

// A 36-byte file's trailer, read from the size measured when the file was opened, leaving the file
// at offset 0 again: read then, as a station that appends a record while the file is read writes
// the record over the bytes the trailer held.
std::array<std::byte, kTrailerLength> ReadTrailerAt(SourceFile& file, const std::string& name, std::int64_t size);

}  // namespace orvandel

#include "core/operations/ConcatenateHistoryFiles.h"
#include "core/operations/ExtractHistoryYear.h"
