#pragma once
// The minute a record time falls in, and its MinuteKey text "yyyymmddhhnn": the year zero-padded
// to four digits, then month, day, hour and minute. Seconds are truncated, never rounded.

#include <cstdint>
#include <string>

#include "core/time/DateTimeMilliseconds.h"

namespace orvandel {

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

std::string MinuteKey(RecordMinute minute);
std::string MinuteKey(DateTime t);

}  // namespace orvandel
