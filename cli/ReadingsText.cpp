#include "ReadingsText.h"

#include <charconv>

#include "core/readings/ExportColumns.h"
#include "TextOutput.h"

namespace orvandel::cli {
namespace {

struct ReadingName {
  Reading reading;
  const char* label;  // for the table
  const char* unit;
};

constexpr ReadingName kNames[] = {
    {Reading::PressureAbsolute, "Pressure", "hPa"},  {Reading::PressureRelative, "Rel. pressure", "hPa"},
    {Reading::WindSpeed, "Wind speed", "m/s"},       {Reading::WindGust, "Wind gust", "m/s"},
    {Reading::WindDirection, "Wind dir.", "°"}, {Reading::RainTotal, "Rain total", "mm"},
    {Reading::RainNew, "Rain new", "mm"},            {Reading::TemperatureIn, "Indoor temp.", "°C"},
    {Reading::TemperatureOut, "Outdoor temp.", "°C"}, {Reading::HumidityIn, "Indoor hum.", "%"},
    {Reading::HumidityOut, "Outdoor hum.", "%"},
};

// The export's column name of a reading (metric), the key in JSON.
std::string ColumnName(Reading reading) {
  for (const ExportColumn& column : ExportColumns(HistoryFormat::Records56, false))
    if (column.kind == ColumnKind::Value && column.reading == reading) return std::string(column.metricName);
  return {};
}

std::string Number(float value) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

std::string At(const ReadingAt& at) {
  return DateTimeText(at.milliseconds) + ", record " + std::to_string(at.record);
}

struct Check {
  const ImplausibleReadings ReadingStatistics::*what;
  std::string label;
  const char* key;
};
const Check kChecks[] = {
    {&ReadingStatistics::temperatureOutOfRange, ImplausibleTemperatureText(), "temperatureOutOfRange"},
    {&ReadingStatistics::windAbove75, ImplausibleWindText(), "windAbove75"},
    {&ReadingStatistics::otherFlag, "flag other than 1", "flagOtherThan1"},
};

nlohmann::ordered_json AtJson(const std::optional<ReadingAt>& at, int minutesEast) {
  if (!at) return nullptr;
  return {{"value", at->value},
          {"record", at->record},
          {"local", DateTimeText(at->milliseconds)},
          {"utc", DateTimeText(UtcMilliseconds(at->milliseconds, minutesEast))}};
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ReadingRows(const HistoryReport& report, int) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const ReadingName& name : kNames) {
    if (!StoresReading(report.format, name.reading)) continue;
    const ReadingSummary summary = report.readings[name.reading];
    std::string text = "none";
    if (summary.lowest) {
      text = Number(summary.lowest->value) + " " + name.unit + " (" + At(*summary.lowest) + ") to " +
             Number(summary.highest->value) + " " + name.unit + " (" + At(*summary.highest) + ")";
    }
    rows.emplace_back(name.label, text + ", " + std::to_string(summary.missing) + " missing");
  }
  for (const Check& check : kChecks) {
    const ImplausibleReadings& found = report.readings.*check.what;
    if (found.count == 0) continue;
    rows.emplace_back("Implausible", std::string(check.label) + ": " + std::to_string(found.count) +
                                         (found.count == 1 ? " record" : " records") + ", the first " +
                                         Number(found.first->value) + " at " + At(*found.first));
  }
  return rows;
}

nlohmann::ordered_json ReadingsJson(const HistoryReport& report, int minutesEast) {
  nlohmann::ordered_json readings = nlohmann::ordered_json::object();
  for (const ReadingName& name : kNames) {
    if (!StoresReading(report.format, name.reading)) continue;
    const ReadingSummary summary = report.readings[name.reading];
    readings[ColumnName(name.reading)] = {{"lowest", AtJson(summary.lowest, minutesEast)},
                                          {"highest", AtJson(summary.highest, minutesEast)},
                                          {"missing", summary.missing}};
  }
  nlohmann::ordered_json implausible = nlohmann::ordered_json::object();
  for (const Check& check : kChecks) {
    const ImplausibleReadings& found = report.readings.*check.what;
    implausible[check.key] = {{"count", found.count}, {"first", AtJson(found.first, minutesEast)}};
  }
  return {{"readings", readings}, {"implausible", implausible}};
}

}  // namespace orvandel::cli
