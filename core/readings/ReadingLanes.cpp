#include "core/readings/ReadingLanes.h"

#include <utility>

namespace orvandel {
namespace {

// The lanes are folded kWidth at a time: all eight where the code has 256-bit vectors, else in two
// halves of four, which SSE2 has (a vector wider than the machine's has its comparisons made lane
// by lane, each a branch). Both are the same exact operations, so they give the same bits.
template <std::size_t kWidth>
struct Vectors;
template <>
struct Vectors<8> {
  using F = FloatLanes;
  using I = IntLanes;
};
template <>
struct Vectors<4> {
  using F = float __attribute__((vector_size(16)));
  using I = std::int32_t __attribute__((vector_size(16)));
};

// Part kPart of an eight-lane vector, as wide as `part`.
template <std::size_t kPart, typename Part, typename Whole>
[[gnu::always_inline]] inline void Take(const Whole& whole, Part& part) {
  static_assert(sizeof whole % sizeof part == 0 && kPart < sizeof whole / sizeof part);
  std::memcpy(&part, reinterpret_cast<const std::byte*>(&whole) + kPart * sizeof part, sizeof part);
}
template <std::size_t kPart, typename Part, typename Whole>
[[gnu::always_inline]] inline void Put(const Part& part, Whole& whole) {
  std::memcpy(reinterpret_cast<std::byte*>(&whole) + kPart * sizeof part, &part, sizeof part);
}

// Whether any lane of a mask is set.
template <typename I>
[[gnu::always_inline]] inline bool Any(const I& mask) {
  std::uint64_t words[sizeof mask / 8];
  std::memcpy(words, &mask, sizeof words);
  std::uint64_t any = 0;
  for (const std::uint64_t word : words) any |= word;
  return any != 0;
}

// One part of a layout: its lanes' constants, and the values of a record in them, NaN where
// missing (one is taken from `reported` for each value reported). Each lane decodes exactly as
// DecodeReading does (RecordReadings.h).
template <const LaneLayout& kLayout, std::size_t kWidth, std::size_t kPart>
struct LanePart {
  using F = typename Vectors<kWidth>::F;
  using I = typename Vectors<kWidth>::I;
  static constexpr std::size_t kFirstLane = kPart * kWidth;

  I mask;
  F scale, low, high, coldest, hottest, noWind;

  [[gnu::always_inline]] LanePart() {
    Take<kPart>(kLayout.mask, mask);
    Take<kPart>(kLayout.scale, scale);
    Take<kPart>(kLayout.low, low);
    Take<kPart>(kLayout.high, high);
    Take<kPart>(kLayout.coldest, coldest);
    Take<kPart>(kLayout.hottest, hottest);
    Take<kPart>(lanes::kNoWindLanes, noWind);
  }

  // The words of the part's lanes, and (Records36) the speed's word in the speed's lane and the
  // direction's. The stamp's lane takes the last word, for the indoor humidity in its low byte;
  // the last lane keeps it, for the outdoor humidity in its third.
  [[gnu::always_inline]] static void Words(const std::byte* record, I& words, I& speed) {
    static_assert(std::endian::native == std::endian::little, "the lanes read the records' byte order");
    const std::byte* at = record + kLayout.offset;
    if constexpr (!kLayout.records36) {
      std::memcpy(&words, at + kPart * sizeof words, sizeof words);
    } else if constexpr (kWidth == kLanes) {
      I raw;
      std::memcpy(&raw, at, sizeof raw);
      words = __builtin_shufflevector(raw, raw, 7, 1, 2, 3, 4, 5, 6, 7);
      speed = __builtin_shufflevector(raw, raw, 0, 0, 2, 2, 0, 0, 0, 0);
    } else {
      I first, second;
      std::memcpy(&first, at, sizeof first);
      std::memcpy(&second, at + sizeof first, sizeof second);
      if constexpr (kPart == 0) {
        words = __builtin_shufflevector(first, second, 7, 1, 2, 3);
        speed = __builtin_shufflevector(first, first, 0, 0, 2, 2);
      } else {
        words = second;
        speed = second;  // no wind lane here: a NaN lane of noWind keeps every lane
      }
    }
  }

  [[gnu::always_inline]] void Values(const std::byte* record, F& values, I& reported) const {
    I words, speed;
    Words(record, words, speed);
    words &= mask;
    I bits = words;
    if constexpr (lanes::AnyNumbers(kLayout)) {
      // The lanes of numbers from the converted vector, the rest as they are: a fixed blend.
      const I asNumber = __builtin_bit_cast(I, __builtin_convertvector(words, F) * scale);
      [&]<std::size_t... kLane>(std::index_sequence<kLane...>) {
        bits = __builtin_shufflevector(words, asNumber, (kLayout.numbers[kFirstLane + kLane] ? kLane + kWidth : kLane)...);
      }(std::make_index_sequence<kWidth>{});
    }
    const F value = __builtin_bit_cast(F, bits);
    I shown = (value >= low) & (value <= high);
    // The speed and the direction are kept unless the speed's word is the no-data speed.
    if constexpr (kLayout.records36) shown &= __builtin_bit_cast(F, speed) != noWind;
    reported += shown;
    // A value not reported becomes a NaN (which one does not matter: none is ever lowest, highest
    // or equal), picked in one blend.
    values = __builtin_bit_cast(F, shown ? bits : I{} + lanes::kQuietNaNBits);
  }
};

// Records are folded a batch at a time with plain minimums and maximums; where a batch's lowest or
// highest beats the one so far, the batch is looked at again (its values are kept) for the first
// record holding it. Once the extremes settle that is rare, except for a rising rain total. A
// batch of 64 spends fewer steps at its end a record than one of 32 (their values take 2 KiB a
// part of the vector, well inside the first cache).
constexpr std::size_t kBatch = 64;

// The first record of a batch holding each lane's `extreme` onto `at`, where `moved`: looked for
// from the batch's end, so that the earliest equal value is the one left. The count is kCount,
// or `count` where kCount is 0.
template <std::size_t kCount, typename F, typename I>
[[gnu::always_inline]] inline void FindFirst(const F* values, std::size_t count, const F& extreme, const I& moved,
                                             const I& first, I& at) {
  I found{}, index = I{} + static_cast<std::int32_t>(kCount != 0 ? kCount : count);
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

// One part of a layout's fold (LaneFold), and up to kBatch records' values in its lanes with
// their lowest, highest and reported count.
template <const LaneLayout& kLayout, std::size_t kWidth, std::size_t kPart>
struct PartFold {
  using F = typename Vectors<kWidth>::F;
  using I = typename Vectors<kWidth>::I;

  LanePart<kLayout, kWidth, kPart> lanes;
  F low, high;
  I lowAt, highAt, at, reported, implausible;
  F values[kBatch];
  F batchLow, batchHigh;
  I batchReported;

  [[gnu::always_inline]] explicit PartFold(const LaneFold& fold) {
    Take<kPart>(fold.low, low);
    Take<kPart>(fold.high, high);
    Take<kPart>(fold.lowAt, lowAt);
    Take<kPart>(fold.highAt, highAt);
    Take<kPart>(fold.at, at);
    Take<kPart>(fold.reported, reported);
    Take<kPart>(fold.implausible, implausible);
  }
  [[gnu::always_inline]] void PutInto(LaneFold& fold) const {
    Put<kPart>(low, fold.low);
    Put<kPart>(high, fold.high);
    Put<kPart>(lowAt, fold.lowAt);
    Put<kPart>(highAt, fold.highAt);
    Put<kPart>(at, fold.at);
    Put<kPart>(reported, fold.reported);
    Put<kPart>(implausible, fold.implausible);
  }

  [[gnu::always_inline]] void Start() {
    batchLow = F{} + lanes::kInf;
    batchHigh = F{} - lanes::kInf;
    batchReported = I{};
  }

  // Only a value beyond the extreme moves it (NaN never does): a later equal one leaves the first.
  [[gnu::always_inline]] void Add(const std::byte* record, std::size_t index) {
    F& value = values[index];
    lanes.Values(record, value, batchReported);
    batchLow = value < batchLow ? value : batchLow;
    batchHigh = value > batchHigh ? value : batchHigh;
  }

  // The batch's extremes onto the fold's. A lane moves only where the batch beats the extreme so
  // far; the first record of the batch equal to the batch's extreme is then the one that holds it
  // (an earlier equal value would have been the batch's extreme, signed zeros included).
  template <std::size_t kCount>
  [[gnu::always_inline]] void End(std::size_t count) {
    reported += batchReported;
    implausible |= (batchLow < lanes.coldest) | (batchHigh > lanes.hottest);
    const I lower = batchLow < low, higher = batchHigh > high;
    if (Any(lower)) [[unlikely]] {
      FindFirst<kCount>(values, count, batchLow, lower, at, lowAt);
      low = lower ? batchLow : low;
    }
    if (Any(higher)) [[unlikely]] {
      FindFirst<kCount>(values, count, batchHigh, higher, at, highAt);
      high = higher ? batchHigh : high;
    }
    at += static_cast<std::int32_t>(count);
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

// Every batch of a block's records through each part's fold, and each record to `alsoEach`: full
// batches with their count known, then the rest.
template <std::size_t kLength, typename AlsoEach, typename... Parts>
[[gnu::always_inline]] inline void FoldParts(std::span<const std::byte> block, const AlsoEach& alsoEach,
                                             Parts&... parts) {
  const auto batch = [&]<std::size_t kCount>(const std::byte* records, std::size_t count) {
    (parts.Start(), ...);
    AddBatch<kCount>(count, [&](std::size_t index) {
      const std::byte* record = records + index * kLength;
      (parts.Add(record, index), ...);
      alsoEach(record);
    });
    (parts.template End<kCount>(count), ...);
  };
  const std::size_t records = block.size() / kLength;
  std::size_t start = 0;
  for (; start + kBatch <= records; start += kBatch)
    batch.template operator()<kBatch>(block.data() + start * kLength, kBatch);
  if (start < records) batch.template operator()<0>(block.data() + start * kLength, records - start);
}

// A layout's fold in kWidth lanes at a time: its parts side by side, each record read once.
template <const LaneLayout& kLayout, std::size_t kWidth, std::size_t kLength, typename AlsoEach>
[[gnu::always_inline]] inline void FoldLayout(std::span<const std::byte> block, LaneFold& into,
                                              const AlsoEach& alsoEach) {
  if constexpr (kWidth == kLanes) {
    PartFold<kLayout, kWidth, 0> whole(into);
    FoldParts<kLength>(block, alsoEach, whole);
    whole.PutInto(into);
  } else {
    PartFold<kLayout, kWidth, 0> first(into);
    PartFold<kLayout, kWidth, 1> second(into);
    FoldParts<kLength>(block, alsoEach, first, second);
    first.PutInto(into);
    second.PutInto(into);
  }
}

template <std::size_t kWidth>
[[gnu::always_inline]] inline void Fold36(std::span<const std::byte> block, LaneFold& fold, std::uint32_t& otherFlag) {
  // Every flag is 1 when none differs from 1 in a bit. The flags are the first lane of a vector
  // loaded at each record's start: two vector steps a record, the load in the first.
  using I = typename Vectors<kWidth>::I;
  const I one = I{} + 1;
  I differ{};
  FoldLayout<lanes::k36, kWidth, kRecords36Length>(block, fold, [&](const std::byte* record) {
    I start;
    std::memcpy(&start, record, sizeof start);
    differ |= start ^ one;
  });
  otherFlag |= static_cast<std::uint32_t>(differ[0]);
}

template <std::size_t kWidth>
[[gnu::always_inline]] inline void Fold56(std::span<const std::byte> block, LaneFold& first, LaneFold& second) {
  const auto nothing = [](const std::byte*) {};
  if constexpr (kWidth == kLanes) {
    PartFold<lanes::k56a, kWidth, 0> a(first);
    PartFold<lanes::k56b, kWidth, 0> b(second);
    FoldParts<kRecords56Length>(block, nothing, a, b);
    a.PutInto(first);
    b.PutInto(second);
  } else {
    PartFold<lanes::k56a, kWidth, 0> a0(first);
    PartFold<lanes::k56a, kWidth, 1> a1(first);
    PartFold<lanes::k56b, kWidth, 0> b0(second);
    PartFold<lanes::k56b, kWidth, 1> b1(second);
    FoldParts<kRecords56Length>(block, nothing, a0, a1, b0, b1);
    a0.PutInto(first);
    a1.PutInto(first);
    b0.PutInto(second);
    b1.PutInto(second);
  }
}

void Fold36Portable(std::span<const std::byte> block, LaneFold& fold, std::uint32_t& otherFlag) {
  Fold36<4>(block, fold, otherFlag);
}
void Fold56Portable(std::span<const std::byte> block, LaneFold& first, LaneFold& second) {
  Fold56<4>(block, first, second);
}

// Windows keeps its stack 16-byte aligned, which GCC does not make up for where 32-byte vectors
// spill: there the portable code runs on every machine.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define ORVANDEL_WIDE_LANES 1
[[gnu::target("avx2")]] void Fold36Wide(std::span<const std::byte> block, LaneFold& fold, std::uint32_t& otherFlag) {
  Fold36<kLanes>(block, fold, otherFlag);
}
[[gnu::target("avx2")]] void Fold56Wide(std::span<const std::byte> block, LaneFold& first, LaneFold& second) {
  Fold56<kLanes>(block, first, second);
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
