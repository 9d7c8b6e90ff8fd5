#pragma once
// The order of two minute keys, which is plain byte-wise order of the texts, computed without
// building them wherever that gives the same answer.

#include <compare>
#include <cstdint>
#include <tuple>

#include "core/time/CalendarYear.h"
#include "core/time/MinuteKey.h"

namespace orvandel {

// Days whose year prints as exactly four digits: there text order is time order.
inline constexpr DayRange kFourDigitYears{DayOfDate(0, 1, 1), DayOfDate(10000, 1, 1)};

// The order of the two key texts themselves, built and compared.
std::strong_ordering CompareMinuteKeyTexts(RecordMinute a, RecordMinute b);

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

}  // namespace orvandel
