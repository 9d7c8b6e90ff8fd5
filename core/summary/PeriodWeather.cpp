/*
 * Derives the coverage and the prevailing wind direction from a period's summed minutes.
 */
#include "core/summary/PeriodWeather.h"

#include <algorithm>

namespace orvandel {

double PeriodWeather::CoveragePercent() const {
  if (periodMinutes <= 0) return 0;
  return std::min(100.0, 100.0 * coveredMinutes / periodMinutes);  // doubled minutes cover nothing twice
}

std::optional<int> PeriodWeather::PrevailingDirection() const {
  // max_element returns the first of equals, so a tie goes to the lower compass index.
  const auto most = std::max_element(directionMinutes.begin(), directionMinutes.end());
  if (*most <= 0) return std::nullopt;
  return static_cast<int>(most - directionMinutes.begin());
}

}  // namespace orvandel
