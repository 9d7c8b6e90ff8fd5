/*
 * Builds the text of a weewx configuration for its Cumulus importer and returns it as one string.
 * Constant tables pair weewx fields with source fields and their metric and US units.
 * WeewxCumulusConfig writes the general settings first, then hands table entries to Map, which
 * appends a block for each to the same string. The format and the pressure flag decide whether the
 * gust and pressure blocks appear.
 */
#include "core/export/WeewxCumulusConfig.h"

#include <string_view>

namespace orvandel {
namespace {

struct MappedField {
  std::string_view weewxField;
  // As weewx's Cumulus importer names the fields of a line: its code reads the indoor temperature
  // as "curr_in_temp", whatever its documentation's table says.
  std::string_view cumulusField;
  std::string_view metricUnit;
  // Filled in even where it equals the metric unit, as with percent, so Map can choose by unit
  // system without a special case.
  std::string_view usUnit;
};

constexpr MappedField kTemperatures[] = {
    {"outTemp", "cur_out_temp", "degree_C", "degree_F"},     {"inTemp", "curr_in_temp", "degree_C", "degree_F"},
    {"dewpoint", "cur_dewpoint", "degree_C", "degree_F"},    {"heatindex", "cur_heatindex", "degree_C", "degree_F"},
    {"windchill", "cur_windchill", "degree_C", "degree_F"}, {"appTemp", "cur_app_temp", "degree_C", "degree_F"},
};
constexpr MappedField kOthers[] = {
    {"outHumidity", "cur_out_hum", "percent", "percent"},
    {"inHumidity", "cur_in_hum", "percent", "percent"},
    {"rainRate", "cur_rain_rate", "mm_per_hour", "inch_per_hour"},
    {"windSpeed", "avg_wind_speed", "meter_per_second", "mile_per_hour"},
    {"windDir", "avg_wind_bearing", "degree_compass", "degree_compass"},
};
constexpr MappedField kRain = {"rain", "midnight_rain", "mm", "inch"};
constexpr MappedField kPressure = {"barometer", "cur_slp", "hPa", "inHg"};
constexpr MappedField kGust = {"windGust", "gust_wind_speed", "meter_per_second", "mile_per_hour"};

// Triple brackets nest the block under [[FieldMap]], so that heading must already be in the text,
// with no other section begun since. For example, kRain with UnitSystem::Us and cumulative set
// gives [[[rain]]], source_field = midnight_rain, unit = inch and is_cumulative = True.
void Map(std::string& text, const MappedField& field, UnitSystem units, bool cumulative = false) {
  text += "        [[[" + std::string(field.weewxField) + "]]]\n";
  text += "            source_field = " + std::string(field.cumulusField) + "\n";
  text += "            unit = " + std::string(units == UnitSystem::Us ? field.usUnit : field.metricUnit) + "\n";
  if (cumulative) text += "            is_cumulative = True\n";
}

}  // namespace

std::string WeewxCumulusConfig(const WeewxCumulusImport& import) {
  std::string text =
      "# weewx import configuration for the Cumulus monthly log files of a station history file.\n"
      "# Use: weectl import --import-config=THIS_FILE (add --dry-run to try it first)\n"
      "\n"
      "source = Cumulus\n"
      "\n"
      "[Cumulus]\n"
      "    directory = " + import.folderAbsolutePath + "\n"
      "    source_encoding = utf-8\n";
  // Only presence is tested: 5 gives "interval = 5", and an empty optional gives "interval =
  // derive".
  text += "    interval = " +
          (import.intervalMinutes ? std::to_string(*import.intervalMinutes) : std::string("derive")) + "\n";
  text +=
      "    qc = True\n"
      "    calc_missing = True\n"
      "    separator = '/'\n"
      "    delimiter = ','\n"
      "    decimal = '.'\n"
      "    ignore_invalid_data = True\n"
      "    UV_sensor = False\n"
      "    solar_sensor = False\n"
      "\n"
      "    [[FieldMap]]\n"
      "        [[[dateTime]]]\n"
      "            source_field = datetime\n"
      "            unit = unix_epoch\n";
  for (const MappedField& field : kTemperatures) Map(text, field, import.units);
  for (const MappedField& field : kOthers) Map(text, field, import.units);
  // Any format but Records56, Unrecognised included, gets no gust block.
  if (import.format == HistoryFormat::Records56) Map(text, kGust, import.units);
  if (import.withPressure) Map(text, kPressure, import.units);
  // A running total must be marked cumulative, or weewx would take the whole day's rain as each
  // record's own; readings of 1.2 and then 1.5 mean 0.3 fell in between.
  Map(text, kRain, import.units, true);
  return text;
}

}  // namespace orvandel
