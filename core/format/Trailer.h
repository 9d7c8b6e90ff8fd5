#pragma once
// The 28-byte trailer of a Records36 output: the source's first 16 bytes as they were, then
// the output's record count and its smallest and largest stamp.

#include <array>
#include <cstdint>
#include <span>

#include "core/format/ByteOrder.h"
#include "core/format/HistoryFormat.h"

namespace orvandel {

// Smallest and largest stamp seen, 0 meaning none yet (the format has no other marker).
struct StampRange {
  std::uint32_t first = 0;
  std::uint32_t last = 0;

  void Fold(std::uint32_t stamp) {
    if (first == 0 || stamp < first) first = stamp;
    if (stamp > last) last = stamp;
  }
};

// The record count field is 32 bits wide; larger counts keep their low 32 bits.
inline std::array<std::byte, kTrailerLength> MakeTrailer(std::span<const std::byte> sourceTrailer,
                                                         std::int64_t recordCount, StampRange stamps) {
  std::array<std::byte, kTrailerLength> trailer{};
  std::copy_n(sourceTrailer.begin(), kTrailerCountOffset, trailer.begin());
  StoreU32(trailer, kTrailerCountOffset, static_cast<std::uint32_t>(recordCount));
  StoreU32(trailer, kTrailerFirstOffset, stamps.first);
  StoreU32(trailer, kTrailerLastOffset, stamps.last);
  return trailer;
}

}  // namespace orvandel
