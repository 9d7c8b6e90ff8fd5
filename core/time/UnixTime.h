#pragma once
// Conversion of the 36-byte records' stamps (seconds since 1900-01-01 00:00 UTC) to local
// standard time. The offset is fixed once at start-up; daylight saving is never applied.

#include <cstdint>

namespace orvandel {

// A DateTime counts days since 1899-12-30 00:00, the time of day as the fraction.
using DateTime = double;

// 1900-01-01 00:00 UTC as a local standard DateTime. Set when the program starts, from the
// system's standard bias; tests set it directly.
extern DateTime LocalEpoch;

constexpr DateTime LocalEpochForBias(int biasMinutes) { return 2.0 - biasMinutes / 1440.0; }

DateTime SecondsToLocalDateTime(std::int64_t seconds);

// LocalEpoch as whole milliseconds, so a stamp converts in integers with the same result as
// SecondsToLocalDateTime followed by the rounding of a DateTime to milliseconds.
std::int64_t LocalEpochMilliseconds();

inline std::int64_t StampToLocalMilliseconds(std::uint32_t stamp, std::int64_t epochMilliseconds) {
  return static_cast<std::int64_t>(stamp) * 1000 + epochMilliseconds;
}

}  // namespace orvandel
