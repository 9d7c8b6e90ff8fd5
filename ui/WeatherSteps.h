#pragma once
// The weather of a chosen source, once for both windows: read in one pass on the run's thread
// (every year's days and months at once, a few hundred bytes a day), then shown a year at a time,
// the latest first: its chart (plot/WeatherChartLayout) and its months as `summary --by month`
// lays them out (core/summary/SummaryTable), with the CSV `summary --by month --format csv -y YEAR`
// writes. A window draws the year chosen; switching reads nothing.

#include <string>
#include <vector>

#include "core/summary/WeatherSummary.h"
#include "plot/Shapes.h"

namespace orvandel::ui {

// What can be done with the year shown. Each has its caption here and its step in FormSteps.
enum class WeatherAction { SavePicture, ExportSummary };

struct WeatherButton {
  WeatherAction action;
  std::string caption;
  std::string name;  // the button's component name in both windows
};

struct WeatherYear {
  int year = 0;
  plot::Picture chart;
  std::vector<std::vector<std::string>> months;  // a row a month, a cell a column
  std::string csv;  // the month rows as summary's CSV: what Export Summary writes
};

struct Weather {
  std::string title;  // the dialog's caption
  std::string path;
  std::string yearCaption;           // beside the year chooser
  std::vector<std::string> columns;  // the monthly table's headings
  std::string note;                  // below the table: the units and what the counts count
  std::string empty;                 // shown instead when the file holds no weather at all
  std::vector<WeatherYear> years;    // the latest first
  std::vector<WeatherButton> buttons;
};

// The file's weather for the window: `outcome` holds every month and every day of it (SummariseWeather
// by month, with the days); times of extremes and the chart's days in the window's time basis.
Weather MakeWeather(const std::string& path, const SummaryOutcome& outcome);

// What the progress dialog says while the weather is read.
std::string WeatherReadingText();

// The settings of the one pass the window reads a file's weather with.
SummarySettings WeatherReading();

}  // namespace orvandel::ui
