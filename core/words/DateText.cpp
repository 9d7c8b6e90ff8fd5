/*
 * Writes days, months and minutes of record time as text. A day number becomes a calendar date
 * before printing; MinuteText splits its milliseconds into day and minute, then appends the clock
 * to DateText's result. Month names come from fixed tables.
 */
#include "core/words/DateText.h"

#include <cstdio>

#include "core/time/CalendarYear.h"
#include "core/time/MinuteKey.h"
#include "core/words/Wording.h"

namespace orvandel {

std::string DateText(std::int64_t day) {
  const CivilDate date = DateOfDay(day);
  char text[32];
  const long long year = date.year;  // years before 0 as ISO 8601 writes them: "-0838"
  // The sign is printed apart so that the padding covers four digits: year -5 gives "-0005", where
  // "%04lld" alone would give "-005".
  std::snprintf(text, sizeof text, "%s%04lld-%02d-%02d", year < 0 ? "-" : "", year < 0 ? -year : year, date.month,
                date.day);
  return text;
}

// `month` must be 1..12, as CivilDate holds it; the table index is not checked.
std::string_view MonthName(int month) {
  static constexpr std::string_view kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};
  return kNames[month - 1];
}

std::string_view ShortMonthName(int month) {
  static constexpr const char* kNames[] = {
      TextOf("Calendar", "Jan"), TextOf("Calendar", "Feb"), TextOf("Calendar", "Mar"), TextOf("Calendar", "Apr"),
      TextOf("Calendar", "May"), TextOf("Calendar", "Jun"), TextOf("Calendar", "Jul"), TextOf("Calendar", "Aug"),
      TextOf("Calendar", "Sep"), TextOf("Calendar", "Oct"), TextOf("Calendar", "Nov"), TextOf("Calendar", "Dec")};
  return kNames[month - 1];
}

std::string MinuteText(std::int64_t milliseconds) {
  const RecordMinute minute = MinuteOfMilliseconds(milliseconds);
  char clock[16];
  // Minute 845 gives " 14:05", the leading space parting it from the date.
  std::snprintf(clock, sizeof clock, " %02d:%02d", minute.minuteOfDay / 60, minute.minuteOfDay % 60);
  return DateText(minute.day) + clock;
}

}  // namespace orvandel
