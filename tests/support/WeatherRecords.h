#pragma once
// Records whose readings are set field by field, for the tests of decoding, export and info.

#include <bit>
#include <cstdint>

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

}  // namespace orvandel::testing
