#pragma once
// A reading as people read it: to the resolution the station measures, no finer, so that a
// float's last digits never pass for a measurement ("1013.2", not "1013.20007").

#include <string>

namespace orvandel {

// `value` rounded to `decimals` places: MeasuredText(21.25f, 1) is "21.3" or "21.2" as the float
// lies, MeasuredText(55, 0) is "55"; never "-0.0".
std::string MeasuredText(double value, int decimals);

}  // namespace orvandel
