#pragma once
// One line of a Cumulus standard log file: the date as dd/mm/yy and the time as hh:mm, then the
// readings in Cumulus's order, "," between fields and "." as the decimal point whatever the locale,
// each with the decimals Cumulus writes for its units, CRLF at the end as Cumulus writes it on
// Windows. A missing value is an empty field, which weewx reads as no value.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/export/ExportColumns.h"

namespace orvandel {

// The fields after the date and time, in the file's order.
enum class CumulusField : int {
  Temperature,
  Humidity,
  DewPoint,
  WindSpeed,  // the mean
  Gust,
  WindBearing,  // the mean
  RainRate,     // per hour
  RainToday,
  Pressure,     // at sea level
  RainCounter,  // the running total as the station stores it
  IndoorTemperature,
  IndoorHumidity,
  LatestGust,
  WindChill,
  HeatIndex,
  Uv,
  Solar,
  Evapotranspiration,
  AnnualEvapotranspiration,
  ApparentTemperature,
  MaxSolar,
  SunshineHours,
  CurrentBearing,
  Rg11Rain,
  RainSinceMidnight,
};
inline constexpr std::size_t kCumulusFieldCount = 25;

// One line's values in the file's units; NaN where missing.
struct CumulusValues {
  std::int64_t localSeconds = 0;  // since 1899-12-30, in the export's time basis
  std::array<float, kCumulusFieldCount> values;

  CumulusValues() { values.fill(kMissing); }
  float& operator[](CumulusField field) { return values[static_cast<std::size_t>(field)]; }
  float operator[](CumulusField field) const { return values[static_cast<std::size_t>(field)]; }
};

// The longest line: the date and time, every field at its widest with its comma, and the room the
// last field's text takes when copied whole.
inline constexpr std::size_t kLongestCumulusLine = 16 + kCumulusFieldCount * 25 + 24;

class CumulusLineWriter {
 public:
  explicit CumulusLineWriter(UnitSystem units);

  // Writes the line, ending in CRLF, into `buffer` (kLongestCumulusLine bytes at least);
  // returns its length.
  std::size_t Write(const CumulusValues& line, std::span<char> buffer);

 private:
  char* DateAndTime(char* at, std::int64_t localSeconds);

  // Each field's text, kept while its value repeats: readings change slowly from line to line.
  struct FieldText {
    bool valid = false;
    std::uint32_t bits = 0;
    std::size_t length = 0;
    std::array<char, 24> chars{};
  };

  std::array<int, kCumulusFieldCount> decimals_{};
  std::array<FieldText, kCumulusFieldCount> texts_{};
  std::int64_t day_ = -1;
  std::array<char, 8> date_{};  // "dd/mm/yy"
};

}  // namespace orvandel
