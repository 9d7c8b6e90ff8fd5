/*
 * Sorts a day into a step of the share scale by integer arithmetic, and picks black or white for a
 * mark on that step.
 */
#include "ColourScale.h"

#include <algorithm>

namespace orvandel::plot {

std::size_t ShareStepOf(std::int32_t minutes, std::int64_t intervalMinutes) {
  if (minutes <= 0) return 0;
  const std::int64_t interval = std::clamp<std::int64_t>(intervalMinutes, 1, 1440);
  const std::int64_t full = 1440 / interval;
  if (minutes >= full) return kShareSteps - 1;
  // Quarters of the expected minutes, in integers: minutes / (1440 / interval) < k / 4.
  const std::int64_t quarters = std::int64_t{minutes} * interval * 4 / 1440;
  // At an interval of 5, 288 minutes are full; 144 give 144 * 5 * 4 / 1440 = 2 quarters, so step
  // 3.
  return static_cast<std::size_t>(std::min<std::int64_t>(quarters, 3)) + 1;
}

Colour MarkColourOn(std::size_t step) {
  return step >= 3 ? Colour{255, 255, 255} : Colour{0, 0, 0};
}

}  // namespace orvandel::plot
