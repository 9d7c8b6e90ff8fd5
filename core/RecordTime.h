#pragma once
// Record times reduced to what the file operations need: the minute key that orders and
// matches records, and the calendar year that selects them.
//
// A DateTime is split the way the OLE Automation date is: round to whole milliseconds (ties to
// even), then the magnitude divided by one day gives the day (carrying the sign) and the
// time of day, so a negative value keeps a positive time of day. Seconds are truncated.

#include <compare>
#include <cstdint>
#include <string>
#include <tuple>

#include "Calendar.h"
#include "UnixTime.h"

namespace orvandel {

inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
inline constexpr std::int64_t kMillisecondsPerMinute = 60'000;
// DateTime day 0 is 1899-12-30; the calendar counts from 1970-01-01.
inline constexpr std::int64_t kDateTimeDayOfUnixEpoch = 25'569;

[[noreturn]] void ThrowInvalidTime(DateTime t);

// t * 86400000 rounded half to even. Throws TimeError when that does not fit 64 bits
// (NaN and infinities included). Inline, as it runs for every record compared or selected.
inline std::int64_t DateTimeToMilliseconds(DateTime t) {
  constexpr double kTwoToThe63 = 9223372036854775808.0;
  const double exact = t * static_cast<double>(kMillisecondsPerDay);
  // Doubles this large are whole numbers, so this is the same test as on the rounded value.
  if (!(exact >= -kTwoToThe63 && exact < kTwoToThe63)) [[unlikely]]
    ThrowInvalidTime(t);
  // Truncation and the fraction it leaves are exact in this range; the halves go to the even
  // neighbour, without relying on the floating-point environment.
  const auto whole = static_cast<std::int64_t>(exact);
  const double fraction = exact - static_cast<double>(whole);
  if (fraction > 0.5) return whole + 1;
  if (fraction < -0.5) return whole - 1;
  if (fraction == 0.5) return whole + (whole & 1);
  if (fraction == -0.5) return whole - (whole & 1);
  return whole;
}

// The minute a record time falls in, as its MinuteKey shows it.
struct RecordMinute {
  std::int64_t day;          // DateTime day number, sign included
  std::int32_t minuteOfDay;  // 0..1439
  friend constexpr bool operator==(const RecordMinute&, const RecordMinute&) = default;
};

inline RecordMinute MinuteOfMilliseconds(std::int64_t milliseconds) {
  // Division truncates toward zero, so a negative count keeps a positive time of day; no step
  // overflows, not even for the smallest 64-bit value.
  const std::int64_t day = milliseconds / kMillisecondsPerDay;
  const std::int64_t remainder = milliseconds - day * kMillisecondsPerDay;  // within one day of 0
  const std::int64_t timeOfDay = remainder < 0 ? -remainder : remainder;
  return {day, static_cast<std::int32_t>(timeOfDay / kMillisecondsPerMinute)};
}

// "yyyymmddhhnn": the year zero-padded to four digits, then month, day, hour and minute.
std::string MinuteKey(RecordMinute minute);
std::string MinuteKey(DateTime t);

// The DateTime day numbers [first, end) of one calendar year.
struct DayRange {
  std::int64_t first;
  std::int64_t end;
  constexpr bool Contains(std::int64_t day) const { return day >= first && day < end; }
};

// Days whose year prints as exactly four digits: there text order is time order.
inline constexpr DayRange kFourDigitYears{DaysFromCivil(0, 1, 1) + kDateTimeDayOfUnixEpoch,
                                          DaysFromCivil(10000, 1, 1) + kDateTimeDayOfUnixEpoch};

// The order of the two key texts themselves, built and compared.
std::strong_ordering CompareMinuteKeyTexts(RecordMinute a, RecordMinute b);

// The byte-wise order of the two minute keys, without building the texts where the year has
// exactly four digits (where text order and time order agree).
inline std::strong_ordering CompareMinuteKeys(RecordMinute a, RecordMinute b) {
  if (kFourDigitYears.Contains(a.day) && kFourDigitYears.Contains(b.day)) [[likely]] {
    return std::tie(a.day, a.minuteOfDay) <=> std::tie(b.day, b.minuteOfDay);
  }
  return CompareMinuteKeyTexts(a, b);
}

// A record time reduced to what comparing its minute key needs, for comparing one record with
// many. From 1899-12-30 00:00 to the end of year 9999 the minutes since that start order exactly
// as the key texts do; elsewhere (negative times, five-digit or negative years) the comparison
// falls back to the keys themselves.
class MinuteOrder {
 public:
  explicit MinuteOrder(std::int64_t milliseconds)
      : milliseconds_(milliseconds),
        minutes_(milliseconds / kMillisecondsPerMinute),
        counted_(milliseconds >= 0 && milliseconds < kCountedEnd) {}

  friend std::strong_ordering CompareMinuteKeys(const MinuteOrder& a, const MinuteOrder& b) {
    if (a.counted_ && b.counted_) [[likely]]
      return a.minutes_ <=> b.minutes_;
    return CompareMinuteKeys(MinuteOfMilliseconds(a.milliseconds_), MinuteOfMilliseconds(b.milliseconds_));
  }

 private:
  static constexpr std::int64_t kCountedEnd = kFourDigitYears.end * kMillisecondsPerDay;

  std::int64_t milliseconds_;
  std::int64_t minutes_;
  bool counted_;
};

// The year as the "yyyy" pattern shows it, read back as a number.
std::int64_t YearOfDay(std::int64_t dateTimeDay);
std::int64_t YearOf(DateTime t);

// The DateTime day numbers of one calendar year.
DayRange DaysOfYear(std::int64_t year);

// LocalEpoch as whole milliseconds, so a stamp converts in integers with the same result as
// SecondsToLocalDateTime followed by DateTimeToMilliseconds.
std::int64_t LocalEpochMilliseconds();

inline std::int64_t StampToLocalMilliseconds(std::uint32_t stamp, std::int64_t epochMilliseconds) {
  return static_cast<std::int64_t>(stamp) * 1000 + epochMilliseconds;
}

}  // namespace orvandel
