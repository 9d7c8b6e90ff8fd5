#pragma once
// A DateTime as a whole count of milliseconds, the first step of splitting it into date and time.
//
// The split is the OLE Automation date's: round to whole milliseconds (ties to even), then the
// magnitude divided by one day gives the day (carrying the sign) and the time of day, so a
// negative value keeps a positive time of day.

#include <cstdint>

#include "core/time/UnixTime.h"

namespace orvandel {

inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
inline constexpr std::int64_t kMillisecondsPerMinute = 60'000;

[[noreturn]] void ThrowInvalidTime(DateTime t);

// Milliseconds fit 64 bits when below this in magnitude (2^63).
inline constexpr double kMillisecondsLimit = 9223372036854775808.0;

// Whether t * 86400000 fits 64 bits (false for NaN and infinities): whether t is a usable date.
// Kept apart from the conversion below, which spells the test out: sharing it there makes the
// compiler lay out the merge loop less well.
inline bool IsUsableDateTime(DateTime t) {
  const double exact = t * static_cast<double>(kMillisecondsPerDay);
  return exact >= -kMillisecondsLimit && exact < kMillisecondsLimit;
}

// t * 86400000 rounded half to even. Throws TimeError when that does not fit 64 bits
// (NaN and infinities included). Inline, as it runs for every record compared or selected.
inline std::int64_t DateTimeToMilliseconds(DateTime t) {
  const double exact = t * static_cast<double>(kMillisecondsPerDay);
  // Doubles this large are whole numbers, so this is the same test as on the rounded value.
  if (!(exact >= -kMillisecondsLimit && exact < kMillisecondsLimit)) [[unlikely]]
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

// The clock's milliseconds (split as above: a negative day keeps a positive time of day) as a
// straight count from 1899-12-30 00:00, on which adding an offset moves every time alike.
inline std::int64_t StraightMilliseconds(std::int64_t milliseconds) {
  const std::int64_t day = milliseconds / kMillisecondsPerDay;
  const std::int64_t remainder = milliseconds - day * kMillisecondsPerDay;
  return day * kMillisecondsPerDay + (remainder < 0 ? -remainder : remainder);
}

// And back: the clock's milliseconds of a straight count.
inline std::int64_t ClockMilliseconds(std::int64_t straight) {
  std::int64_t day = straight / kMillisecondsPerDay;
  std::int64_t timeOfDay = straight - day * kMillisecondsPerDay;
  if (timeOfDay < 0) {
    --day;
    timeOfDay += kMillisecondsPerDay;
  }
  return day >= 0 ? day * kMillisecondsPerDay + timeOfDay : day * kMillisecondsPerDay - timeOfDay;
}

// A local standard time of the clock as UTC, `minutesEast` being local time less UTC: the one
// conversion every report and export uses, right before 1899-12-30 too.
inline std::int64_t ClockUtcMilliseconds(std::int64_t localMilliseconds, std::int64_t minutesEast) {
  return ClockMilliseconds(StraightMilliseconds(localMilliseconds) - minutesEast * kMillisecondsPerMinute);
}

}  // namespace orvandel
