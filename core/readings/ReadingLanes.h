#pragma once
// The readings of a record as the lanes of a vector: one lane a field, so that the lowest, the
// highest, the missing count and the implausible test of every reading are a few vector operations
// a record, however many readings it holds. The 36-byte record's eight words after its flag are
// one vector; the 56-byte record's fields are two.
//
// GCC's vector extensions (which Clang reads too) compile for every x86-64, with or without AVX,
// and for MinGW: eight lanes for all, folded as one vector in the code built for AVX2 and as two
// halves of four elsewhere, with the same exact operations, so the report is the same bit for bit
// everywhere. Each lane decodes exactly as DecodeReading does (RecordReadings.h).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>

#include "core/format/HistoryFormat.h"
#include "core/readings/RecordReadings.h"

namespace orvandel {

using FloatLanes = float __attribute__((vector_size(32)));
using IntLanes = std::int32_t __attribute__((vector_size(32)));
inline constexpr std::size_t kLanes = 8;

// How a kind's lanes decode: a vector loaded at `offset` of the record, each lane's word masked by
// `mask`; a lane of `numbers` is that word as an integer times `scale`, any other the word's float.
// A value is reported within [low, high] (NaN never is), and is implausible below `coldest` or
// above `hottest`. reading[lane] names the reading a lane holds, or none (-1). The 36-byte record's
// humidities share its last word, and its no-data wind stands for speed and direction (`records36`).
struct LaneLayout {
  bool records36;
  std::size_t offset;
  IntLanes mask;
  bool numbers[kLanes];  // plain, to be read at compile time
  FloatLanes scale, low, high, coldest, hottest;
  int reading[kLanes];
};

namespace lanes {
constexpr float kInf = std::numeric_limits<float>::infinity();
// The highest float below the no-data temperature: `value < 80` as `value <= kBelowNoData`.
constexpr float kBelowNoData = 79.99999237060546875f;
static_assert(kBelowNoData < kNoDataTemperature);
constexpr float kLast = 15 * 22.5f;  // the last compass point: an index of 16 or more is missing

constexpr std::int32_t kQuietNaNBits = 0x7FC00000;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kNoWindSpeed = std::bit_cast<float>(kNoWindBits);
// The no-data wind speed in the lanes of the speed and the direction.
inline constexpr FloatLanes kNoWindLanes{kNaN, kNaN, kNoWindSpeed, kNoWindSpeed, kNaN, kNaN, kNaN, kNaN};

constexpr int R(Reading reading) { return static_cast<int>(reading); }

// Records36, loaded from the stamp on: the stamp's lane takes the indoor humidity (the low byte of
// the last word), the last lane the outdoor humidity (its third byte, masked where it lies and
// scaled by 2^-16: exact, and no shift to make).
inline constexpr LaneLayout k36{
    true,
    4,
    {0xFF, -1, -1, 0xFF, -1, -1, -1, 0xFF0000},
    {true, false, false, true, false, false, false, true},
    {1, 1, 1, 22.5f, 1, 1, 1, 1.0f / 65536},
    {0, 100, 0, 0, 0, -100, -100, 0},
    {kMostHumidity, 1500, 100, kLast, 1.0e6f, kBelowNoData, kBelowNoData, kMostHumidity},
    {-kInf, -kInf, -kInf, -kInf, -kInf, kColdestWeather, kColdestWeather, -kInf},
    {kInf, kInf, kStrongestWind, kInf, kInf, kHottestWeather, kHottestWeather, kInf},
    {R(Reading::HumidityIn), R(Reading::PressureAbsolute), R(Reading::WindSpeed), R(Reading::WindDirection),
     R(Reading::RainTotal), R(Reading::TemperatureIn), R(Reading::TemperatureOut), R(Reading::HumidityOut)}};

// Records56: the pressures to the indoor temperature from byte 8, then the outdoor temperature and
// the humidities in the upper half of a vector loaded from byte 24 (its lower half repeats the first's).
inline constexpr LaneLayout k56a{
    false,
    8,
    {-1, -1, -1, -1, -1, -1, -1, -1},
    {false, false, false, true, false, false, false, false},
    {1, 1, 1, 22.5f, 1, 1, 1, 1},
    {100, 100, 0, 0, 0, 0, 0, -100},
    {1500, 1500, 100, kLast, 100, 1.0e6f, 1000, kBelowNoData},
    {-kInf, -kInf, -kInf, -kInf, -kInf, -kInf, -kInf, kColdestWeather},
    {kInf, kInf, kStrongestWind, kInf, kStrongestWind, kInf, kInf, kHottestWeather},
    {R(Reading::PressureAbsolute), R(Reading::PressureRelative), R(Reading::WindSpeed), R(Reading::WindDirection),
     R(Reading::WindGust), R(Reading::RainTotal), R(Reading::RainNew), R(Reading::TemperatureIn)}};
inline constexpr LaneLayout k56b{
    false,
    24,
    {-1, -1, -1, -1, -1, -1, -1, -1},
    {false, false, false, false, false, false, false, false},
    {1, 1, 1, 1, 1, 1, 1, 1},
    {kInf, kInf, kInf, kInf, -100, 0, 0, kInf},
    {-kInf, -kInf, -kInf, -kInf, kBelowNoData, kMostHumidity, kMostHumidity, -kInf},
    {-kInf, -kInf, -kInf, -kInf, kColdestWeather, -kInf, -kInf, -kInf},
    {kInf, kInf, kInf, kInf, kHottestWeather, kInf, kInf, kInf},
    {-1, -1, -1, -1, R(Reading::TemperatureOut), R(Reading::HumidityIn), R(Reading::HumidityOut), -1}};

// Whether any lane of a layout is an integer to convert: the second 56-byte one has none.
constexpr bool AnyNumbers(const LaneLayout& layout) {
  for (std::size_t lane = 0; lane < kLanes; ++lane) {
    if (layout.numbers[lane]) return true;
  }
  return false;
}
}  // namespace lanes

// What a run of records comes to in one layout's lanes: the lowest and highest reported value
// (NaN, a missing value, changes neither) and the index in the run of the first record that holds
// it, how many records report each, and whether any value is implausible.
struct LaneFold {
  FloatLanes low, high;
  IntLanes lowAt{}, highAt{};
  IntLanes at{};  // the next record's index
  IntLanes reported{};  // minus the count: a true comparison is -1
  IntLanes implausible{};

  LaneFold(const FloatLanes& lowSoFar, const FloatLanes& highSoFar) : low(lowSoFar), high(highSoFar) {}

  bool AnyImplausible() const {
    std::int32_t any = 0;
    for (std::size_t lane = 0; lane < kLanes; ++lane) any |= implausible[lane];
    return any != 0;
  }
};

// The code the lanes run: portable (SSE2 on x86-64, whatever the machine has elsewhere), or built
// for AVX2. The same bits come out either way, as every lane operation is exact.
enum class LaneCode { Portable, Wide };
// The widest code this machine runs, found once.
LaneCode MachineLaneCode();

// Every record of a block through the lanes of each layout (a fold each), a batch of records at a
// time; otherFlag is made nonzero where a Records36 flag is not 1.
void FoldLaneRecords36(std::span<const std::byte> block, LaneFold& fold, std::uint32_t& otherFlag,
                       LaneCode code = MachineLaneCode());
void FoldLaneRecords56(std::span<const std::byte> block, LaneFold& first, LaneFold& second,
                       LaneCode code = MachineLaneCode());

}  // namespace orvandel
