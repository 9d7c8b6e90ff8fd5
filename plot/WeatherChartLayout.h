#pragma once
// The weather of a history file as a chart, a block per year stacked in time order: across the
// months, the day's outdoor temperature as a band from lowest to highest with the mean as a line,
// the day's rain as bars with the year's running total, the mean pressure, and the strongest wind
// and gust. A day without records, or without the reading, is a gap shaded grey, never a zero.
// No toolkit: SVG, QPainter and GDI only draw the picture this returns.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/export/ExportColumns.h"
#include "core/summary/PeriodWeather.h"
#include "core/time/CalendarYear.h"
#include "Shapes.h"

namespace orvandel::plot {

struct WeatherChart {
  std::string title;                // the file's name
  std::vector<PeriodWeather> days;  // by day, in time order, as WeatherSummariser::Periods(Day) gives them
  UnitSystem units = UnitSystem::Metric;
  bool relativePressure = false;  // the file stores it, or an offset gives it
  std::string timeBasis;          // how the days are cut, e.g. "local standard time, UTC+01:00"
  // The days asked for (--from, --to): the others are left blank, not shaded as days without records.
  std::optional<DayRange> asked;
};

Picture LayOutWeatherChart(const WeatherChart& chart);

// Where the months run across the picture, and the left edge of a day's column in its year's
// block: for outputs that answer a pointer and for tests.
inline constexpr double kChartPlotLeft = 64;
inline constexpr double kChartPlotRight = 936;
double ChartDayX(std::int64_t dayNumber);

// The years that get a block: each year a day with records falls in.
std::vector<std::int64_t> ChartYears(const std::vector<PeriodWeather>& days);

}  // namespace orvandel::plot
