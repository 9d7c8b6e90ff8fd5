#include "ReadingsText.h"

#include <cstdio>

#include "core/readings/ExportColumns.h"
#include "core/readings/FloatText.h"
#include "TextOutput.h"

namespace orvandel::cli {
namespace {

struct ReadingName {
  Reading reading;
  const char* label;  // for the table
  const char* unit;
  int decimals;  // the station's resolution: a tenth, whole percent
};

constexpr ReadingName kNames[] = {
    {Reading::PressureAbsolute, "Pressure", "hPa", 1},  {Reading::PressureRelative, "Rel. pressure", "hPa", 1},
    {Reading::WindSpeed, "Wind speed", "m/s", 1},       {Reading::WindGust, "Wind gust", "m/s", 1},
    {Reading::WindDirection, "Wind dir.", "°", 1},      {Reading::RainTotal, "Rain total", "mm", 1},
    {Reading::RainNew, "Rain new", "mm", 1},            {Reading::TemperatureIn, "Indoor temp.", "°C", 1},
    {Reading::TemperatureOut, "Outdoor temp.", "°C", 1}, {Reading::HumidityIn, "Indoor hum.", "%", 0},
    {Reading::HumidityOut, "Outdoor hum.", "%", 0},
};

// The export's column name of a reading (metric), the key in JSON.
std::string ColumnName(Reading reading) {
  for (const ExportColumn& column : ExportColumns(HistoryFormat::Records56, false))
    if (column.kind == ColumnKind::Value && column.reading == reading) return std::string(column.metricName);
  return {};
}

// A reading for people, at the resolution the station measures ("4.1", not 4.1480103).
std::string Number(float value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  return text;
}

std::string At(const ReadingAt& at) {
  return DateTimeText(at.milliseconds) + ", record " + std::to_string(at.record);
}

struct Check {
  const ImplausibleReadings ReadingStatistics::*what;
  std::string label;
  const char* key;
  int decimals;
};
const Check kChecks[] = {
    {&ReadingStatistics::temperatureOutOfRange, ImplausibleTemperatureText(), "temperatureOutOfRange", 1},
    {&ReadingStatistics::windAbove75, ImplausibleWindText(), "windAbove75", 1},
    {&ReadingStatistics::otherFlag, "flag other than 1", "flagOtherThan1", 0},
};

nlohmann::ordered_json AtJson(const std::optional<ReadingAt>& at, int minutesEast) {
  if (!at) return nullptr;
  return {{"value", ShortestDouble(at->value)},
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
      text = Number(summary.lowest->value, name.decimals) + " " + name.unit + " (" + At(*summary.lowest) + ") to " +
             Number(summary.highest->value, name.decimals) + " " + name.unit + " (" + At(*summary.highest) + ")";
    }
    rows.emplace_back(name.label, text + ", " + std::to_string(summary.missing) + " missing");
  }
  for (const Check& check : kChecks) {
    const ImplausibleReadings& found = report.readings.*check.what;
    if (found.count == 0) continue;
    rows.emplace_back("Implausible", std::string(check.label) + ": " + std::to_string(found.count) +
                                         (found.count == 1 ? " record" : " records") + ", the first " +
                                         Number(found.first->value, check.decimals) + " at " + At(*found.first));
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
