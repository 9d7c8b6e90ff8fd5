#pragma once
// The readings a record may hold, and how a missing one is written.

#include <cmath>
#include <cstddef>
#include <limits>

namespace orvandel {

enum class Reading : int {
  PressureAbsolute,
  PressureRelative,
  WindSpeed,
  WindGust,
  WindDirection,  // degrees, 0 = north, clockwise
  RainTotal,      // a running total that only falls when the station's counter is reset
  RainNew,
  TemperatureIn,
  TemperatureOut,
  HumidityIn,
  HumidityOut,
};
inline constexpr std::size_t kReadingCount = 11;

inline constexpr float kMissing = std::numeric_limits<float>::quiet_NaN();
inline bool IsMissing(float value) { return std::isnan(value); }

}  // namespace orvandel
