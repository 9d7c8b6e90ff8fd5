/*
 * Prints a record minute as its digit key; a DateTime is first rounded to whole milliseconds.
 */
#include "core/time/MinuteKey.h"

#include <cstdio>

#include "core/time/CalendarYear.h"

namespace orvandel {

std::string MinuteKey(RecordMinute minute) {
  const CivilDate date = DateOfDay(minute.day);
  char text[48];
  // Minute 845 gives "1405". A minus sign counts towards the year's width, so year -5 prints as
  // "-005".
  const int length =
      std::snprintf(text, sizeof text, "%04lld%02d%02d%02d%02d", static_cast<long long>(date.year),
                    date.month, date.day, minute.minuteOfDay / 60, minute.minuteOfDay % 60);
  return std::string(text, static_cast<std::size_t>(length));
}

std::string MinuteKey(DateTime t) { return MinuteKey(MinuteOfMilliseconds(DateTimeToMilliseconds(t))); }

}  // namespace orvandel
