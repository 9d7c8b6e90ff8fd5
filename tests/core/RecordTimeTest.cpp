/*
 * Checks that record times give the right minute key and year, and that the quicker routes agree
 * with the plain ones. Tables pair stamps and DateTime values with their expected text; the other
 * tests compare two computations of one value on seeded random input or probe the ends of a range.
 * Stamps are seconds of UTC and depend on the zone bias, so their tests put a ScopedBias in place
 * before converting, while a DateTime is used as stored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/time/CalendarYear.h"
#include "core/Errors.h"
#include "core/time/MinuteKey.h"
#include "core/time/MinuteOrder.h"
#include "core/format/RecordClock.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using testing::Date;
using testing::Record36;
using testing::Record56;
using testing::ScopedBias;
using testing::Stamp;

// The bias is in minutes and is subtracted from UTC: stamp 0 with bias 60 is 23:00 on 31 December
// 1899, so the year expected is 1899.
struct StampCase {
  std::uint32_t stamp;
  int bias;
  const char* key;
  std::int64_t year;
};

class StampKeys : public ::testing::TestWithParam<StampCase> {};

// Both routes a stamp can take, the DateTime one and the integer one, give the same key.
TEST_P(StampKeys, KeyAndYearInLocalStandardTime) {
  const StampCase& c = GetParam();
  const ScopedBias bias(c.bias);
  const DateTime t = SecondsToLocalDateTime(c.stamp);
  EXPECT_EQ(MinuteKey(t), c.key);
  EXPECT_EQ(YearOf(t), c.year);
  const RecordClock clock;
  EXPECT_EQ(MinuteKey(clock.Minute<HistoryFormat::Records36>(Record36(c.stamp))), c.key);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StampKeys,
    ::testing::Values(StampCase{0, -60, "190001010100", 1900},  // the epoch, one hour east
                      StampCase{0, 0, "190001010000", 1900}, StampCase{0, 60, "189912312300", 1899},
                      StampCase{0, -330, "190001010530", 1900},
                      StampCase{Stamp(2023, 12, 31, 23, 30), -60, "202401010030", 2024},  // next year locally
                      StampCase{Stamp(2023, 12, 31, 23, 30), 0, "202312312330", 2023},
                      StampCase{Stamp(2024, 2, 29, 12, 34, 59), 0, "202402291234", 2024},  // seconds cut
                      StampCase{0x80000000u, 0, "196801200314", 1968},  // 2^31 is not negative
                      StampCase{0xFFFFFFFFu, 0, "203602070628", 2036},
                      StampCase{Stamp(2036, 2, 7, 6, 28), 720, "203602061828", 2036}));

struct DateTimeCase {
  DateTime time;
  const char* key;
  std::int64_t year;
};

class DateTimeKeys : public ::testing::TestWithParam<DateTimeCase> {};

TEST_P(DateTimeKeys, StoredTimeIsUsedAsItIs) {
  const DateTimeCase& c = GetParam();
  const ScopedBias bias(-60);  // must play no part
  EXPECT_EQ(MinuteKey(c.time), c.key);
  EXPECT_EQ(YearOf(c.time), c.year);
  EXPECT_EQ(MinuteKey(RecordClock().Minute<HistoryFormat::Records56>(Record56(c.time))), c.key);
}

constexpr double kMillisecond = 1.0 / 86400000.0;

// Times round to the millisecond before the minute is cut: 0.4 ms short of 10:00 is 10:00, while
// 0.6 ms short is 09:59:59.999 and gives 0959. With day 0 on 30 December 1899, -1.25 is the 29th
// plus a quarter day, 06:00.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeKeys,
    ::testing::Values(DateTimeCase{Date(2024, 1, 1), "202401010000", 2024},
                      DateTimeCase{Date(2024, 3, 1, 10, 0) - 0.4 * kMillisecond, "202403011000", 2024},
                      DateTimeCase{Date(2024, 3, 1, 10, 0) - 0.6 * kMillisecond, "202403010959", 2024},
                      DateTimeCase{Date(2024, 1, 1) - 0.4 * kMillisecond, "202401010000", 2024},
                      DateTimeCase{Date(2023, 12, 31, 23, 59, 59), "202312312359", 2023},
                      DateTimeCase{0.0, "189912300000", 1899},
                      DateTimeCase{-0.5, "189912301200", 1899},  // negative days keep a positive time
                      DateTimeCase{-1.25, "189912290600", 1899},
                      DateTimeCase{Date(10000, 1, 1, 1, 2),
                                   "100000101010"
                                   "2",
                                   10000},
                      DateTimeCase{Date(999, 5, 6, 7, 8), "099905060708", 999}));

// A DateTime whose millisecond count is exactly k + 0.5.
double ExactHalf(double k) {
  double t = (k + 0.5) * kMillisecond;
  // Rounding can leave the product beside the half, so t moves one representable double at a time
  // towards it. The loop may end after 64 steps without a hit, so the caller checks the product
  // again.
  for (int step = 0; step < 64 && t * 86400000.0 != k + 0.5; ++step) {
    t = std::nextafter(t, t * 86400000.0 < k + 0.5 ? 1e300 : -1e300);
  }
  return t;
}

TEST(DateTimeToMilliseconds, RoundsHalfToEven) {
  for (const double k : {0.0, 1.0, 2.0, 41.0, 1000.0, 123456.0}) {
    const double t = ExactHalf(k);
    ASSERT_EQ(t * 86400000.0, k + 0.5) << "no exact half near " << k;
    // 0.5 goes to 0, 1.5 to 2 and 41.5 to 42, and negative times mirror them; rounding halves up
    // would give 1 for 0.5.
    const auto even = static_cast<std::int64_t>(std::fmod(k, 2.0) == 0.0 ? k : k + 1);
    EXPECT_EQ(DateTimeToMilliseconds(t), even) << k;
    EXPECT_EQ(DateTimeToMilliseconds(-t), -even) << k;
  }
}

TEST(DateTimeToMilliseconds, TimesBeyondSixtyFourBitsAreTimeErrors) {
  // The largest 64-bit count is 2^63 - 1, so a time just above the limit must throw, while -2^63
  // is the lowest count that fits.
  const double limit = 9223372036854775808.0 / 86400000.0;  // 2^63 milliseconds
  for (const double t : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), 1e300, -1e300, limit * 1.0000001}) {
    EXPECT_THROW(DateTimeToMilliseconds(t), TimeError) << t;
    EXPECT_THROW(MinuteKey(t), TimeError) << t;
  }
  EXPECT_NO_THROW(DateTimeToMilliseconds(limit * 0.9999999));
  EXPECT_NO_THROW(MinuteKey(-limit));  // -2^63 itself fits
}

// The integer route for stamps must match SecondsToLocalDateTime followed by the split, for every
// bias a zone can have.
TEST(RecordClock, IntegerStampRouteMatchesTheDateTimeRoute) {
  std::mt19937 random(2300);
  std::uniform_int_distribution<std::uint32_t> anyStamp;
  for (int bias = -14 * 60; bias <= 14 * 60; bias += 15) {
    const ScopedBias scoped(bias);
    const RecordClock clock;
    for (int i = 0; i < 2000; ++i) {
      // The first three stamps are 0, 0xFFFFFFFF and 0xFFFFFFFE by unsigned wrap, the ends where a
      // bias carries local time outside the stamp range.
      const std::uint32_t stamp = i < 3 ? std::uint32_t{0} - i : anyStamp(random);
      const auto viaDateTime = MinuteOfMilliseconds(DateTimeToMilliseconds(SecondsToLocalDateTime(stamp)));
      ASSERT_EQ(clock.Minute<HistoryFormat::Records36>(Record36(stamp)), viaDateTime)
          << "stamp " << stamp << " bias " << bias;
    }
  }
}

// Minute keys compare as text; the fast comparison must agree everywhere, also where years do not
// have four digits and text order is not time order.
TEST(CompareMinuteKeys, AgreesWithTextOrder) {
  std::mt19937 random(3600);
  // The first range stays within years of four digits; the other two reach years below zero and
  // above 9999, where 10000 sorts before 2024 as text.
  const std::int64_t dayRanges[][2] = {{0, 80000}, {-800000, 3000000}, {-5000000, 5000000}};
  for (const auto& range : dayRanges) {
    std::uniform_int_distribution<std::int64_t> anyDay(range[0], range[1]);
    std::uniform_int_distribution<std::int32_t> anyMinute(0, 1439);
    for (int i = 0; i < 20000; ++i) {
      const RecordMinute a{anyDay(random), anyMinute(random)};
      // One pair in four shares its day, so that the minute decides and equal keys turn up;
      // independent days would hardly ever match.
      const RecordMinute b = i % 4 == 0 ? RecordMinute{a.day, anyMinute(random)}
                                        : RecordMinute{anyDay(random), anyMinute(random)};
      const int text = MinuteKey(a).compare(MinuteKey(b));
      const auto fast = CompareMinuteKeys(a, b);
      ASSERT_EQ(text < 0, fast < 0) << MinuteKey(a) << " vs " << MinuteKey(b);
      ASSERT_EQ(text == 0, fast == 0) << MinuteKey(a) << " vs " << MinuteKey(b);
    }
  }
}

// The range is half open: end is the first day of the next year. For 1899 that is day 2, as day 0
// is 30 December.
TEST(DaysOfYear, SelectsExactlyTheDaysOfThatYear) {
  for (const std::int64_t year : {1899, 1900, 2000, 2023, 2024, 2100}) {
    const DayRange days = DaysOfYear(year);
    EXPECT_EQ(YearOfDay(days.first), year);
    EXPECT_EQ(YearOfDay(days.end - 1), year);
    EXPECT_EQ(YearOfDay(days.first - 1), year - 1);
    EXPECT_EQ(YearOfDay(days.end), year + 1);
  }
}

}  // namespace
}  // namespace orvandel
