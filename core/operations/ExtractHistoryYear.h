#pragma once
// One calendar year of a history file copied into a new file.
//
// Refusals found before any record is processed come back as a result text; a failure part-way
// (IoError, TimeError, Cancelled) is thrown. Either way an existing output is left exactly as it
// was: the new file is written beside it and moved over it only once complete and synced.

#include <cstdint>
#include <string_view>

#include "core/operations/Messages.h"
#include "core/files/OperationOptions.h"

namespace orvandel {

// Copies the records of one calendar year (local standard time) into a new file.
void ExtractHistoryYear(std::string_view source, std::string_view output, std::int32_t year,
                        ResultText& result, const OperationOptions& options = {});

}  // namespace orvandel
