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
#include <utility>

#include "core/format/ByteOrder.h"
#include "core/format/HistoryFormat.h"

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
// report, exported as it is. Inline: the report asks it of every record.
constexpr bool IsImplausible(Reading reading, float value) {
  switch (reading) {
    case Reading::TemperatureIn:
    case Reading::TemperatureOut:
      return value < -60.0f || value > 70.0f;
    case Reading::HumidityIn:
    case Reading::HumidityOut:
      return value > 100.0f;
    case Reading::WindSpeed:
    case Reading::WindGust:
      return value > 75.0f;
    default:
      return false;
  }
}

// The compass point of a direction in degrees ("N", "NNE", ...), empty when missing.
std::string_view CompassPoint(float degrees);

namespace detail {
inline float Checked(Reading reading, float value) {
  const ReadingLimits limits = LimitsOf(reading);
  return value >= limits.lowest && value <= limits.highest ? value : kMissing;  // NaN fails both
}
inline float Direction(std::uint32_t index) { return index < 16 ? static_cast<float>(index) * 22.5f : kMissing; }

// Where a Records56 reading lies: each is a float but the direction, an index.
constexpr std::size_t Offset56(Reading reading) {
  constexpr std::array<std::size_t, kReadingCount> kOffsets = {8, 12, 16, 24, 20, 28, 32, 36, 40, 44, 48};
  return kOffsets[static_cast<std::size_t>(reading)];
}
}  // namespace detail

// One reading of one record, NaN where missing. Written once per kind and reading, so that a loop
// over one reading of many records compiles to a few loads and comparisons without a branch.
template <HistoryFormat kFormat, Reading kReading>
inline float DecodeReading(std::span<const std::byte> record) {
  using detail::Checked;
  if constexpr (!StoresReading(kFormat, kReading)) {
    return kMissing;
  } else if constexpr (kFormat == HistoryFormat::Records56) {
    if constexpr (kReading == Reading::WindDirection) return detail::Direction(LoadU32(record, detail::Offset56(kReading)));
    else return Checked(kReading, LoadF32(record, detail::Offset56(kReading)));
  } else if constexpr (kReading == Reading::PressureAbsolute) {
    return Checked(kReading, LoadF32(record, 8));
  } else if constexpr (kReading == Reading::WindSpeed || kReading == Reading::WindDirection) {
    // The wind's no-data value stands for both its speed and its direction.
    const std::uint32_t windBits = LoadU32(record, 12);
    if (windBits == kNoWindBits) return kMissing;
    if constexpr (kReading == Reading::WindSpeed) return Checked(kReading, std::bit_cast<float>(windBits));
    else return detail::Direction(LoadU32(record, 16) & 0xFF);
  } else if constexpr (kReading == Reading::RainTotal) {
    return Checked(kReading, LoadF32(record, 20));
  } else if constexpr (kReading == Reading::TemperatureIn) {
    return Checked(kReading, LoadF32(record, 24));
  } else if constexpr (kReading == Reading::TemperatureOut) {
    const float outdoor = LoadF32(record, 28);
    return outdoor == kNoTemperatureOut ? kMissing : Checked(kReading, outdoor);
  } else {
    // Humidity is a u16 of which the low byte (the first, little-endian) is used.
    constexpr std::size_t kOffset = kReading == Reading::HumidityIn ? 32 : 34;
    const auto value = static_cast<float>(std::to_integer<std::uint8_t>(record[kOffset]));
    return value == kNoHumidity ? kMissing : Checked(kReading, value);
  }
}

// Calls visit.template operator()<kReading>() for every reading a kind stores, in Reading's order.
template <HistoryFormat kFormat, typename Visit>
inline void ForEachStoredReading(Visit&& visit) {
  [&]<std::size_t... kIndex>(std::index_sequence<kIndex...>) {
    ((StoresReading(kFormat, static_cast<Reading>(kIndex))
          ? visit.template operator()<static_cast<Reading>(kIndex)>()
          : void()),
     ...);
  }(std::make_index_sequence<kReadingCount>{});
}

template <HistoryFormat kFormat>
Readings DecodeReadings(std::span<const std::byte> record) {
  Readings r;
  if constexpr (kFormat == HistoryFormat::Records36) r.flag = LoadU32(record, 0);
  [&]<std::size_t... kIndex>(std::index_sequence<kIndex...>) {
    ((r.values[kIndex] = DecodeReading<kFormat, static_cast<Reading>(kIndex)>(record)), ...);
  }(std::make_index_sequence<kReadingCount>{});
  return r;
}

// Whether a record holds no reading at all: every field it stores is a no-data value or out of any
// sensor's range. Such a record tells nothing but its time. Its length says its kind.
bool EveryReadingMissing(std::span<const std::byte> record);

}  // namespace orvandel
