/*
 * Writes record times to the second, in plain form and as ISO 8601. IsoDateTimeText builds on the
 * plain text and appends the offset, which only labels the local time and does not shift it.
 */
#include "core/words/DateTimeText.h"

#include <cstdio>

#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"
#include "core/time/MinuteKey.h"

namespace orvandel {

std::string DateTimeText(std::int64_t milliseconds) {
  const RecordMinute minute = MinuteOfMilliseconds(milliseconds);
  const CivilDate date = DateOfDay(minute.day);
  const std::int64_t inMinute = milliseconds % kMillisecondsPerMinute;
  // The remainder takes the sign of the count, while the time of day is its magnitude: -86,405,000
  // ms leaves -5000 and prints as second 05 of day -1.
  const auto second = static_cast<int>((inMinute < 0 ? -inMinute : inMinute) / 1000);
  char text[64];
  // A year before 0 keeps four digits after its sign, as ISO 8601 writes it: "-0838".
  const long long year = date.year;
  std::snprintf(text, sizeof text, "%s%04lld-%02d-%02d %02d:%02d:%02d", year < 0 ? "-" : "", year < 0 ? -year : year,
                date.month, date.day, minute.minuteOfDay / 60, minute.minuteOfDay % 60, second);
  return text;
}

std::string UtcOffsetText(int minutesEast) {
  // Splitting the magnitude keeps the sign out of both fields: -330 gives "-05:30", and -30 gives
  // "-00:30", where the hour alone could not show it.
  const int magnitude = minutesEast < 0 ? -minutesEast : minutesEast;
  char text[16];
  std::snprintf(text, sizeof text, "%c%02d:%02d", minutesEast < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return text;
}

std::string IsoDateTimeText(std::int64_t localMilliseconds, int minutesEast) {
  std::string text = DateTimeText(localMilliseconds);
  text[text.find(' ')] = 'T';  // after the date, however many digits its year has
  return text + (minutesEast == 0 ? "Z" : UtcOffsetText(minutesEast));
}

}  // namespace orvandel
