/*
 * Lays the periods out as fixed-width tables, each row built from ready-made text cells by Line.
 * PrintSummaryText writes the title and units, then picks the layout: days are cut into one table
 * per month, months into one per year, and years share a single table. The row below a table is
 * looked up in `totals` rather than added up here, because means cannot be had by adding rows.
 * `periods` must come in time order, as the tables are cut where the year or month changes, and
 * `totals` must be sorted by key. A closing note counts the records that lack a reading.
 */
#include "SummaryText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "HelpFormatter.h"
#include "core/words/GroupedNumber.h"
#include "core/readings/RecordReadings.h"
#include "core/summary/SummaryColumns.h"
#include "core/summary/SummaryTable.h"
#include "core/words/DateText.h"
#include "core/time/CalendarYear.h"
#include "core/time/MinuteKey.h"

namespace orvandel::cli {
namespace {

using Q = SummaryQuantity;

// The row formats are made to fit this: kDayRow has 13 cells and 12 spaces, 67 + 12 = 79 columns;
// kPeriodRow has 16 cells and 15 spaces, 65 + 15 = 80. Widening a cell there means narrowing
// another.
constexpr std::size_t kWidth = 80;  // the tables' own width; prose around them is wrapped to it

// In `format`, % and a number stand for the next cell, padded on the left to that width; other
// characters are copied. "%3 %6" with "1" and "12.4" gives "  1   12.4".
void Line(std::ostream& out, const char* format, const std::vector<std::string>& cells) {
  // Every cell is short and right-aligned: a table row is its cells at fixed widths.
  std::string line;
  std::size_t cell = 0;
  for (const char* at = format; *at; ++at) {
    if (*at != '%') {
      line += *at;
      continue;
    }
    int width = 0;
    while (at[1] >= '0' && at[1] <= '9') width = width * 10 + (*++at - '0');
    // at() throws when the format asks for more cells than were given; surplus cells are dropped
    // silently.
    const std::string& text = cells.at(cell++);
    // A cell longer than its width is kept whole and pushes the rest of the row to the right.
    // Widths count bytes, so cells need to be plain ASCII to line up.
    if (static_cast<int>(text.size()) < width) line.append(static_cast<std::size_t>(width) - text.size(), ' ');
    line += text;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out << line << '\n';
}

// Day, mean, high, when, low, when, HDD, CDD, rain, mean wind, high wind, when, direction.
constexpr const char* kDayRow = "%3 %6 %6 %5 %6 %5 %6 %5 %6 %5 %5 %5 %4";
// Period, mean, high, when, low, when, HDD, CDD, rain, rain/frost/ice/summer/hot days, mean wind, direction.
constexpr const char* kPeriodRow = "%4 %5 %5 %3 %5 %3 %6 %5 %7 %3 %3 %3 %3 %3 %4 %3";

std::string Units(UnitSystem units) {
  return "temperatures and degree days in " + std::string(SummaryUnitSymbol(Q::Temperature, units)) + ", rain in " +
         std::string(SummaryUnitSymbol(Q::Rain, units)) + ", wind in " + std::string(SummaryUnitSymbol(Q::Wind, units));
}

// The total of the wider period `key` falls in.
const PeriodWeather& TotalOf(const PeriodKey& key, std::span<const PeriodWeather> totals, SummaryPeriod wider) {
  // Parts narrower than the wanted period are 0 in a total's key: 14 May 2023 looks for {2023, 5,
  // 0} among months, and May 2023 for {2023, 0, 0} among years.
  const PeriodKey wanted{key.year, wider == SummaryPeriod::Month ? key.month : 0, 0};
  const auto found = std::lower_bound(totals.begin(), totals.end(), wanted,
                                      [](const PeriodWeather& p, const PeriodKey& k) { return p.key < k; });
  // lower_bound gives the first key not below the wanted one, which may be a later period, hence
  // the comparison. The reference returned points into `totals`.
  if (found == totals.end() || found->key != wanted) throw std::logic_error("a period without its total");
  return *found;
}

void PrintMonthOfDays(std::ostream& out, std::span<const PeriodWeather> days, const PeriodWeather& month,
                      UnitSystem units) {
  // `days` must hold at least one day, all of the same month: the heading is taken from the first.
  const PeriodKey& key = days.front().key;
  out << MonthName(key.month) << ' ' << key.year << '\n';
  Line(out, kDayRow, {"Day", "Mean", "High", "Time", "Low", "Time", "HDD", "CDD", "Rain", "Wind", "High", "Time", "Dir"});
  Line(out, kDayRow, {"---", "----", "----", "-----", "----", "-----", "----", "----", "----", "----", "----", "-----", "---"});
  for (const PeriodWeather& day : days) Line(out, kDayRow, DayTableCells(std::to_string(day.key.day), day, units, SummaryPeriod::Day));
  Line(out, kDayRow, {"---", "----", "----", "-----", "----", "-----", "----", "----", "----", "----", "----", "-----", "---"});
  Line(out, kDayRow, DayTableCells("", month, units, SummaryPeriod::Month));
}

void PrintPeriods(std::ostream& out, std::span<const PeriodWeather> periods, std::span<const PeriodWeather> totals,
                  SummaryPeriod by, UnitSystem units) {
  const SummaryPeriod within = by == SummaryPeriod::Month ? SummaryPeriod::Month : SummaryPeriod::Year;
  const auto header = [&] {
    Line(out, kPeriodRow, {by == SummaryPeriod::Month ? "Mon" : "Year", "Mean", "High", by == SummaryPeriod::Month ? "Day" : "Mon",
                           "Low", by == SummaryPeriod::Month ? "Day" : "Mon", "HDD", "CDD", "Rain", "Rd", "Fr", "Ic", "Su",
                           "Ho", "Wind", "Dir"});
  };
  const auto rule = [&] {
    Line(out, kPeriodRow, {"----", "----", "----", "---", "----", "---", "----", "----", "----", "--", "--", "--",
                           "--", "--", "----", "---"});
  };
  // Each turn prints one group: the months of one year with their own heading and total, or a
  // single year without either, as the caller has printed the heading for years.
  for (std::size_t first = 0; first < periods.size();) {
    std::size_t end = first + 1;
    while (by == SummaryPeriod::Month && end < periods.size() && periods[end].key.year == periods[first].key.year) ++end;
    if (by == SummaryPeriod::Month) {
      out << (first == 0 ? "" : "\n") << periods[first].key.year << '\n';
      header();
      rule();
    }
    for (const PeriodWeather& period : periods.subspan(first, end - first))
      Line(out, kPeriodRow, PeriodTableCells(PeriodTableLabel(period.key), period, units, within));
    if (by == SummaryPeriod::Month) {
      rule();
      Line(out, kPeriodRow,
           PeriodTableCells("Year", TotalOf(periods[first].key, totals, SummaryPeriod::Year), units, SummaryPeriod::Year));
    }
    first = end;
  }
  // Months get an empty line between the last total and the legend that PrintSummaryText prints
  // next.
  if (by == SummaryPeriod::Year) return;
  out << '\n';
}

// The records that lack each reading over all periods, so that an empty cell is explained.
void PrintMissing(std::ostream& out, std::span<const PeriodWeather> periods) {
  using M = const Measure PeriodWeather::*;
  // Pointers to members let one loop add up every reading kept as a Measure; rain keeps its
  // missing records in a plain count and is added separately below.
  const std::pair<const char*, M> readings[] = {{"outdoor temperature", &PeriodWeather::temperatureOut},
                                                {"indoor temperature", &PeriodWeather::temperatureIn},
                                                {"outdoor humidity", &PeriodWeather::humidityOut},
                                                {"pressure", &PeriodWeather::pressure},
                                                {"wind", &PeriodWeather::wind}};
  std::string text;
  for (const auto& [name, measure] : readings) {
    std::int64_t missing = 0;
    for (const PeriodWeather& period : periods) missing += (period.*measure).missing();
    // Readings with nothing missing are left out, and if none is missing no note is printed: 3
    // records without wind and 5 without rain give "wind 3, rain 5".
    if (missing > 0) text += std::string(text.empty() ? "" : ", ") + name + " " + GroupedNumber(missing);
  }
  std::int64_t rain = 0;
  for (const PeriodWeather& period : periods) rain += period.rainMissing;
  if (rain > 0) text += std::string(text.empty() ? "" : ", ") + "rain " + GroupedNumber(rain);
  if (!text.empty()) out << '\n' << WrapText("Records without a reading: " + text, kWidth, "", "  ") << '\n';
}

}  // namespace

void PrintSummaryText(std::ostream& out, std::span<const PeriodWeather> periods, std::span<const PeriodWeather> totals,
                      const SummaryTextSettings& settings) {
  out << WrapText(settings.title, kWidth, "", "  ") << '\n' << Units(settings.units) << "\n\n";
  if (periods.empty()) {
    out << "No records in the span asked for.\n";
    return;
  }
  switch (settings.by) {
    case SummaryPeriod::Day:
      for (std::size_t first = 0; first < periods.size();) {
        std::size_t end = first;
        // The first comparison is of a day with itself, so `end` moves at least one on and the
        // loop cannot stall. With all of May and June, the groups are 0 to 31 and 31 to 61, `end`
        // excluded.
        while (end < periods.size() && periods[end].key.year == periods[first].key.year &&
               periods[end].key.month == periods[first].key.month)
          ++end;
        if (first > 0) out << '\n';
        PrintMonthOfDays(out, periods.subspan(first, end - first),
                         TotalOf(periods[first].key, totals, SummaryPeriod::Month), settings.units);
        first = end;
      }
      break;
    case SummaryPeriod::Month:
    case SummaryPeriod::Year:
      if (settings.by == SummaryPeriod::Year)
        Line(out, kPeriodRow, {"Year", "Mean", "High", "Mon", "Low", "Mon", "HDD", "CDD", "Rain", "Rd", "Fr", "Ic", "Su", "Ho", "Wind", "Dir"});
      PrintPeriods(out, periods, totals, settings.by, settings.units);
      out << WrapText("Rd days with 1 mm of rain or more; Fr frost days (low below 0 °C); Ic ice days (high "
                      "below 0 °C); Su summer days (high 25 °C or more); Ho hot days (high 30 °C or more); "
                      "HDD and CDD heating and cooling degree days (base 18.3 °C, 65 °F)",
                      kWidth, "", "")
          << '\n';
      break;
  }
  PrintMissing(out, periods);
}

}  // namespace orvandel::cli
