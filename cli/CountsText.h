#pragma once
// The lines after a run's success line (or a dry run's): records kept from each source, records
// dropped as same-minute duplicates, and the output's records, size and span.

#include <ostream>
#include <span>
#include <string>

#include "core/files/OperationCounts.h"

namespace orvandel::cli {

void PrintCounts(std::ostream& out, const OperationCounts& counts, std::span<const std::string> sources,
                 bool merge);

// "1,480 records, 53,308 bytes (52 KiB), 2024-01-01 00:00:00 to 2024-12-31 23:55:00"
std::string OutputSummary(const OperationCounts& counts);

}  // namespace orvandel::cli
