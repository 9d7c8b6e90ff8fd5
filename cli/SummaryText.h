#pragma once
// A weather summary for the terminal, laid out as the climatological summaries station programs
// print: for days, a table per month (a row a day, the month's totals and means below); for
// months and years, a row a period with its counts of days, and the year's below the months. Within 80 columns.

#include <ostream>
#include <span>
#include <string>

#include "core/export/ExportColumns.h"
#include "core/summary/PeriodWeather.h"

namespace orvandel::cli {

struct SummaryTextSettings {
  SummaryPeriod by = SummaryPeriod::Day;
  UnitSystem units = UnitSystem::Metric;
  std::string title;  // the file's name and the time basis, above the tables
};

// `totals`: the periods one wider that hold `periods` (the months of days, the years of months),
// printed below each table.
void PrintSummaryText(std::ostream& out, std::span<const PeriodWeather> periods, std::span<const PeriodWeather> totals,
                      const SummaryTextSettings& settings);

}  // namespace orvandel::cli
