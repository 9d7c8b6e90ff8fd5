#pragma once
// The columns of a weather summary, a row per period, for CSV and JSON Lines: their names in
// either unit system and each period's value, at the resolution the station measures.
// The first columns are fixed (date, records, coverage, the outdoor temperature's low, high and
// mean, rain); a file's kind leaves out what it does not store (gusts in 36-byte files), and only
// months and years count days.

#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "core/format/HistoryFormat.h"
#include "core/export/ExportColumns.h"
#include "core/summary/PeriodWeather.h"

namespace orvandel {

// One cell: empty where the period has no value (every record lacks the reading).
struct SummaryCell {
  enum class Kind { Empty, Number, Text } kind = Kind::Empty;
  std::string text;  // the number as written, or the text
};

struct SummaryColumn {
  std::string name;
  std::function<SummaryCell(const PeriodWeather& period)> value;
};

struct SummaryLayout {
  HistoryFormat format = HistoryFormat::Records36;
  SummaryPeriod by = SummaryPeriod::Day;
  UnitSystem units = UnitSystem::Metric;
  bool relativePressure = false;  // the file stores it, or an offset gives it
  int minutesEast = 0;            // the time basis' offset, for the times of extremes
};

std::vector<SummaryColumn> SummaryColumns(const SummaryLayout& layout);

// What a value is, for its unit and the resolution it is shown at.
enum class SummaryQuantity { Temperature, DegreeDays, Humidity, Pressure, Wind, Rain, Percent };

// A value in the units asked, at its quantity's resolution ("12.3"); empty when there is none.
std::string SummaryNumberText(std::optional<double> metric, SummaryQuantity quantity, UnitSystem units);
// The same value in whole units ("1234"), for totals that run to thousands.
std::string SummaryWholeNumberText(std::optional<double> metric, SummaryQuantity quantity, UnitSystem units);
// The unit's symbol for people: "°C", "°F", "hPa", "inHg", "m/s", "mph", "mm", "in", "%".
std::string_view SummaryUnitSymbol(SummaryQuantity quantity, UnitSystem units);

// A period's date: "2024-03-01", "2024-03" or "2024".
std::string PeriodDateText(const PeriodKey& key);

}  // namespace orvandel
