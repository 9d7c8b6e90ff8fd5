#pragma once
// The rain ledger's faults in words, for stderr, info and the details view: what happened, how
// many millimetres, and when ("rain counter jump of 108.8 mm at 2024-03-02 00:00").

#include <string>
#include <vector>

#include "core/readings/RainLedger.h"

namespace orvandel {

// One fault: "rain counter jump of 108.8 mm at 2024-03-02 00:00 (record 1,234): not rain".
std::string RainFaultText(const RainFault& fault);

// Every kind of fault found, its count and the first: "1 rain counter jump of 108.8 mm at
// 2024-03-02 00:00, 2 rain total glitches, the first at ..."; empty without faults.
std::string RainFaultSummary(const RainFaultCounts& counts, const std::vector<RainFault>& faults);

// Millimetres at the gauge's resolution, a tenth: "108.8".
std::string MillimetresText(float mm);

}  // namespace orvandel
