#include "core/report/ReadingRows.h"

#include "core/readings/ReadingThresholds.h"
#include "core/words/DateTimeText.h"
#include "core/words/GroupedNumber.h"
#include "core/words/MeasuredText.h"

namespace orvandel {
namespace {

// Each reading with the decimals the stations measure it to.
struct ReadingName {
  Reading reading;
  const char* label;
  const char* unit;
  int decimals;
};

constexpr ReadingName kNames[] = {
    {Reading::PressureAbsolute, "Pressure", "hPa", 1},  {Reading::PressureRelative, "Rel. pressure", "hPa", 1},
    {Reading::WindSpeed, "Wind speed", "m/s", 1},       {Reading::WindGust, "Wind gust", "m/s", 1},
    {Reading::WindDirection, "Wind dir.", "°", 1},      {Reading::RainTotal, "Rain total", "mm", 1},
    {Reading::RainNew, "Rain new", "mm", 1},            {Reading::TemperatureIn, "Indoor temp.", "°C", 1},
    {Reading::TemperatureOut, "Outdoor temp.", "°C", 1}, {Reading::HumidityIn, "Indoor hum.", "%", 0},
    {Reading::HumidityOut, "Outdoor hum.", "%", 0},
};

struct Check {
  const ImplausibleReadings ReadingStatistics::*what;
  std::string label;  // from the thresholds, worded where they are set
  int decimals;       // of the reading checked; a flag is a whole number
};
const Check kChecks[] = {
    {&ReadingStatistics::temperatureOutOfRange, ImplausibleTemperatureText(), 1},
    {&ReadingStatistics::windAbove75, ImplausibleWindText(), 1},
    {&ReadingStatistics::otherFlag, "flag other than 1", 0},
};

// "2024-01-01 00:02:00, record 3"
std::string At(const ReadingAt& at) { return DateTimeText(at.milliseconds) + ", record " + GroupedNumber(at.record); }

std::string Value(const ReadingName& name, const ReadingAt& at) {
  return MeasuredText(at.value, name.decimals) + " " + name.unit + " (" + At(at) + ")";
}

}  // namespace

void AddReadingRows(std::vector<ReportRow>& rows, const HistoryReport& report) {
  for (const ReadingName& name : kNames) {
    if (!StoresReading(report.format, name.reading)) continue;
    const ReadingSummary summary = report.readings[name.reading];
    const std::string range =
        summary.lowest ? Value(name, *summary.lowest) + " to " + Value(name, *summary.highest) : "none";
    rows.push_back({name.label, range + ", " + GroupedNumber(summary.missing) + " missing"});
  }
  for (const Check& check : kChecks) {
    const ImplausibleReadings& found = report.readings.*check.what;
    if (found.count == 0) continue;
    rows.push_back({"Implausible",
                    check.label + ": " + GroupedNumber(found.count) +
                        (found.count == 1 ? " record" : " records") + ", the first " +
                        MeasuredText(found.first->value, check.decimals) + " at " + At(*found.first),
                    RowSeverity::Note});
  }
}

}  // namespace orvandel
