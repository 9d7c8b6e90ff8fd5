#include "core/summary/SummaryTable.h"

#include <cstdio>

#include "core/readings/RecordReadings.h"
#include "core/summary/SummaryColumns.h"
#include "core/time/CalendarYear.h"
#include "core/time/MinuteKey.h"
#include "core/words/DateText.h"

namespace orvandel {
namespace {

using Q = SummaryQuantity;

std::string Cell(std::optional<double> value, Q quantity, UnitSystem units) {
  return SummaryNumberText(value, quantity, units);
}

std::optional<double> ValueOf(const std::optional<Extreme>& extreme) {
  return extreme ? std::optional(extreme->value) : std::nullopt;
}

// "14:20" for the time of a day's extreme, the day of the month ("12") for a month's, the month
// ("Mar") for a year's.
std::string WhenText(const std::optional<Extreme>& extreme, SummaryPeriod within) {
  if (!extreme) return "";
  const RecordMinute minute = MinuteOfMilliseconds(extreme->milliseconds);
  char text[16];
  if (within == SummaryPeriod::Day) {
    std::snprintf(text, sizeof text, "%02d:%02d", minute.minuteOfDay / 60, minute.minuteOfDay % 60);
  } else {
    const CivilDate date = DateOfDay(minute.day);
    if (within == SummaryPeriod::Month) std::snprintf(text, sizeof text, "%d", date.day);
    else return std::string(ShortMonthName(date.month));
  }
  return text;
}

std::string Direction(const PeriodWeather& period) {
  const auto point = period.PrevailingDirection();
  return point ? std::string(CompassPoint(static_cast<float>(*point) * 22.5f)) : "";
}

// A day's degree days to a tenth; a month's or a year's run to thousands, whole ones as yearly
// summaries print them. `within` is what the period's extremes are placed in: a day's own hours.
std::string DegreeDays(const PeriodWeather& period, double value, UnitSystem units, SummaryPeriod within) {
  if (period.temperatureOut.count() == 0) return "";
  return within == SummaryPeriod::Day ? Cell(value, Q::DegreeDays, units)
                                      : SummaryWholeNumberText(value, Q::DegreeDays, units);
}

std::string Rain(const PeriodWeather& period, UnitSystem units) {
  return period.rainMissing == period.records ? "" : Cell(period.rainMm, Q::Rain, units);
}

// The cells every row starts with: its label, the outdoor temperature's mean, high and low with
// when each was, the degree days and the rain.
std::vector<std::string> TemperatureAndRainCells(const std::string& label, const PeriodWeather& p, UnitSystem units,
                                                 SummaryPeriod within) {
  return {label,
          Cell(p.temperatureOut.Mean(), Q::Temperature, units),
          Cell(ValueOf(p.temperatureOut.Highest()), Q::Temperature, units),
          WhenText(p.temperatureOut.Highest(), within),
          Cell(ValueOf(p.temperatureOut.Lowest()), Q::Temperature, units),
          WhenText(p.temperatureOut.Lowest(), within),
          DegreeDays(p, p.heatingDegreeDays, units, within),
          DegreeDays(p, p.coolingDegreeDays, units, within),
          Rain(p, units)};
}

}  // namespace

std::vector<std::string> DayTableCells(const std::string& label, const PeriodWeather& p, UnitSystem units,
                                       SummaryPeriod within) {
  std::vector<std::string> cells = TemperatureAndRainCells(label, p, units, within);
  cells.insert(cells.end(), {Cell(p.wind.Mean(), Q::Wind, units), Cell(ValueOf(p.wind.Highest()), Q::Wind, units),
                             WhenText(p.wind.Highest(), within), Direction(p)});
  return cells;
}

std::vector<std::string> PeriodTableCells(const std::string& label, const PeriodWeather& p, UnitSystem units,
                                          SummaryPeriod within) {
  std::vector<std::string> cells = TemperatureAndRainCells(label, p, units, within);
  for (const int count : {p.days.rain, p.days.frost, p.days.ice, p.days.summer, p.days.hot})
    cells.push_back(std::to_string(count));
  cells.insert(cells.end(), {Cell(p.wind.Mean(), Q::Wind, units), Direction(p)});
  return cells;
}

std::string PeriodTableLabel(const PeriodKey& key) {
  if (key.month == 0) return std::to_string(key.year);
  return std::string(ShortMonthName(key.month));
}

}  // namespace orvandel
