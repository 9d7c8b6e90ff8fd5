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

#include "UnixTime.h"

namespace orvandel {

inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
inline constexpr std::int64_t kMillisecondsPerMinute = 60'000;
// DateTime day 0 is 1899-12-30; the calendar counts from 1970-01-01.
inline constexpr std::int64_t kDateTimeDayOfUnixEpoch = 25'569;

// t * 86400000 rounded half to even. Throws TimeError when that does not fit 64 bits
// (NaN and infinities included).
std::int64_t DateTimeToMilliseconds(DateTime t);

// The minute a record time falls in, as its MinuteKey shows it.
struct RecordMinute {
  std::int64_t day;          // DateTime day number, sign included
  std::int32_t minuteOfDay;  // 0..1439
  friend constexpr bool operator==(const RecordMinute&, const RecordMinute&) = default;
};

RecordMinute MinuteOfMilliseconds(std::int64_t milliseconds);

// "yyyymmddhhnn": the year zero-padded to four digits, then month, day, hour and minute.
std::string MinuteKey(RecordMinute minute);
std::string MinuteKey(DateTime t);

// The byte-wise order of the two minute keys, without building the texts where the year has
// exactly four digits (where text order and time order agree).
std::strong_ordering CompareMinuteKeys(RecordMinute a, RecordMinute b);

// The year as the "yyyy" pattern shows it, read back as a number.
std::int64_t YearOfDay(std::int64_t dateTimeDay);
std::int64_t YearOf(DateTime t);

// The DateTime day numbers [first, end) of one calendar year.
struct DayRange {
  std::int64_t first;
  std::int64_t end;
  constexpr bool Contains(std::int64_t day) const { return day >= first && day < end; }
};
DayRange DaysOfYear(std::int64_t year);

// LocalEpoch as whole milliseconds, so a stamp converts in integers with the same result as
// SecondsToLocalDateTime followed by DateTimeToMilliseconds.
std::int64_t LocalEpochMilliseconds();

inline std::int64_t StampToLocalMilliseconds(std::uint32_t stamp, std::int64_t epochMilliseconds) {
  return static_cast<std::int64_t>(stamp) * 1000 + epochMilliseconds;
}

}  // namespace orvandel
