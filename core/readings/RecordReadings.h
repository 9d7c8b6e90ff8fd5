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
// A value the station writes when a sensor drops out, or one outside what the sensor reports, is
// missing (NaN here), never a number: ReadingThresholds draws the lines.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "core/format/ByteOrder.h"
#include "core/format/HistoryFormat.h"
#include "core/readings/Reading.h"
#include "core/readings/ReadingThresholds.h"

namespace orvandel {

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

// The 36-byte records' no-data value for the wind; the temperatures' band and the ranges a sensor
// reports are in ReadingThresholds.
inline constexpr std::uint32_t kNoWindBits = 0x424C0000;  // 51.0 m/s: bytes 00 00 4C 42

// The compass point of a direction in degrees ("N", "NNE", ...), empty when missing.
std::string_view CompassPoint(float degrees);

namespace detail {
inline float Checked(Reading reading, float value) { return IsReported(reading, value) ? value : kMissing; }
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
  } else if constexpr (kReading == Reading::TemperatureIn || kReading == Reading::TemperatureOut) {
    return Checked(kReading, LoadF32(record, kReading == Reading::TemperatureIn ? 24 : 28));
  } else {
    // Humidity is a u16 of which the low byte (the first, little-endian) is used.
    constexpr std::size_t kOffset = kReading == Reading::HumidityIn ? 32 : 34;
    return Checked(kReading, static_cast<float>(std::to_integer<std::uint8_t>(record[kOffset])));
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
