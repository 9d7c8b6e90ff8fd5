#pragma once
// What the readings of a whole file come to, for the report: each reading's lowest and highest
// value with where and when, how many records lack it, and the readings no sensor gives.
// A fixed amount of memory, however long the file.

#include <array>
#include <limits>
#include <cstdint>
#include <optional>

#include "DateTimeMilliseconds.h"
#include "RecordClock.h"
#include "RecordReadings.h"

namespace orvandel {

// A value and the record it was read in: its number (from 1) and local time in milliseconds.
struct ReadingAt {
  float value = 0.0f;
  std::int64_t record = 0;
  std::int64_t milliseconds = 0;
};

struct ReadingSummary {
  std::optional<ReadingAt> lowest;  // the first record of the lowest value
  std::optional<ReadingAt> highest;
  std::int64_t missing = 0;
};

// Records with a reading no sensor gives: how many, and the first (its value is the reading).
struct ImplausibleReadings {
  std::int64_t count = 0;
  std::optional<ReadingAt> first;
  void Note(const ReadingAt& at) {
    if (count++ == 0) first = at;
  }
};

struct ReadingStatistics {
  ImplausibleReadings temperatureOutOfRange;  // indoor or outdoor outside -60..+70 °C
  ImplausibleReadings humidityAbove100;
  ImplausibleReadings windAbove75;  // speed or gust above 75 m/s
  ImplausibleReadings rainTotalFalling;
  ImplausibleReadings otherFlag;  // a flag other than 1 (Records36): readings perhaps in other units

  ReadingSummary operator[](Reading reading) const;

  // The records of one block, numbered from first + 1. Records56 without a usable time have no
  // time to tell, and are left out.
  template <HistoryFormat kFormat>
  void AddBlock(std::span<const std::byte> block, std::int64_t first, const RecordClock& clock) {
    constexpr std::size_t kLength = kRecordLength<kFormat>;
    for (std::size_t offset = 0; offset < block.size(); offset += kLength) {
      const Record record(block.data() + offset, kLength);
      ++first;
      if constexpr (kFormat == HistoryFormat::Records56) {
        if (!HasUsableTime(record)) [[unlikely]]
          continue;
      }
      const Readings readings = DecodeReadings<kFormat>(record);
      // The time is worked out only for a record that sets an extreme or stands out.
      const auto milliseconds = [&] { return clock.Milliseconds<kFormat>(record); };
      for (std::size_t i = 0; i < kReadingCount; ++i) {
        if (StoresReading(kFormat, static_cast<Reading>(i))) Fold(i, readings.values[i], first, milliseconds);
      }
      const float rain = readings[Reading::RainTotal];
      if (rain < previousRain_) [[unlikely]]
        rainTotalFalling.Note({rain, first, milliseconds()});
      if (!IsMissing(rain)) previousRain_ = rain;
      if (IsUnusual(readings)) [[unlikely]]
        NoteUnusual(readings, first, milliseconds());
    }
  }

 private:
  // Lowest and highest so far: plain floats, so that the loop over every record stays short.
  struct Extremes {
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    std::int64_t lowRecord = 0, lowMilliseconds = 0, highRecord = 0, highMilliseconds = 0;
    std::int64_t missing = 0;
  };

  template <typename Milliseconds>
  void Fold(std::size_t index, float value, std::int64_t record, const Milliseconds& milliseconds) {
    Extremes& e = extremes_[index];
    if (IsMissing(value)) {
      ++e.missing;
      return;
    }
    if (value < e.low) [[unlikely]] {
      e.low = value;
      e.lowRecord = record;
      e.lowMilliseconds = milliseconds();
    }
    if (value > e.high) [[unlikely]] {
      e.high = value;
      e.highRecord = record;
      e.highMilliseconds = milliseconds();
    }
  }

  // Whether a record needs a closer look: a reading outside the plausible ranges or another flag.
  // One test of a few comparisons for the usual record.
  bool IsUnusual(const Readings& r) const {
    return r.flag != 1 || r[Reading::TemperatureIn] < -60.0f ||
           r[Reading::TemperatureIn] > 70.0f || r[Reading::TemperatureOut] < -60.0f ||
           r[Reading::TemperatureOut] > 70.0f || r[Reading::HumidityIn] > 100.0f ||
           r[Reading::HumidityOut] > 100.0f || r[Reading::WindSpeed] > 75.0f || r[Reading::WindGust] > 75.0f;
  }
  void NoteUnusual(const Readings& readings, std::int64_t record, std::int64_t milliseconds);

  std::array<Extremes, kReadingCount> extremes_{};
  float previousRain_ = kMissing;
};

}  // namespace orvandel
