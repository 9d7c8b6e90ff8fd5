#pragma once
// Two history files of one kind merged into one, in time order.
//
// Refusals found before any record is processed come back as a result text; a failure part-way
// (IoError, TimeError, Cancelled) is thrown. Either way an existing output is left exactly as it
// was: the new file is written beside it and moved over it only once complete and synced.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/operations/Messages.h"
#include "core/files/OperationOptions.h"

namespace orvandel {

// Merges two files of one kind in time order; where both hold a record of the same minute,
// only source 1's is kept.
void ConcatenateHistoryFiles(std::string_view source1, std::string_view source2, std::string_view output,
                             ResultText& result, const OperationOptions& options = {});

// Merges two or more files of one kind: the same bytes as merging the first two, then that result
// with the third, and so on, so that an earlier source always wins a shared minute. A source that
// cannot be opened is reported as "Could not Open File #N", N counting from 1.
void ConcatenateHistoryFiles(std::span<const std::string> sources, std::string_view output,
                             ResultText& result, const OperationOptions& options = {});

}  // namespace orvandel
