#pragma once
// What the readings of a whole file come to, for the report: each reading's lowest and highest
// value with where and when, how many records lack it, and the readings no weather gives.
// A fixed amount of memory, however long the file.

#include <array>
#include <limits>
#include <cstdint>
#include <optional>

#include "core/time/DateTimeMilliseconds.h"
#include "core/format/RecordClock.h"
#include "core/readings/ReadingLanes.h"
#include "core/readings/RecordReadings.h"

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
  // Those of records after these: the first stays the first.
  void Include(const ImplausibleReadings& later) {
    if (count == 0) first = later.first;
    count += later.count;
  }
};

struct ReadingStatistics {
  ImplausibleReadings temperatureOutOfRange;  // indoor or outdoor: ImplausibleTemperatureText()
  ImplausibleReadings windAbove75;            // speed or gust: ImplausibleWindText()
  ImplausibleReadings otherFlag;  // a flag other than 1 (Records36): readings perhaps in other units

  ReadingSummary operator[](Reading reading) const;

  // The records of one block, numbered from first + 1. Records56 without a usable time have no
  // time to tell, and are left out.
  //
  // A block is folded in lanes, one a reading (ReadingLanes), without a branch a record: the
  // lowest and highest of each reading with the first record holding it, the missing, and
  // whether any reading is implausible. (The rain total's faults are the rain ledger's.) Only a
  // block that holds something implausible to note is looked at again, record by record. A block
  // with a record lacking a usable time (rare: a damaged file) takes the record-by-record road
  // throughout.
  template <HistoryFormat kFormat>
  void AddBlock(std::span<const std::byte> block, std::int64_t first, const RecordClock& clock) {
    bool unusual = false;
    if constexpr (kFormat == HistoryFormat::Records56) {
      if (!EveryTimeUsable(block)) [[unlikely]] {
        AddRecords<kFormat>(block, first, clock);
        return;
      }
      unusual = FoldLanes<kFormat>(block, first, clock);
    } else {
      unusual = FoldLanes<kFormat>(block, first, clock);
    }
    if (unusual) [[unlikely]]
      NoteUnusualRecords<kFormat>(block, first, clock);
  }

  // The readings of records after these, read on their own: what all of them come to, each
  // extreme still the first record holding it.
  void Include(const ReadingStatistics& later) {
    for (std::size_t reading = 0; reading < kReadingCount; ++reading) {
      Extremes& mine = extremes_[reading];
      const Extremes& theirs = later.extremes_[reading];
      mine.missing += theirs.missing;
      if (theirs.low < mine.low) {
        mine.low = theirs.low;
        mine.lowRecord = theirs.lowRecord;
        mine.lowMilliseconds = theirs.lowMilliseconds;
      }
      if (theirs.high > mine.high) {
        mine.high = theirs.high;
        mine.highRecord = theirs.highRecord;
        mine.highMilliseconds = theirs.highMilliseconds;
      }
    }
    temperatureOutOfRange.Include(later.temperatureOutOfRange);
    windAbove75.Include(later.windAbove75);
    otherFlag.Include(later.otherFlag);
  }

 private:
  // Lowest and highest so far: plain floats, so that the loop over every record stays short.
  struct Extremes {
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    std::int64_t lowRecord = 0, lowMilliseconds = 0, highRecord = 0, highMilliseconds = 0;
    std::int64_t missing = 0;
  };

  template <HistoryFormat kFormat>
  static std::span<const std::byte> RecordAt(std::span<const std::byte> block, std::size_t index) {
    return block.subspan(index * kRecordLength<kFormat>, kRecordLength<kFormat>);
  }

  static bool EveryTimeUsable(std::span<const std::byte> block) {
    bool usable = true;
    for (std::size_t offset = 0; offset < block.size(); offset += kRecords56Length)
      usable &= IsUsableDateTime(LoadF64(block, offset + kDateTimeOffset));
    return usable;
  }
  // The lanes of a layout, starting from the extremes so far (a lane of no reading never moves).
  LaneFold StartLanes(const LaneLayout& layout) const {
    LaneFold fold(FloatLanes{} + lanes::kInf, FloatLanes{} - lanes::kInf);
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      if (layout.reading[lane] < 0) continue;
      const Extremes& e = extremes_[static_cast<std::size_t>(layout.reading[lane])];
      fold.low[lane] = e.low;
      fold.high[lane] = e.high;
    }
    return fold;
  }

  // Every record of a block in the lanes of each layout at once. True when a value is implausible
  // or (Records36) a flag is not 1, for the caller to look closer.
  template <HistoryFormat kFormat>
  bool FoldLanes(std::span<const std::byte> block, std::int64_t first, const RecordClock& clock) {
    const auto records = static_cast<std::int64_t>(block.size() / kRecordLength<kFormat>);
    if constexpr (kFormat == HistoryFormat::Records36) {
      LaneFold fold = StartLanes(lanes::k36);
      std::uint32_t otherFlag = 0;
      FoldLaneRecords36(block, fold, otherFlag);
      return EndLanes<kFormat>(fold, lanes::k36, block, first, records, clock) | (otherFlag != 0);
    } else {
      LaneFold a = StartLanes(lanes::k56a), b = StartLanes(lanes::k56b);
      FoldLaneRecords56(block, a, b);
      return EndLanes<kFormat>(a, lanes::k56a, block, first, records, clock) |
             EndLanes<kFormat>(b, lanes::k56b, block, first, records, clock);
    }
  }

  // A layout's lanes after a block: each reading's missing count, and its extremes where the block
  // beats them. True when a value is implausible.
  template <HistoryFormat kFormat>
  bool EndLanes(const LaneFold& fold, const LaneLayout& layout, std::span<const std::byte> block, std::int64_t first,
                std::int64_t records, const RecordClock& clock) {
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      if (layout.reading[lane] < 0) continue;
      const auto reading = static_cast<std::size_t>(layout.reading[lane]);
      Extremes& e = extremes_[reading];
      e.missing += records + fold.reported[lane];
      const auto note = [&](float value, std::int32_t index, float& extreme, std::int64_t& record,
                            std::int64_t& milliseconds) {
        extreme = value;
        record = first + 1 + index;
        milliseconds = clock.Milliseconds<kFormat>(RecordAt<kFormat>(block, static_cast<std::size_t>(index)));
      };
      if (fold.low[lane] < e.low) [[unlikely]]
        note(fold.low[lane], fold.lowAt[lane], e.low, e.lowRecord, e.lowMilliseconds);
      if (fold.high[lane] > e.high) [[unlikely]]
        note(fold.high[lane], fold.highAt[lane], e.high, e.highRecord, e.highMilliseconds);
    }
    return fold.AnyImplausible();
  }

  template <HistoryFormat kFormat>
  void NoteUnusualRecords(std::span<const std::byte> block, std::int64_t first, const RecordClock& clock) {
    for (std::size_t index = 0; index < block.size() / kRecordLength<kFormat>; ++index) {
      const std::span<const std::byte> at = RecordAt<kFormat>(block, index);
      const Readings readings = DecodeReadings<kFormat>(at);
      if (IsUnusual(readings))
        NoteUnusual(readings, first + 1 + static_cast<std::int64_t>(index), clock.Milliseconds<kFormat>(at));
    }
  }

  // The record-by-record road, for blocks holding a record without a usable time.
  template <HistoryFormat kFormat>
  void AddRecords(std::span<const std::byte> block, std::int64_t first, const RecordClock& clock) {
    constexpr std::size_t kLength = kRecordLength<kFormat>;
    for (std::size_t offset = 0; offset < block.size(); offset += kLength) {
      const Record record(block.data() + offset, kLength);
      ++first;
      if constexpr (kFormat == HistoryFormat::Records56) {
        if (!HasUsableTime(record)) continue;
      }
      const Readings readings = DecodeReadings<kFormat>(record);
      const auto milliseconds = [&] { return clock.Milliseconds<kFormat>(record); };
      for (std::size_t i = 0; i < kReadingCount; ++i) {
        if (StoresReading(kFormat, static_cast<Reading>(i))) Fold(i, readings.values[i], first, milliseconds);
      }
      if (IsUnusual(readings)) NoteUnusual(readings, first, milliseconds());
    }
  }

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
    return r.flag != 1 || IsImplausible(Reading::TemperatureIn, r[Reading::TemperatureIn]) ||
           IsImplausible(Reading::TemperatureOut, r[Reading::TemperatureOut]) ||
           IsImplausible(Reading::WindSpeed, r[Reading::WindSpeed]) ||
           IsImplausible(Reading::WindGust, r[Reading::WindGust]);
  }
  void NoteUnusual(const Readings& readings, std::int64_t record, std::int64_t milliseconds);

  std::array<Extremes, kReadingCount> extremes_{};
};

}  // namespace orvandel
