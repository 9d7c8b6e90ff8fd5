#pragma once
// What one record holds besides its time: the station's readings, decoded read-only. The copy
// path never looks at them; this is for export and for the report.
//
//   Records36: flag u32 @0 (1 in every file seen), stamp @4, pressure f32 @8 (hPa), wind speed
//              f32 @12 (m/s), wind direction u32 @16 (low byte, 0..15 in 22.5° steps), rain total
//              f32 @20 (mm), indoor and outdoor temperature f32 @24, @28 (°C), indoor and
//              outdoor humidity u16 @32, @34 (low byte, %).
//   Records56: DateTime f64 @0, pressure f32 @8, relative pressure f32 @12, wind speed f32 @16,
//              wind direction u32 @20, gust f32 @24, rain total f32 @28, rain new f32 @32,
//              temperatures f32 @36, @40, humidity f32 @44, @48.
//
// A value the station writes when a sensor drops out, or one no sensor could give, is missing
// (NaN here), never a number.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "ByteOrder.h"
#include "HistoryFormat.h"

namespace orvandel {

enum class Reading : int {
  PressureAbsolute,
  PressureRelative,
  WindSpeed,
  WindGust,
  WindDirection,  // degrees, 0 = north, clockwise
  RainTotal,      // a running total that only falls when the station's counter is reset
  RainNew,
  TemperatureIn,
  TemperatureOut,
  HumidityIn,
  HumidityOut,
};
inline constexpr std::size_t kReadingCount = 11;

// Whether a kind of file stores a reading (relative pressure: only Records56; the export can
// add it for Records36 from an offset).
constexpr bool StoresReading(HistoryFormat format, Reading reading) {
  if (format == HistoryFormat::Records56) return true;
  return reading != Reading::PressureRelative && reading != Reading::WindGust && reading != Reading::RainNew;
}

// One record's readings, NaN where missing.
struct Readings {
  std::array<float, kReadingCount> values;
  std::uint32_t flag = 1;  // Records36 only; another value may mean other units

  float operator[](Reading reading) const { return values[static_cast<std::size_t>(reading)]; }
  float& operator[](Reading reading) { return values[static_cast<std::size_t>(reading)]; }
};

inline constexpr float kMissing = std::numeric_limits<float>::quiet_NaN();
inline bool IsMissing(float value) { return std::isnan(value); }

// The no-data values of the 36-byte records.
inline constexpr std::uint32_t kNoWindBits = 0x424C0000;  // 51.0 m/s: bytes 00 00 4C 42
inline constexpr float kNoTemperatureOut = 81.1f;
inline constexpr float kNoHumidity = 110.0f;

// The widest range a sensor could report; anything outside is no reading.
struct ReadingLimits {
  float lowest;
  float highest;
};
// Inline: it runs for every field of every record decoded.
constexpr ReadingLimits LimitsOf(Reading reading) {
  switch (reading) {
    case Reading::PressureAbsolute:
    case Reading::PressureRelative:
      return {100.0f, 1500.0f};
    case Reading::WindSpeed:
    case Reading::WindGust:
      return {0.0f, 100.0f};
    case Reading::WindDirection:
      return {0.0f, 360.0f};
    case Reading::RainTotal:
      return {0.0f, 1.0e6f};
    case Reading::RainNew:
      return {0.0f, 1000.0f};
    case Reading::TemperatureIn:
    case Reading::TemperatureOut:
      return {-100.0f, 100.0f};
    case Reading::HumidityIn:
    case Reading::HumidityOut:
      return {0.0f, 110.0f};
  }
  return {0.0f, 0.0f};
}

// A value outside what weather gives, though still a number a sensor could report: counted by the
// report, exported as it is.
bool IsImplausible(Reading reading, float value);

// The compass point of a direction in degrees ("N", "NNE", ...), empty when missing.
std::string_view CompassPoint(float degrees);

namespace detail {
inline float Checked(Reading reading, float value) {
  const ReadingLimits limits = LimitsOf(reading);
  return value >= limits.lowest && value <= limits.highest ? value : kMissing;  // NaN fails both
}
inline float Direction(std::uint32_t index) { return index < 16 ? static_cast<float>(index) * 22.5f : kMissing; }
}  // namespace detail

template <HistoryFormat kFormat>
Readings DecodeReadings(std::span<const std::byte> record) {
  using detail::Checked;
  Readings r;
  r.values.fill(kMissing);
  if constexpr (kFormat == HistoryFormat::Records36) {
    r.flag = LoadU32(record, 0);
    r[Reading::PressureAbsolute] = Checked(Reading::PressureAbsolute, LoadF32(record, 8));
    const std::uint32_t windBits = LoadU32(record, 12);
    if (windBits != kNoWindBits) {
      r[Reading::WindSpeed] = Checked(Reading::WindSpeed, std::bit_cast<float>(windBits));
      r[Reading::WindDirection] = detail::Direction(LoadU32(record, 16) & 0xFF);
    }
    r[Reading::RainTotal] = Checked(Reading::RainTotal, LoadF32(record, 20));
    r[Reading::TemperatureIn] = Checked(Reading::TemperatureIn, LoadF32(record, 24));
    const float outdoor = LoadF32(record, 28);
    if (outdoor != kNoTemperatureOut) r[Reading::TemperatureOut] = Checked(Reading::TemperatureOut, outdoor);
    // Humidity is a u16 of which the low byte (the first, little-endian) is used.
    const auto humidity = [&](std::size_t offset, Reading which) {
      const auto value = static_cast<float>(std::to_integer<std::uint8_t>(record[offset]));
      return value == kNoHumidity ? kMissing : Checked(which, value);
    };
    r[Reading::HumidityIn] = humidity(32, Reading::HumidityIn);
    r[Reading::HumidityOut] = humidity(34, Reading::HumidityOut);
  } else {
    r[Reading::PressureAbsolute] = Checked(Reading::PressureAbsolute, LoadF32(record, 8));
    r[Reading::PressureRelative] = Checked(Reading::PressureRelative, LoadF32(record, 12));
    r[Reading::WindSpeed] = Checked(Reading::WindSpeed, LoadF32(record, 16));
    r[Reading::WindDirection] = detail::Direction(LoadU32(record, 20));
    r[Reading::WindGust] = Checked(Reading::WindGust, LoadF32(record, 24));
    r[Reading::RainTotal] = Checked(Reading::RainTotal, LoadF32(record, 28));
    r[Reading::RainNew] = Checked(Reading::RainNew, LoadF32(record, 32));
    r[Reading::TemperatureIn] = Checked(Reading::TemperatureIn, LoadF32(record, 36));
    r[Reading::TemperatureOut] = Checked(Reading::TemperatureOut, LoadF32(record, 40));
    r[Reading::HumidityIn] = Checked(Reading::HumidityIn, LoadF32(record, 44));
    r[Reading::HumidityOut] = Checked(Reading::HumidityOut, LoadF32(record, 48));
  }
  return r;
}

// Whether a record holds no reading at all: every field it stores is a no-data value or out of any
// sensor's range. Such a record tells nothing but its time. Its length says its kind.
bool EveryReadingMissing(std::span<const std::byte> record);

}  // namespace orvandel
