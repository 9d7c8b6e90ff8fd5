/*
 * Holds the table of export columns and the arithmetic that gives their values in the chosen
 * units. ExportColumns filters the table by what the file's format stores, and the row writer
 * walks the result for each row. Values stay metric until InUnits converts them for a cell.
 * DewPoint works in °C throughout, so for US units its result has to go through InUnits as a
 * temperature.
 */
#include "core/export/ExportColumns.h"

#include <cmath>

namespace orvandel {
namespace {

constexpr double kInchesOfMercuryPerHectopascal = 0.0295299830714;
// A mile is 1609.344 m, so 10 m/s comes to about 22.37 mph.
constexpr double kMilesPerHourPerMetrePerSecond = 3600.0 / 1609.344;
constexpr double kMillimetresPerInch = 25.4;
// The Magnus formula's constants over water (Sonntag 1990).
constexpr double kMagnusB = 17.62;
constexpr double kMagnusC = 243.12;

using enum ColumnKind;
using R = Reading;

// Row order here is column order in the export. A name can have at most 28 characters: JSON output
// adds four around it, and CellStart throws above 32.
const std::vector<ExportColumn>& AllColumns() {
  static const std::vector<ExportColumn> columns = {
      {TimeUtc, {}, "time_utc", "time_utc", "", "", ""},
      {TimeLocal, {}, "time_local", "time_local", "", "", ""},
      {Epoch, {}, "epoch", "epoch", "dateTime", "unix_epoch", "unix_epoch"},
      {Value, R::PressureAbsolute, "pressure_abs_hpa", "pressure_abs_inhg", "pressure", "hPa", "inHg"},
      {Value, R::PressureRelative, "pressure_rel_hpa", "pressure_rel_inhg", "barometer", "hPa", "inHg"},
      {Value, R::WindSpeed, "wind_speed_ms", "wind_speed_mph", "windSpeed", "meter_per_second", "mile_per_hour"},
      {Value, R::WindGust, "wind_gust_ms", "wind_gust_mph", "windGust", "meter_per_second", "mile_per_hour"},
      {Value, R::WindDirection, "wind_dir_deg", "wind_dir_deg", "windDir", "degree_compass", "degree_compass"},
      {CompassPoint, R::WindDirection, "wind_dir", "wind_dir", "", "", ""},
      // weewx takes the rain of each record (rain_mm), not the running total: it would turn every
      // fault of the counter into rain.
      {Value, R::RainTotal, "rain_total_mm", "rain_total_in", "", "", ""},
      {Value, R::RainNew, "rain_new_mm", "rain_new_in", "", "", ""},
      {Value, R::TemperatureIn, "temp_in_c", "temp_in_f", "inTemp", "degree_C", "degree_F"},
      {Value, R::TemperatureOut, "temp_out_c", "temp_out_f", "outTemp", "degree_C", "degree_F"},
      {Value, R::HumidityIn, "humidity_in_pct", "humidity_in_pct", "inHumidity", "percent", "percent"},
      {Value, R::HumidityOut, "humidity_out_pct", "humidity_out_pct", "outHumidity", "percent", "percent"},
      {DewPoint, {}, "dewpoint_c", "dewpoint_f", "", "", ""},
      {Rain, R::RainTotal, "rain_mm", "rain_in", "rain", "mm", "inch"},
      {Interval, {}, "interval_min", "interval_min", "interval", "minute", "minute"},
  };
  return columns;
}

}  // namespace

std::vector<ExportColumn> ExportColumns(HistoryFormat format, bool withPressureOffset) {
  std::vector<ExportColumn> columns;
  for (const ExportColumn& column : AllColumns()) {
    // Only Value columns can drop out; times, compass point, dew point, rain and interval are kept
    // for either format. Relative pressure also stays when an offset lets it be computed.
    const bool stored = column.kind != Value || StoresReading(format, column.reading) ||
                        (column.reading == R::PressureRelative && withPressureOffset);
    if (stored) columns.push_back(column);
  }
  return columns;
}

float InUnits(Reading reading, float metric, UnitSystem units) {
  if (units == UnitSystem::Metric) return metric;
  const double value = metric;
  // A missing reading needs no test, since NaN passes through the arithmetic as NaN.
  switch (reading) {
    case R::PressureAbsolute:
    case R::PressureRelative:
      return static_cast<float>(value * kInchesOfMercuryPerHectopascal);
    case R::WindSpeed:
    case R::WindGust:
      return static_cast<float>(value * kMilesPerHourPerMetrePerSecond);
    case R::RainTotal:
    case R::RainNew:
      return static_cast<float>(value / kMillimetresPerInch);
    case R::TemperatureIn:
    case R::TemperatureOut:
      return static_cast<float>(value * 9.0 / 5.0 + 32.0);
    // Humidity and wind direction have the same unit in both systems.
    default:
      return metric;
  }
}

float DewPoint(float temperature, float humidity) {
  // Zero humidity counts as missing too, because the logarithm below needs a positive argument.
  if (IsMissing(temperature) || IsMissing(humidity) || humidity <= 0.0f) return kMissing;
  const double t = temperature;
  // At 100 % the logarithm is 0 and the result is the temperature itself; 20 °C at 50 % gives
  // gamma of about 0.646 and a dew point near 9.3 °C.
  const double gamma = std::log(humidity / 100.0) + kMagnusB * t / (kMagnusC + t);
  return static_cast<float>(kMagnusC * gamma / (kMagnusB - gamma));
}

}  // namespace orvandel
