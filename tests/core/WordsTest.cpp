// The program's words, the same in every front end: times for people, durations, grouped
// counts, sizes in binary units, kind names and readings at the station's resolution.
#include <gtest/gtest.h>

#include "core/time/DateTimeMilliseconds.h"
#include "core/words/ByteSize.h"
#include "core/words/DateText.h"
#include "core/words/DateTimeText.h"
#include "core/words/DurationText.h"
#include "core/words/KindName.h"
#include "core/words/MeasuredText.h"

namespace orvandel {
namespace {

// Compares the functions that turn numbers and file kinds into words with literal strings, mostly
// at the edges where rounding, plurals or units change. The tests share no data, and those with a
// table of cases print the input on failure so that the failing row can be found. Dates count days
// from 1899-12-30, which is why day -1 comes out as 1899-12-29.
TEST(Words, TimesForPeopleToTheDayTheMinuteAndTheSecond) {
  const std::int64_t leapDay = 45'351LL * kMillisecondsPerDay;  // 2024-02-29
  // The 9,999 ms must show as second 09: the fraction is cut, not rounded up to 10.
  const std::int64_t afternoon = leapDay + (14 * 60 + 5) * kMillisecondsPerMinute + 9'999;
  EXPECT_EQ(DateText(45'351), "2024-02-29");
  EXPECT_EQ(MinuteText(afternoon), "2024-02-29 14:05");
  EXPECT_EQ(DateTimeText(afternoon), "2024-02-29 14:05:09");
  EXPECT_EQ(DateText(-1), "1899-12-29");
}

// Parts that are zero are left out (2 days 5 minutes names no hours), and seconds are dropped once
// there are minutes, so the extra 59,000 ms leave no trace.
TEST(Words, DurationsInOneWording) {
  const struct {
    std::int64_t milliseconds;
    const char* said;
  } cases[] = {
      {0, "0 seconds"},
      {1'000, "1 second"},
      {12'999, "12 seconds"},
      {60'000, "1 minute"},
      {45 * 60'000, "45 minutes"},
      {((3 * 24 + 20) * 60 + 40) * 60'000LL, "3 days 20 hours 40 minutes"},
      {(2 * 24 * 60 + 5) * 60'000LL + 59'000, "2 days 5 minutes"},
      {25 * 60 * 60'000LL, "1 day 1 hour"},
  };
  for (const auto& c : cases) EXPECT_EQ(DurationText(c.milliseconds), c.said) << c.milliseconds;
}

TEST(Words, SizesInBinaryUnitsNeverNeedFourDigits) {
  EXPECT_EQ(BinarySize(999), "999 B");
  // The unit changes at 1000, not 1024: 1000 / 1024 is 0.98, shown as 1.0.
  EXPECT_EQ(BinarySize(1000), "1.0 KiB");
  EXPECT_EQ(BinarySize(10.0 * 1024), "10 KiB");
  // 1023.9 MiB would round to the four digits 1024, so the next unit is taken.
  EXPECT_EQ(BinarySize(1023.9 * 1024 * 1024), "1.0 GiB");
  EXPECT_EQ(BytesText(1), "1 byte");
  EXPECT_EQ(BytesText(1023), "1,023 bytes");
  EXPECT_EQ(BytesText(399'507'456), "399,507,456 bytes (381 MiB)");
}

TEST(Words, KindNames) {
  EXPECT_EQ(KindName(HistoryFormat::Records36), "36-byte records");
  EXPECT_EQ(KindName(HistoryFormat::Records56), "56-byte records");
  EXPECT_EQ(KindName(HistoryFormat::Unrecognised), "no history file");
  EXPECT_EQ(KindDescription(HistoryFormat::Records36), "Records36 (36-byte records, then a 28-byte trailer)");
}

TEST(Words, ReadingsAtTheResolutionMeasured) {
  const struct {
    double value;
    int decimals;
    const char* shown;
  } cases[] = {
      {1013.2000732421875, 1, "1013.2"},  // the float nearest 1013.2
      {30.0, 1, "30.0"},
      {-0.04, 1, "0.0"},  // rounded to nought, no sign
      {-71.5, 1, "-71.5"},
      {54.6, 0, "55"},
      {0.0, 0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(MeasuredText(c.value, c.decimals), c.shown) << c.value;
}

}  // namespace
}  // namespace orvandel
