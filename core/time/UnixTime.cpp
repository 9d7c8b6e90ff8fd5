/*
 * Converts stamps to local standard time through one shared offset, LocalEpoch.
 */
#include "core/time/UnixTime.h"

#include <cmath>

#include "core/time/DateTimeMilliseconds.h"
#include "core/time/TimeZoneBias.h"

namespace orvandel {

DateTime LocalEpoch = LocalEpochForBias(SystemStandardBiasMinutes());

DateTime SecondsToLocalDateTime(std::int64_t seconds) {
  return static_cast<double>(seconds) / 86400.0 + LocalEpoch;
}

std::int64_t LocalEpochMilliseconds() {
  // A bias of -60 gives 2 + 60/1440 days, rounded to 176,400,000 ms.
  return std::llround(LocalEpoch * static_cast<double>(kMillisecondsPerDay));
}

}  // namespace orvandel
