#pragma once
// What a repair changed, as the command line prints it: a line per kind of change with its count
// and the first few records, or as one JSON document for scripts.

#include <nlohmann/json.hpp>
#include <ostream>

#include "core/repair/RepairOptions.h"
#include "core/repair/RepairReport.h"

namespace orvandel::cli {

void PrintRepairReport(std::ostream& out, const RepairReport& report, const RepairOptions& options);

nlohmann::ordered_json RepairReportJson(const RepairReport& report, const RepairOptions& options);

}  // namespace orvandel::cli
