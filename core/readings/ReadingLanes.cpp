#include "core/readings/ReadingLanes.h"

namespace orvandel {
namespace {

// Records are folded a batch at a time with plain minimums and maximums; where a batch's lowest or
// highest beats the one so far, the batch is looked at again (its values are kept) for the first
// record holding it. Once the extremes settle that is rare, except for a rising rain total.
constexpr std::size_t kBatch = 32;

// Whether any lane of a mask is set.
[[gnu::always_inline]] inline bool Any(const IntLanes& mask) {
  std::uint64_t words[4];
  std::memcpy(words, &mask, sizeof words);
  return (words[0] | words[1] | words[2] | words[3]) != 0;
}

// The first record of a batch holding each lane's `extreme` onto `at`, where `moved`: looked for
// from the batch's end, so that the earliest equal value is the one left. The count is kCount,
// or `count` where kCount is 0.
template <std::size_t kCount>
[[gnu::always_inline]] inline void FindFirst(const FloatLanes* values, std::size_t count, const FloatLanes& extreme,
                                             const IntLanes& moved, const IntLanes& first, IntLanes& at) {
  IntLanes found{}, index = IntLanes{} + static_cast<std::int32_t>(kCount != 0 ? kCount : count);
  const auto look = [&](std::size_t record) {
    index -= 1;
    found = values[record] == extreme ? index : found;
  };
  if constexpr (kCount != 0) {
#pragma GCC unroll 32
    for (std::size_t back = 1; back <= kCount; ++back) look(kCount - back);
  } else {
    for (std::size_t back = 1; back <= count; ++back) look(count - back);
  }
  at = moved ? first + found : at;
}

// Up to kBatch records' values in one layout's lanes, and their lowest, highest and reported count.
template <const LaneLayout& kLayout>
struct LaneBatch {
  FloatLanes values[kBatch];
  FloatLanes low, high;
  IntLanes reported;

  [[gnu::always_inline]] void Start() {
    low = FloatLanes{} + lanes::kInf;
    high = FloatLanes{} - lanes::kInf;
    reported = IntLanes{};
  }

  // Only a value beyond the extreme moves it (NaN never does): a later equal one leaves the first.
  [[gnu::always_inline]] void Add(const std::byte* record, std::size_t index) {
    FloatLanes& value = values[index];
    LaneFold::Values<kLayout>(record, value, reported);
    low = value < low ? value : low;
    high = value > high ? value : high;
  }

  // The batch's extremes onto the fold's. A lane moves only where the batch beats the extreme so
  // far; the first record of the batch equal to the batch's extreme is then the one that holds it
  // (an earlier equal value would have been the batch's extreme, signed zeros included).
  template <std::size_t kCount>
  [[gnu::always_inline]] void EndInto(LaneFold& fold, std::size_t count) const {
    fold.reported += reported;
    fold.implausible |= (low < kLayout.coldest) | (high > kLayout.hottest);
    const IntLanes lower = low < fold.low, higher = high > fold.high;
    if (Any(lower)) [[unlikely]] {
      FindFirst<kCount>(values, count, low, lower, fold.at, fold.lowAt);
      fold.low = lower ? low : fold.low;
    }
    if (Any(higher)) [[unlikely]] {
      FindFirst<kCount>(values, count, high, higher, fold.at, fold.highAt);
      fold.high = higher ? high : fold.high;
    }
    fold.at += static_cast<std::int32_t>(count);
  }
};

// A batch of records of one kind: kCount of them, or `count` where kCount is 0 (the block's last).
template <std::size_t kCount, typename AddRecord>
[[gnu::always_inline]] inline void AddBatch(std::size_t count, const AddRecord& add) {
  if constexpr (kCount != 0) {
#pragma GCC unroll 8
    for (std::size_t index = 0; index < kCount; ++index) add(index);
  } else {
    for (std::size_t index = 0; index < count; ++index) add(index);
  }
}

// Every batch of a block's records: full ones with their count known, then the rest.
template <std::size_t kLength, typename FoldBatch>
[[gnu::always_inline]] inline void ForEachBatch(std::span<const std::byte> block, const FoldBatch& fold) {
  const std::size_t records = block.size() / kLength;
  std::size_t start = 0;
  for (; start + kBatch <= records; start += kBatch)
    fold.template operator()<kBatch>(block.data() + start * kLength, kBatch);
  if (start < records) fold.template operator()<0>(block.data() + start * kLength, records - start);
}

[[gnu::always_inline]] inline void Fold36(std::span<const std::byte> block, LaneFold& into, std::uint32_t& otherFlag) {
  LaneFold fold = into;
  LaneBatch<lanes::k36> batch;
  // Every flag is 1 when they and'ed and or'ed are both 1.
  std::uint32_t every = 1, any = 1;
  ForEachBatch<kRecords36Length>(block, [&]<std::size_t kCount>(const std::byte* records, std::size_t count) {
    batch.Start();
    AddBatch<kCount>(count, [&](std::size_t index) {
      const std::byte* record = records + index * kRecords36Length;
      batch.Add(record, index);
      std::uint32_t flag;
      std::memcpy(&flag, record, sizeof flag);
      every &= flag;
      any |= flag;
    });
    batch.template EndInto<kCount>(fold, count);
  });
  otherFlag |= (every ^ 1u) | (any ^ 1u);
  into = fold;
}

[[gnu::always_inline]] inline void Fold56(std::span<const std::byte> block, LaneFold& intoFirst, LaneFold& intoSecond) {
  LaneFold first = intoFirst, second = intoSecond;
  LaneBatch<lanes::k56a> a;
  LaneBatch<lanes::k56b> b;
  ForEachBatch<kRecords56Length>(block, [&]<std::size_t kCount>(const std::byte* records, std::size_t count) {
    a.Start();
    b.Start();
    AddBatch<kCount>(count, [&](std::size_t index) {
      const std::byte* record = records + index * kRecords56Length;
      a.Add(record, index);
      b.Add(record, index);
    });
    a.template EndInto<kCount>(first, count);
    b.template EndInto<kCount>(second, count);
  });
  intoFirst = first;
  intoSecond = second;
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
