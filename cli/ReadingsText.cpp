/*
 * Turns a report's reading statistics into the JSON that info gives scripts: the extremes and
 * missing count of each stored reading, then the count and first case of each implausibility
 * check. Extremes and first cases both go through AtJson, so a script reads them the same way.
 */
#include "ReadingsText.h"

#include "core/export/ExportColumns.h"
#include "core/readings/FloatText.h"
#include "JsonReport.h"
#include "TextOutput.h"

namespace orvandel::cli {
namespace {

// The export's column name of a reading (metric), the key in JSON.
std::string ColumnName(Reading reading) {
  // The Records56 columns are searched whatever the report's own format, so a reading keeps one
  // key for both kinds of file.
  for (const ExportColumn& column : ExportColumns(HistoryFormat::Records56, false))
    if (column.kind == ColumnKind::Value && column.reading == reading) return std::string(column.metricName);
  return {};
}

struct Check {
  const ImplausibleReadings ReadingStatistics::*what;
  const char* key;
};
constexpr Check kChecks[] = {
    {&ReadingStatistics::temperatureOutOfRange, "temperature_out_of_range"},
    {&ReadingStatistics::windAbove75, "wind_above_75"},
    {&ReadingStatistics::otherFlag, "flag_other_than_1"},
};

nlohmann::ordered_json AtJson(const std::optional<ReadingAt>& at, int minutesEast) {
  // No value gives null under a key that stays, so scripts need not test for it.
  if (!at) return nullptr;
  nlohmann::ordered_json json = {{"value", ShortestDouble(at->value)}, {"record", at->record}};
  json.update(LocalAndUtcJson(at->milliseconds, minutesEast));
  return json;
}

}  // namespace

nlohmann::ordered_json ReadingsJson(const HistoryReport& report, int minutesEast) {
  nlohmann::ordered_json readings = nlohmann::ordered_json::object();
  for (std::size_t index = 0; index < kReadingCount; ++index) {
    const auto reading = static_cast<Reading>(index);
    // A reading the format has no field for gets no key at all, unlike a stored one without
    // values, whose extremes are null.
    if (!StoresReading(report.format, reading)) continue;
    const ReadingSummary summary = report.readings[reading];
    readings[ColumnName(reading)] = {{"lowest", AtJson(summary.lowest, minutesEast)},
                                          {"highest", AtJson(summary.highest, minutesEast)},
                                          {"missing", summary.missing}};
  }
  nlohmann::ordered_json implausible = nlohmann::ordered_json::object();
  for (const Check& check : kChecks) {
    // The table holds pointers to members, so a further check needs only a row in kChecks.
    const ImplausibleReadings& found = report.readings.*check.what;
    implausible[check.key] = {{"count", found.count}, {"first", AtJson(found.first, minutesEast)}};
  }
  return {{"readings", readings}, {"implausible", implausible}};
}

}  // namespace orvandel::cli
