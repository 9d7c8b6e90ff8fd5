/*
 * Converts Unix seconds to days on top of LocalEpoch, initialised from the system's standard bias.
 */
#include "UnixTime.h"

namespace orvandel {

DateTime LocalEpoch = LocalEpochForBias(SystemStandardBiasMinutes());

DateTime SecondsToLocalDateTime(std::int64_t seconds) {
  return static_cast<double>(seconds) / 86400.0 + LocalEpoch;
}

}  // namespace orvandel
