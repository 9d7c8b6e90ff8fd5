#pragma once
// The rain ledger's faults in words, for stderr, info and the details view: what happened, how
// many millimetres, and when ("rain counter jump of 108.8 mm at 2024-03-02 00:00").

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/readings/RainLedger.h"
#include "core/words/Wording.h"

namespace orvandel {

// One fault: "rain counter jump of 108.8 mm at 2024-03-02 00:00 (record 1,234): not rain".
std::string RainFaultText(const RainFault& fault, const Wording& wording = EnglishWording());

// Every kind of fault found, its count and the first: "1 rain counter jump of 108.8 mm at
// 2024-03-02 00:00, 2 rain total glitches, the first at ..."; empty without faults.
std::string RainFaultSummary(const RainFaultCounts& counts, const std::vector<RainFault>& faults,
                             const Wording& wording = EnglishWording());

// How many faults a verb tells one by one on stderr before only their number.
inline constexpr std::int64_t kRainFaultsTold = 10;

// Tells the faults of records first..last (numbers from 1) as every verb tells them on stderr:
// "Readings: " and each of the first kRainFaultsTold, then how many more. Returns how many there
// were among those kept.
std::int64_t TellRainFaults(const std::vector<RainFault>& faults, std::int64_t first, std::int64_t last,
                            const std::function<void(const std::string&)>& note);

// Millimetres at the gauge's resolution, a tenth: "108.8".
std::string MillimetresText(float mm);

}  // namespace orvandel
