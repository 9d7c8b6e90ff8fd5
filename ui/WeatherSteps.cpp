/*
 * Turns one finished summary of a history file into everything the weather dialog shows.
 * MakeWeather finds the years that have days, puts the latest first and has YearOf build each one
 * complete: the chart from its days, the table from its months and totals, and the CSV from its
 * months alone. Since all of this is plain data prepared in advance, changing the year needs no
 * further reading. The summary must come from a pass made with the settings of WeatherReading.
 */
#include "WeatherSteps.h"

#include <algorithm>
#include <filesystem>

#include "DetailsSteps.h"
#include "FileCalendar.h"
#include "WeatherChartLayout.h"
#include "WindowLanguage.h"
#include "core/summary/SummaryRows.h"
#include "core/summary/SummaryTable.h"

namespace orvandel::ui {
namespace {

// Every text the weather dialog shows, in one place, looked up in the window's language where it is
// shown. The table's headings name what the terminal's monthly summary abbreviates; the counts keep
// its short names, told in the note.
constexpr const char* kReading = TextOf("Window", "Reading the weather...");
constexpr const char* kTitle = TextOf("Window", "Weather: %1");
constexpr const char* kYearCaption = TextOf("Window", "&Year:");
constexpr const char* kYearRow = TextOf("Window", "Year");
// One heading for each table cell, in the order PeriodTableCells delivers them, so a change on one
// side needs the same change on the other. "Day" stands twice, once after the high and once after
// the low.
constexpr const char* kColumns[] = {
    TextOf("Window", "Month"), TextOf("Window", "Mean"), TextOf("Window", "High"), TextOf("Window", "Day"),
    TextOf("Window", "Low"),   TextOf("Window", "Day"),  TextOf("Window", "HDD"),  TextOf("Window", "CDD"),
    TextOf("Window", "Rain"),  TextOf("Window", "Rd"),   TextOf("Window", "Fr"),   TextOf("Window", "Ic"),
    TextOf("Window", "Su"),    TextOf("Window", "Ho"),   TextOf("Window", "Wind"), TextOf("Window", "Dir")};
constexpr const char* kNote = TextOf(
    "Window",
    "Temperatures and degree days in °C, rain in mm, wind in m/s; times in the computer's standard "
    "time. Rd days with 1 mm of rain or more, Fr frost days (low below 0 °C), Ic ice days (high below "
    "0 °C), Su summer days (high 25 °C or more), Ho hot days (high 30 °C or more); HDD and CDD heating "
    "and cooling degree days (base 18.3 °C).");
constexpr const char* kEmpty = TextOf("Window", "The file holds no record with a date, so it has no weather to show.");
constexpr const char* kSavePicture = TextOf("Window", "Save Picture...");
constexpr const char* kExportSummary = TextOf("Window", "Export Summary...");

// The path's bytes are taken as UTF-8 and go through u8string both ways, so letters outside ASCII
// survive whatever the system's narrow encoding is. "data/wetter.csv" gives "wetter.csv".
std::string FileNameOf(const std::string& path) {
  const std::u8string name = std::filesystem::path(std::u8string(path.begin(), path.end())).filename().u8string();
  return std::string(name.begin(), name.end());
}

// The table's cells in the window's language: its months (the year's row names the month of each
// extreme) and compass points in their words, its figures with the language's decimal mark.
std::vector<std::string> InLanguage(std::vector<std::string> cells) {
  // The two lookups can be nested because the catalogue gives back a text it does not know
  // unchanged: a month passes the compass lookup as it is, and a figure passes both before its
  // decimal mark is set.
  for (std::string& cell : cells) cell = WindowWording().Decimal(Translated("Compass", Translated("Calendar", cell)));
  return cells;
}

// The periods of one year in their given order; empty when the year has none. It serves days,
// months and totals alike.
template <typename Periods>
std::vector<PeriodWeather> OfYear(const Periods& periods, std::int64_t year) {
  std::vector<PeriodWeather> kept;
  std::copy_if(periods.begin(), periods.end(), std::back_inserter(kept),
               [year](const PeriodWeather& period) { return period.key.year == year; });
  return kept;
}

WeatherYear YearOf(const std::string& name, const SummaryOutcome& outcome, std::int64_t year, int minutesEast) {
  WeatherYear shown;
  shown.year = static_cast<int>(year);
  shown.chart = plot::LayOutWeatherChart({name, OfYear(outcome.days, year), UnitSystem::Metric,
                                          outcome.relativePressure, plot::StandardTimeBasis(minutesEast),
                                          std::nullopt});
  // Month, metric units and the time offset are the same as for the table below, so both tell the
  // same figures.
  const std::vector<SummaryColumn> columns =
      SummaryColumns({outcome.format, SummaryPeriod::Month, UnitSystem::Metric, outcome.relativePressure, minutesEast});
  shown.csv = SummaryCsvHeader(columns);
  for (const PeriodWeather& month : OfYear(outcome.periods, year)) {
    shown.months.push_back(InLanguage(
        PeriodTableCells(PeriodTableLabel(month.key), month, UnitSystem::Metric, SummaryPeriod::Month)));
    // The CSV row is made from the month itself, not from the translated cells, so the export
    // keeps the same words and decimal marks in every window language.
    shown.csv += SummaryCsvRow(columns, month);
  }
  // The year's totals and extremes below its months, as the terminal's table has them.
  for (const PeriodWeather& total : OfYear(outcome.totals, year))
    shown.months.push_back(InLanguage(
        PeriodTableCells(Translated("Window", kYearRow), total, UnitSystem::Metric, SummaryPeriod::Year)));
  return shown;
}

}  // namespace

std::string WeatherReadingText() { return Translated("Window", kReading); }

// The days are asked for besides the months because the list of years and the charts are drawn
// from them.
SummarySettings WeatherReading() {
  SummarySettings settings;
  settings.by = SummaryPeriod::Month;
  settings.days = true;
  return settings;
}

Weather MakeWeather(const std::string& path, const SummaryOutcome& outcome) {
  const std::string name = FileNameOf(path);
  std::vector<std::string> columns;
  for (const char* column : kColumns) columns.push_back(Translated("Window", column));
  Weather weather{Fill(Translated("Window", kTitle), {name}), path, Translated("Window", kYearCaption), columns,
                  Translated("Window", kNote), Translated("Window", kEmpty), {}, {}};
  // Read once, so that every year shares one time basis.
  const int minutesEast = WindowMinutesEast();
  std::vector<std::int64_t> years = plot::ChartYears(outcome.days);
  std::sort(years.rbegin(), years.rend());  // the latest first
  for (const std::int64_t year : years) weather.years.push_back(YearOf(name, outcome, year, minutesEast));
  // Without a year there is nothing to save or export, so the buttons stay away and the window has
  // the empty text to show.
  if (!weather.years.empty()) {
    weather.buttons = {{WeatherAction::SavePicture, Translated("Window", kSavePicture), "SaveChartButton"},
                       {WeatherAction::ExportSummary, Translated("Window", kExportSummary), "ExportSummaryButton"}};
  }
  return weather;
}

}  // namespace orvandel::ui
