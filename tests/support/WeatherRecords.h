#pragma once
// Records whose readings are set field by field, for the tests of decoding, export and info.

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "support/HistoryFixtures.h"

namespace orvandel::testing {

inline void PutU32(Bytes& record, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) record[offset + i] = std::byte(value >> (8 * i));
}
inline void PutF32(Bytes& record, std::size_t offset, float value) {
  PutU32(record, offset, std::bit_cast<std::uint32_t>(value));
}

// A 36-byte record of plain readings (1001.2 hPa, 4.1 m/s from the east, 21 °C inside, 40 % and
// 80 %), with the rain total, outdoor temperature and flag given.
inline Bytes Weather36(std::uint32_t stamp, float rain = 10.5f, float outdoor = 12.3f, std::uint32_t flag = 1) {
  Bytes record(36);
  PutU32(record, 0, flag);
  PutU32(record, 4, stamp);
  PutF32(record, 8, 1001.2f);
  PutF32(record, 12, 4.1f);
  PutU32(record, 16, 4);
  PutF32(record, 20, rain);
  PutF32(record, 24, 21.0f);
  PutF32(record, 28, outdoor);
  record[32] = std::byte{40};
  record[34] = std::byte{80};
  return record;
}

// The record with its time and other bytes, and every reading a no-data value: the station's own
// where it has one (36-byte wind 51.0, outdoor 81.1 °C, humidity 110), NaN elsewhere.
inline Bytes WithoutReadings(Bytes record) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  if (record.size() == 36) {
    for (const std::size_t offset : {8, 20, 24}) PutF32(record, offset, nan);
    PutU32(record, 12, 0x424C0000);
    PutF32(record, 28, 81.1f);
    record[32] = record[34] = std::byte{110};
  } else {
    for (std::size_t offset = 8; offset < 52; offset += 4) PutF32(record, offset, nan);
    PutU32(record, 20, 16);  // no compass point
  }
  return record;
}

// A file's worth of rain faults and an interval change, 36-byte records from 2024-03-01 00:00 UTC:
// hourly to 03:00, then every 5 minutes; the total glitches to 0.0 at 03:10, jumps from 32.8 to
// 141.6 mm at 03:25 (two consoles' files joined), and is reset to 0.4 at 03:35.
inline std::vector<Bytes> RainStory36() {
  struct Step {
    int hour, minute;
    float total;
  };
  const Step steps[] = {{0, 0, 30.0f},  {1, 0, 30.0f},  {2, 0, 31.0f},   {3, 0, 31.0f},
                        {3, 5, 31.5f},  {3, 10, 0.0f},  {3, 15, 31.5f},  {3, 20, 32.8f},
                        {3, 25, 141.6f}, {3, 30, 141.8f}, {3, 35, 0.4f}, {3, 40, 0.6f}};
  std::vector<Bytes> records;
  for (const Step& step : steps) records.push_back(Weather36(Stamp(2024, 3, 1, step.hour, step.minute), step.total));
  return records;
}

}  // namespace orvandel::testing
