#pragma once
// What the readings of a whole file come to, for the report: each reading's lowest and highest
// value with where and when, how many records lack it, and the readings no sensor gives.
// A fixed amount of memory, however long the file.

#include <array>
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
  std::array<ReadingSummary, kReadingCount> readings;
  ImplausibleReadings temperatureOutOfRange;  // indoor or outdoor outside -60..+70 °C
  ImplausibleReadings humidityAbove100;
  ImplausibleReadings windAbove75;  // speed or gust above 75 m/s
  ImplausibleReadings rainTotalFalling;
  ImplausibleReadings otherFlag;  // a flag other than 1 (Records36): readings perhaps in other units

  const ReadingSummary& operator[](Reading reading) const { return readings[static_cast<std::size_t>(reading)]; }

  // The records of one block, numbered from first + 1. Records56 without a usable time are left
  // to the caller (they have no time to tell).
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
      Add(kFormat, DecodeReadings<kFormat>(record), first, clock.Milliseconds<kFormat>(record));
    }
  }

  void Add(HistoryFormat format, const Readings& readings, std::int64_t record, std::int64_t milliseconds);

 private:
  float previousRain_ = kMissing;
};

}  // namespace orvandel
