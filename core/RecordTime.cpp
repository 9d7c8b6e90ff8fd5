#include "RecordTime.h"

#include <cmath>
#include <cstdio>
#include <tuple>

#include "Calendar.h"
#include "Errors.h"

namespace orvandel {
namespace {

constexpr double kTwoToThe63 = 9223372036854775808.0;

// Round half to even without relying on the floating-point environment.
double RoundHalfToEven(double x) {
  const double lower = std::floor(x);
  const double fraction = x - lower;  // exact for every finite double
  if (fraction > 0.5) return lower + 1.0;
  if (fraction < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

constexpr CivilDate DateOfDay(std::int64_t dateTimeDay) {
  return CivilFromDays(dateTimeDay - kDateTimeDayOfUnixEpoch);
}

constexpr std::int64_t DayOfDate(std::int64_t year, int month, int day) {
  return DaysFromCivil(year, month, day) + kDateTimeDayOfUnixEpoch;
}

// Days whose year prints as exactly four digits: there text order is time order.
constexpr DayRange kFourDigitYears{DayOfDate(0, 1, 1), DayOfDate(10000, 1, 1)};

}  // namespace

std::int64_t DateTimeToMilliseconds(DateTime t) {
  const double rounded = RoundHalfToEven(t * static_cast<double>(kMillisecondsPerDay));
  if (!(rounded >= -kTwoToThe63 && rounded < kTwoToThe63)) {
    throw TimeError("Invalid record time: " + std::to_string(t) + " is not a valid date");
  }
  return static_cast<std::int64_t>(rounded);
}

RecordMinute MinuteOfMilliseconds(std::int64_t milliseconds) {
  // The magnitude as unsigned, so that the smallest 64-bit value has one too.
  const std::uint64_t magnitude = milliseconds < 0 ? 0 - static_cast<std::uint64_t>(milliseconds)
                                                   : static_cast<std::uint64_t>(milliseconds);
  const auto days = static_cast<std::int64_t>(magnitude / kMillisecondsPerDay);
  const auto timeOfDay = static_cast<std::int64_t>(magnitude % kMillisecondsPerDay);
  return {milliseconds < 0 ? -days : days,
          static_cast<std::int32_t>(timeOfDay / kMillisecondsPerMinute)};
}

std::string MinuteKey(RecordMinute minute) {
  const CivilDate date = DateOfDay(minute.day);
  char text[48];
  const int length = std::snprintf(text, sizeof text, "%04lld%02d%02d%02d%02d",
                                   static_cast<long long>(date.year), date.month, date.day,
                                   minute.minuteOfDay / 60, minute.minuteOfDay % 60);
  return std::string(text, static_cast<std::size_t>(length));
}

std::string MinuteKey(DateTime t) { return MinuteKey(MinuteOfMilliseconds(DateTimeToMilliseconds(t))); }

std::strong_ordering CompareMinuteKeys(RecordMinute a, RecordMinute b) {
  if (kFourDigitYears.Contains(a.day) && kFourDigitYears.Contains(b.day)) {
    return std::tie(a.day, a.minuteOfDay) <=> std::tie(b.day, b.minuteOfDay);
  }
  const int order = MinuteKey(a).compare(MinuteKey(b));
  return order < 0 ? std::strong_ordering::less
                   : order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

std::int64_t YearOfDay(std::int64_t dateTimeDay) { return DateOfDay(dateTimeDay).year; }

std::int64_t YearOf(DateTime t) { return YearOfDay(MinuteOfMilliseconds(DateTimeToMilliseconds(t)).day); }

DayRange DaysOfYear(std::int64_t year) { return {DayOfDate(year, 1, 1), DayOfDate(year + 1, 1, 1)}; }

std::int64_t LocalEpochMilliseconds() {
  return std::llround(LocalEpoch * static_cast<double>(kMillisecondsPerDay));
}

}  // namespace orvandel
