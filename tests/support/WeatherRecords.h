#pragma once
// Records whose readings are set field by field, for the tests of decoding, export and info.

#include <bit>
#include <cstdint>
#include <limits>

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

}  // namespace orvandel::testing
