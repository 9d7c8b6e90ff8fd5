#include "core/readings/ReadingLanes.h"

namespace orvandel {
namespace {

template <std::size_t kLength, const LaneLayout& kLayout>
[[gnu::always_inline]] inline void FoldOne(const std::byte* record, LaneFold& fold) {
  FloatLanes values;
  LaneFold::Values<kLayout>(record, values);
  fold.Add<kLayout>(values);
}

[[gnu::always_inline]] inline void Fold36(std::span<const std::byte> block, LaneFold& fold, std::uint32_t& otherFlag) {
  std::uint32_t other = 0;
  for (std::size_t offset = 0; offset < block.size(); offset += kRecords36Length) {
    FoldOne<kRecords36Length, lanes::k36>(block.data() + offset, fold);
    other |= LoadU32(block, offset) ^ 1u;
  }
  otherFlag |= other;
}

[[gnu::always_inline]] inline void Fold56(std::span<const std::byte> block, LaneFold& first, LaneFold& second) {
  for (std::size_t offset = 0; offset < block.size(); offset += kRecords56Length) {
    FoldOne<kRecords56Length, lanes::k56a>(block.data() + offset, first);
    FoldOne<kRecords56Length, lanes::k56b>(block.data() + offset, second);
  }
}

void Fold36Portable(std::span<const std::byte> block, LaneFold& fold, std::uint32_t& otherFlag) {
  Fold36(block, fold, otherFlag);
}
void Fold56Portable(std::span<const std::byte> block, LaneFold& first, LaneFold& second) {
  Fold56(block, first, second);
}

// Windows keeps its stack 16-byte aligned, which GCC does not make up for where 32-byte vectors
// spill: there the portable code runs on every machine.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define ORVANDEL_WIDE_LANES 1
[[gnu::target("avx2")]] void Fold36Wide(std::span<const std::byte> block, LaneFold& fold, std::uint32_t& otherFlag) {
  Fold36(block, fold, otherFlag);
}
[[gnu::target("avx2")]] void Fold56Wide(std::span<const std::byte> block, LaneFold& first, LaneFold& second) {
  Fold56(block, first, second);
}
#endif

}  // namespace

LaneCode MachineLaneCode() {
#ifdef ORVANDEL_WIDE_LANES
  static const LaneCode code = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? LaneCode::Wide : LaneCode::Portable;
  }();
  return code;
#else
  return LaneCode::Portable;
#endif
}

void FoldLaneRecords36(std::span<const std::byte> block, LaneFold& fold, std::uint32_t& otherFlag,
                       [[maybe_unused]] LaneCode code) {
#ifdef ORVANDEL_WIDE_LANES
  if (code == LaneCode::Wide) return Fold36Wide(block, fold, otherFlag);
#endif
  Fold36Portable(block, fold, otherFlag);
}

void FoldLaneRecords56(std::span<const std::byte> block, LaneFold& first, LaneFold& second,
                       [[maybe_unused]] LaneCode code) {
#ifdef ORVANDEL_WIDE_LANES
  if (code == LaneCode::Wide) return Fold56Wide(block, first, second);
#endif
  Fold56Portable(block, first, second);
}

}  // namespace orvandel
