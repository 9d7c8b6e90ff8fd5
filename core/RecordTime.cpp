/*
 * Turns record times into minute keys and calendar years by shifting DateTime day numbers to the
 * calendar's 1970 base and back. Times given as DateTime first pass through the millisecond
 * rounding, so a moment less than half a millisecond before New Year already counts as the new
 * year.
 */
#include "RecordTime.h"

#include <cmath>
#include <cstdio>

#include "Calendar.h"
#include "Errors.h"

namespace orvandel {
namespace {

constexpr CivilDate DateOfDay(std::int64_t dateTimeDay) {
  return CivilFromDays(dateTimeDay - kDateTimeDayOfUnixEpoch);
}

constexpr std::int64_t DayOfDate(std::int64_t year, int month, int day) {
  return DaysFromCivil(year, month, day) + kDateTimeDayOfUnixEpoch;
}

}  // namespace

void ThrowInvalidTime(DateTime t) {
  throw TimeError("Invalid record time: " + std::to_string(t) + " is not a valid date");
}

std::string MinuteKey(RecordMinute minute) {
  const CivilDate date = DateOfDay(minute.day);
  char text[48];
  // The width of four is a minimum: a five-digit year lengthens the key.
  const int length =
      std::snprintf(text, sizeof text, "%04lld%02d%02d%02d%02d", static_cast<long long>(date.year),
                    date.month, date.day, minute.minuteOfDay / 60, minute.minuteOfDay % 60);
  return std::string(text, static_cast<std::size_t>(length));
}

std::string MinuteKey(DateTime t) { return MinuteKey(MinuteOfMilliseconds(DateTimeToMilliseconds(t))); }

// Text order departs from time order here: "1000001010000" (year 10000) sorts before
// "999912312359".
std::strong_ordering CompareMinuteKeyTexts(RecordMinute a, RecordMinute b) {
  const int order = MinuteKey(a).compare(MinuteKey(b));
  return order < 0   ? std::strong_ordering::less
         : order > 0 ? std::strong_ordering::greater
                     : std::strong_ordering::equal;
}

std::int64_t YearOfDay(std::int64_t dateTimeDay) { return DateOfDay(dateTimeDay).year; }

std::int64_t YearOf(DateTime t) { return YearOfDay(MinuteOfMilliseconds(DateTimeToMilliseconds(t)).day); }

// Ending at the next 1 January takes care of leap years: 2024 gives [45292, 45658), 366 days.
DayRange DaysOfYear(std::int64_t year) { return {DayOfDate(year, 1, 1), DayOfDate(year + 1, 1, 1)}; }

std::int64_t LocalEpochMilliseconds() {
  // The product may fall just beside a whole millisecond, so it is rounded, not truncated.
  return std::llround(LocalEpoch * static_cast<double>(kMillisecondsPerDay));
}

}  // namespace orvandel
