#pragma once
// A weather summary for the terminal, laid out as the climatological summaries station programs
// print: for days, a table per month (a row a day, the month's totals and means below); for
// months and years, a row a period with its counts of days. Within 80 columns.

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

void PrintSummaryText(std::ostream& out, std::span<const PeriodWeather> periods, const SummaryTextSettings& settings);

}  // namespace orvandel::cli
