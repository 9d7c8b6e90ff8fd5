#pragma once
// The file module: the opening of history files and the making of outputs, shared by every
// operation, and the merge and the extraction themselves (each in a header of its own, included
// here for callers).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Errors.h"
#include "core/files/FileSystem.h"
#include "core/files/HistorySource.h"
#include "core/format/HistoryFormat.h"
#include "core/operations/Messages.h"
#include "core/files/OperationOptions.h"

namespace orvandel {

// The refusal an output that is its operation's own source gets: replacing it would lose the
// records the operation does not copy.
Refusal SourceAsOutputRefusal(const std::string& output, const std::string& source);

// The new file for an output: one that replaces the path once committed, or on a dry run one that
// keeps nothing and creates nothing, but refuses what creating and saving the real one would
// refuse (when it is created, and at Sync() for want of room). Empty when the output cannot be
// created; `refusal` then says why.
std::unique_ptr<ReplacementFile> CreateOutput(FileSystem& fileSystem, const std::string& path,
                                              const OperationOptions& options, Refusal* refusal = nullptr);

class OutputWriter;
// Fills in what the writer wrote (before any trailer): records, bytes and the times of the first
// and last record.
void CountOutput(const OutputWriter& writer, HistoryFormat format, OperationCounts& counts);

}  // namespace orvandel

#include "core/operations/ConcatenateHistoryFiles.h"
#include "core/operations/ExtractHistoryYear.h"
