#include "core/readings/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace orvandel {
namespace {

std::string Shortest(float value) {
  char text[32];
  return {text, ShortestText(text, text + sizeof text, value)};
}

std::string Library(float value) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// Every float that is a whole number of hundredths up to well past where the short way stops,
// both signs: these are all the values the short way may write itself.
TEST(ShortestText, EveryHundredthReadsAsTheLibraryWritesIt) {
  for (int hundredths = 0; hundredths <= 2'000'000; ++hundredths) {
    for (const float value : {static_cast<float>(hundredths / 100.0), static_cast<float>(-hundredths / 100.0)}) {
      ASSERT_EQ(Shortest(value), Library(value)) << hundredths;
    }
  }
}

TEST(ShortestText, OtherFloatsAsTheLibraryWritesThem) {
  for (const float value : {-0.0f, 0.0f, 0.005f, 0.0099999f, 9999.999f, 1e5f, 1e9f, 2.8569386f, 1.0f / 3.0f,
                            81.11f, -81.11f, std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(Shortest(value), Library(value)) << Library(value);
  }
  std::mt19937 random(7);
  for (int i = 0; i < 1'000'000; ++i) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    ASSERT_EQ(Shortest(value), Library(value)) << Library(value);
  }
}

TEST(ShortestDouble, IsTheDoubleOfTheShortestText) {
  EXPECT_EQ(ShortestDouble(986.4f), 986.4);
  EXPECT_EQ(ShortestDouble(-8.1f), -8.1);
  EXPECT_EQ(ShortestDouble(2.8569386f), 2.8569386);
}

}  // namespace
}  // namespace orvandel
