/*
 * Checks the conversions between civil dates and day counts in both directions, at run time
 * against a plain calendar walk and at compile time for fixed days.
 */
#include <gtest/gtest.h>

#include "core/time/Calendar.h"

namespace orvandel {
namespace {

bool IsLeap(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(std::int64_t year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Months run from 1 to 12. 1900 divides by 100 but not by 400, so its February keeps 28 days;
  // 2000 gets 29.
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Walks the calendar one day at a time and checks both conversions against the walk.
TEST(Calendar, AgreesWithADayByDayCountFrom1899To2200) {
  CivilDate date{1899, 1, 1};
  // The start comes from DaysFromCivil itself, so the walk proves the steps but not the origin;
  // KnownDays pins that to 1970.
  for (std::int64_t days = DaysFromCivil(1899, 1, 1); date.year <= 2200; ++days) {
    ASSERT_EQ(CivilFromDays(days), date) << "day " << days;
    ASSERT_EQ(DaysFromCivil(date.year, date.month, date.day), days);
    if (++date.day > DaysInMonth(date.year, date.month)) {
      date.day = 1;
      if (++date.month > 12) {
        date.month = 1;
        ++date.year;
      }
    }
  }
}

TEST(Calendar, KnownDays) {
  static_assert(DaysFromCivil(1970, 1, 1) == 0);
  static_assert(DaysFromCivil(1899, 12, 30) == -25569);
  static_assert(CivilFromDays(-1) == CivilDate{1969, 12, 31});
  static_assert(CivilFromDays(DaysFromCivil(-4713, 11, 24)) == CivilDate{-4713, 11, 24});
  static_assert(CivilFromDays(DaysFromCivil(10000, 1, 1)) == CivilDate{10000, 1, 1});
}

}  // namespace
}  // namespace orvandel
