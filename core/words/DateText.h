#pragma once
// Days and minutes as people read them, in the calendar of record times (local standard time):
// "2024-01-03" and "2024-01-03 14:05". With seconds, DateTimeText.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvandel {

// A day since 1899-12-30 as "yyyy-mm-dd".
std::string DateText(std::int64_t day);

// A month's English name, "January" for 1, and its short name, "Jan" (a text of the catalogue).
std::string_view MonthName(int month);
std::string_view ShortMonthName(int month);

// Milliseconds since 1899-12-30 00:00 as "yyyy-mm-dd hh:nn", the seconds dropped.
std::string MinuteText(std::int64_t milliseconds);

}  // namespace orvandel
