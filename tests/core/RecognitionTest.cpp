/*
 * Checks how the kind of a history file is told from its size and one float near its start, and
 * how many records follow from that. A table feeds sizes and floats through one parametrised test,
 * which places the float in an otherwise zero probe. A multiple of 56 with a float above 300 is
 * the 56-byte kind; otherwise 36 N + 28 with at least one record is the 36-byte kind, and anything
 * else is unrecognised.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "core/format/ByteOrder.h"
#include "core/format/HistoryFormat.h"

namespace orvandel {
namespace {

struct RecognitionCase {
  std::int64_t size;
  float probeFloat;
  HistoryFormat expected;
};

class Recognition : public ::testing::TestWithParam<RecognitionCase> {};

TEST_P(Recognition, FromSizeAndProbeFloat) {
  const RecognitionCase& c = GetParam();
  std::array<std::byte, kProbeLength> probe{};
  StoreU32(probe, kProbeFloatOffset, std::bit_cast<std::uint32_t>(c.probeFloat));
  EXPECT_EQ(RecogniseHistoryFormat(c.size, probe), c.expected)
      << "size " << c.size << " float " << c.probeFloat;
}

// A NaN compares false with 300, so it counts as not above it, like kBelow.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kAbove = 1013.0f;
constexpr float kBelow = 20.0f;
using enum HistoryFormat;

INSTANTIATE_TEST_SUITE_P(
    Table, Recognition,
    ::testing::Values(RecognitionCase{0, kBelow, Unrecognised},
                      RecognitionCase{63, kBelow, Unrecognised},  // smaller than any history file
                      RecognitionCase{64, kBelow, Records36},     // one record and the trailer
                      RecognitionCase{64, kAbove, Records36},     // 64 is no multiple of 56
                      RecognitionCase{65, kBelow, Unrecognised}, RecognitionCase{100, kBelow, Records36},
                      RecognitionCase{112, kAbove, Records56},
                      RecognitionCase{112, kBelow, Unrecognised},  // 84 is no multiple of 36
                      RecognitionCase{280, kAbove, Records56},     // fits both kinds
                      RecognitionCase{280, kBelow, Records36},
                      RecognitionCase{280, 300.0f, Records36},  // exactly 300 is not above it
                      RecognitionCase{280, std::nextafter(300.0f, 400.0f), Records56},
                      RecognitionCase{280, kNaN, Records36}, RecognitionCase{112, kNaN, Unrecognised},
                      RecognitionCase{112, std::numeric_limits<float>::infinity(), Records56},
                      RecognitionCase{36 * 3, kBelow, Unrecognised},       // trailer missing
                      RecognitionCase{36 * 3 + 29, kBelow, Unrecognised},  // trailer too long
                      RecognitionCase{36 * 3 + 28 + 36 * 60'000'000LL, kBelow, Records36},  // beyond 2 GiB
                      RecognitionCase{56 * 80'000'000LL, kAbove, Records56}));

// The trailer of 28 bytes counts for the 36-byte kind alone: 280 bytes hold (280 - 28) / 36 = 7
// records of that kind, or 280 / 56 = 5 of the other.
TEST(RecordCount, FollowsFromKindAndSize) {
  EXPECT_EQ(RecordCount(Records36, 64), 1);
  EXPECT_EQ(RecordCount(Records36, 280), 7);
  EXPECT_EQ(RecordCount(Records56, 280), 5);
  // 4.48 billion bytes do not fit in 32 bits, so sizes have to stay 64-bit throughout.
  EXPECT_EQ(RecordCount(Records56, 56 * 80'000'000LL), 80'000'000);
  EXPECT_EQ(RecordLength(Records36), 36u);
  EXPECT_EQ(RecordLength(Records56), 56u);
}

}  // namespace
}  // namespace orvandel
