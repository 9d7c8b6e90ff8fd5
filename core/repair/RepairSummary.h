#pragma once
// What a repair changed, in the words both front ends show it: a line per kind of change with its
// count and the first few records, so that the command line and the window never word it apart.

#include <string>
#include <vector>

#include "core/repair/RepairOptions.h"
#include "core/repair/RepairReport.h"

namespace orvandel {

// The lines of the account, without line ends. A line that belongs to the one before it (a run of
// strays under the strays' line) starts with two spaces.
std::vector<std::string> RepairSummaryLines(const RepairReport& report, const RepairOptions& options);

// The lines joined by line ends, as a message box shows them.
std::string RepairSummaryText(const RepairReport& report, const RepairOptions& options);

}  // namespace orvandel
