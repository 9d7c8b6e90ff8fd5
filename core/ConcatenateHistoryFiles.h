#pragma once
// Two history files of one kind merged into one, in time order.
//
// Refusals found before any record is processed come back as a result text; a failure part-way
// (IoError, TimeError, Cancelled) is thrown. Either way an existing output is left exactly as it
// was: the new file is written beside it and moved over it only once complete and synced.

#include <cstdint>
#include <string_view>

#include "Messages.h"
#include "OperationOptions.h"

namespace orvandel {

// Merges two files of one kind in time order; where both hold a record of the same minute,
// only source 1's is kept.
void ConcatenateHistoryFiles(std::string_view source1, std::string_view source2, std::string_view output,
                             ResultText& result, const OperationOptions& options = {});

}  // namespace orvandel
