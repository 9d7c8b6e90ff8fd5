/*
 * Computes three felt temperatures in double precision from float readings, rounding to float only
 * on return. Each function first passes on a missing input as missing, before any comparison or
 * formula can use it.
 */
#include "core/readings/FeelsLike.h"

#include <cmath>

#include "core/readings/RecordReadings.h"

namespace orvandel {

float WindChill(float temperature, float windSpeed) {
  if (IsMissing(temperature) || IsMissing(windSpeed)) return kMissing;
  const double t = temperature;
  // The index takes km/h: a wind of 1 m/s is 3.6 km/h, too light, so the temperature comes back
  // unchanged.
  const double kmh = windSpeed * 3.6;
  if (t > 10.0 || kmh <= 4.8) return temperature;
  const double v = std::pow(kmh, 0.16);
  return static_cast<float>(13.12 + 0.6215 * t - 11.37 * v + 0.3965 * t * v);
}

float HeatIndex(float temperature, float humidity) {
  if (IsMissing(temperature) || IsMissing(humidity)) return kMissing;
  const double t = temperature * 9.0 / 5.0 + 32.0;  // the regression is in °F
  const double rh = humidity;
  if (t < 80.0) return temperature;
  double index = 0.5 * (t + 61.0 + (t - 68.0) * 1.2 + rh * 0.094);
  // The simple estimate stands unless its mean with t reaches 80. At 80 °F, 40% humidity gives
  // 79.58 and keeps it; 50% gives 80.05 and moves on to the regression.
  if ((index + t) / 2.0 >= 80.0) {
    index = -42.379 + 2.04901523 * t + 10.14333127 * rh - 0.22475541 * t * rh - 6.83783e-3 * t * t -
            5.481717e-2 * rh * rh + 1.22874e-3 * t * t * rh + 8.5282e-4 * t * rh * rh - 1.99e-6 * t * t * rh * rh;
    // Here t lies between 80 and 112, so the root is never taken of a negative number.
    if (rh < 13.0 && t <= 112.0) index -= (13.0 - rh) / 4.0 * std::sqrt((17.0 - std::abs(t - 95.0)) / 17.0);
    if (rh > 85.0 && t <= 87.0) index += (rh - 85.0) / 10.0 * (87.0 - t) / 5.0;
  }
  return static_cast<float>((index - 32.0) * 5.0 / 9.0);
}

float ApparentTemperature(float temperature, float humidity, float windSpeed) {
  if (IsMissing(temperature) || IsMissing(humidity) || IsMissing(windSpeed)) return kMissing;
  const double t = temperature;
  const double vapourPressure = humidity / 100.0 * 6.105 * std::exp(17.27 * t / (237.7 + t));  // hPa
  return static_cast<float>(t + 0.33 * vapourPressure - 0.70 * windSpeed - 4.0);
}

}  // namespace orvandel
