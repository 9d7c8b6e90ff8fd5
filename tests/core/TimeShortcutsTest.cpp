// The shortcuts the operations take for every record must agree with the plain rules: minute
// numbers with the order of the minute key texts, stamp windows with the year of the local time.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "core/format/ByteOrder.h"
#include "core/time/Calendar.h"
#include "core/format/RecordClock.h"
#include "core/time/CalendarYear.h"
#include "core/time/MinuteKey.h"
#include "core/time/MinuteOrder.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using testing::Record36;
using testing::ScopedBias;

// Seconds from 1900-01-01 00:00 UTC to the start of a year, of any sign or size.
std::int64_t SecondsToNewYear(std::int64_t year) {
  return (DaysFromCivil(year, 1, 1) - DaysFromCivil(1900, 1, 1)) * 86'400;
}

int TextOrder(std::int64_t a, std::int64_t b) {
  return MinuteKey(MinuteOfMilliseconds(a)).compare(MinuteKey(MinuteOfMilliseconds(b)));
}

// Around the places where minute numbers stop matching the texts (negative times, year 10000),
// and anywhere at all.
TEST(MinuteOrder, AgreesWithTheOrderOfTheKeyTexts) {
  constexpr std::int64_t kDay = kMillisecondsPerDay;
  const std::int64_t centres[] = {0, kFourDigitYears.end * kDay, kFourDigitYears.first * kDay, 45'000 * kDay};
  std::mt19937_64 random(2300);
  std::uniform_int_distribution<std::int64_t> nearby(-3 * kDay, 3 * kDay);
  std::uniform_int_distribution<std::int64_t> anywhere(std::numeric_limits<std::int64_t>::min(),
                                                       std::numeric_limits<std::int64_t>::max());
  std::uniform_int_distribution<std::int64_t> withinMinutes(-120'000, 120'000);
  for (int i = 0; i < 40'000; ++i) {
    const std::int64_t a = i % 5 == 4 ? anywhere(random) : centres[i % 4] + nearby(random);
    const std::int64_t b = i % 2 == 0 && a > std::numeric_limits<std::int64_t>::min() + 120'000 &&
                                   a < std::numeric_limits<std::int64_t>::max() - 120'000
                               ? a + withinMinutes(random)  // often the same minute
                               : centres[(i / 2) % 4] + nearby(random);
    const int text = TextOrder(a, b);
    const auto fast = CompareMinuteKeys(MinuteOrder(a), MinuteOrder(b));
    ASSERT_EQ(text < 0, fast < 0) << a << " vs " << b;
    ASSERT_EQ(text == 0, fast == 0) << a << " vs " << b;
  }
  const std::int64_t extremes[] = {std::numeric_limits<std::int64_t>::min(), -1, 0,
                                   std::numeric_limits<std::int64_t>::max()};
  for (const std::int64_t a : extremes) {
    for (const std::int64_t b : extremes) {
      const int text = TextOrder(a, b);
      const auto fast = CompareMinuteKeys(MinuteOrder(a), MinuteOrder(b));
      EXPECT_EQ(text < 0, fast < 0) << a << " vs " << b;
      EXPECT_EQ(text == 0, fast == 0) << a << " vs " << b;
    }
  }
}

// A stamp window must select exactly the stamps whose local standard time falls in the year, for
// every bias a zone can have, at the turn of the year and at the ends of the stamps' range.
TEST(DaySelector, StampWindowSelectsExactlyTheLocalYear) {
  std::mt19937 random(3600);
  std::uniform_int_distribution<std::uint32_t> anyStamp;
  std::vector<std::byte> record = Record36(0);
  const auto selects = [&](const DaySelector<HistoryFormat::Records36>& selector, std::uint32_t stamp) {
    StoreU32(record, kStampOffset, stamp);
    return selector.Contains(record);
  };
  for (int bias = -14 * 60; bias <= 14 * 60; bias += 45) {
    const ScopedBias scoped(bias);
    for (const std::int64_t year : {1899, 1900, 1968, 2024, 2036, 2037}) {
      const DaySelector<HistoryFormat::Records36> selector(DaysOfYear(year));
      const auto expected = [&](std::uint32_t stamp) {
        return YearOf(SecondsToLocalDateTime(stamp)) == year;
      };
      for (const std::int64_t turn : {SecondsToNewYear(year), SecondsToNewYear(year + 1)}) {
        for (std::int64_t offset = -15 * 3600; offset <= 15 * 3600; offset += 59) {
          const std::int64_t stamp = turn + offset;
          if (stamp < 0 || stamp > std::numeric_limits<std::uint32_t>::max()) continue;
          const auto s = static_cast<std::uint32_t>(stamp);
          ASSERT_EQ(selects(selector, s), expected(s))
              << "stamp " << s << " bias " << bias << " year " << year;
        }
      }
      for (const std::uint32_t s : {0u, 1u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        ASSERT_EQ(selects(selector, s), expected(s)) << "stamp " << s << " bias " << bias << " year " << year;
      }
      for (int i = 0; i < 500; ++i) {
        const std::uint32_t s = anyStamp(random);
        ASSERT_EQ(selects(selector, s), expected(s)) << "stamp " << s << " bias " << bias << " year " << year;
      }
    }
  }
}

}  // namespace
}  // namespace orvandel
