#pragma once
// The weather of one period (a day, a month or a year), as a climatological summary gives it.
// A day is built from its records; a month or a year from its days, so that the counts of days
// (frost, ice, summer, hot, rain) and the degree days come from each day's own lowest, highest and
// mean.

#include <array>
#include <cstdint>
#include <optional>

#include "core/summary/Measure.h"
#include "core/summary/WeatherSample.h"

namespace orvandel {

enum class SummaryPeriod { Day, Month, Year };

// Which period: a year, a month of it, a day of that month (0 where the period is wider).
struct PeriodKey {
  std::int64_t year = 0;
  int month = 0;
  int day = 0;
  friend constexpr auto operator<=>(const PeriodKey&, const PeriodKey&) = default;
};

// The thresholds of the climatological counts, in °C and mm.
inline constexpr double kRainDayMm = 1.0;
inline constexpr double kSummerDayC = 25.0;
inline constexpr double kHotDayC = 30.0;
inline constexpr double kDegreeDayBaseC = 18.3;  // 65 °F

struct DayCounts {
  int rain = 0;    // rain of 1 mm or more
  int frost = 0;   // lowest below 0 °C
  int ice = 0;     // highest below 0 °C
  int summer = 0;  // highest 25 °C or more
  int hot = 0;     // highest 30 °C or more
};

struct PeriodWeather {
  PeriodKey key;
  std::int64_t records = 0;
  // Each record stands for the logging interval in force there: the minutes the records cover,
  // of the minutes the period has (within the span asked for).
  double coveredMinutes = 0;
  double periodMinutes = 0;
  Measure temperatureOut, temperatureIn, humidityOut, dewPoint, pressure, wind, gust;
  std::array<double, 16> directionMinutes{};  // minutes the wind blew from each compass point
  double rainMm = 0;
  std::int64_t rainMissing = 0;  // records whose rain is unknown
  std::optional<Extreme> wettestHour;  // the most rain in one clock hour, at the hour's start
  // Degree days against kDegreeDayBaseC, from each day's mean outdoor temperature.
  double heatingDegreeDays = 0;
  double coolingDegreeDays = 0;
  DayCounts days;  // months and years only; a day has its own lowest and highest

  double CoveragePercent() const;
  // The compass point (0 = N .. 15 = NNW) the wind blew from most, by minutes; none without wind.
  std::optional<int> PrevailingDirection() const;
};

}  // namespace orvandel
