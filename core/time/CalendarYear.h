#pragma once
// DateTime day numbers and the calendar: the date of a day, the year a time falls in ("yyyy"
// read back as a number), and the days of one year.

#include <cstdint>

#include "core/time/Calendar.h"
#include "core/time/UnixTime.h"

namespace orvandel {

// DateTime day 0 is 1899-12-30; the calendar counts from 1970-01-01.
inline constexpr std::int64_t kDateTimeDayOfUnixEpoch = 25'569;

constexpr CivilDate DateOfDay(std::int64_t dateTimeDay) {
  return CivilFromDays(dateTimeDay - kDateTimeDayOfUnixEpoch);
}

constexpr std::int64_t DayOfDate(std::int64_t year, int month, int day) {
  return DaysFromCivil(year, month, day) + kDateTimeDayOfUnixEpoch;
}

// The DateTime day numbers [first, end) of a span of days.
struct DayRange {
  std::int64_t first;
  std::int64_t end;
  constexpr bool Contains(std::int64_t day) const { return day >= first && day < end; }
};

constexpr DayRange DaysOfYear(std::int64_t year) {
  return {DayOfDate(year, 1, 1), DayOfDate(year + 1, 1, 1)};
}

constexpr std::int64_t YearOfDay(std::int64_t dateTimeDay) { return DateOfDay(dateTimeDay).year; }
std::int64_t YearOf(DateTime t);

}  // namespace orvandel
