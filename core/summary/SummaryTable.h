#pragma once
// The cells of the climatological tables people read, the terminal's and the windows' alike:
// for a day, its mean, high and low outdoor temperature with when each was, degree days, rain and
// wind; for a month or a year, the same with its counts of days. Each cell at the station's
// resolution, empty where the period has no value.

#include <string>
#include <vector>

#include "core/export/ExportColumns.h"
#include "core/summary/PeriodWeather.h"

namespace orvandel {

// Day (or label), mean, high, when, low, when, HDD, CDD, rain, mean wind, high wind, when, direction.
std::vector<std::string> DayTableCells(const std::string& label, const PeriodWeather& period, UnitSystem units,
                                       SummaryPeriod within);
// Period (label), mean, high, when, low, when, HDD, CDD, rain, rain/frost/ice/summer/hot days,
// mean wind, direction. `within`: Month gives the day of the month an extreme fell on, Year its month.
std::vector<std::string> PeriodTableCells(const std::string& label, const PeriodWeather& period, UnitSystem units,
                                          SummaryPeriod within);
// A month's or a year's label in its table: "Mar", "2024".
std::string PeriodTableLabel(const PeriodKey& key);

}  // namespace orvandel
