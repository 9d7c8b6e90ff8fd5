#pragma once
// A record clock's time as people read it, and as machines read it, the same in every front end.

#include <cstdint>
#include <string>

namespace orvandel {

// Milliseconds since 1899-12-30 00:00 as "yyyy-mm-dd hh:nn:ss".
std::string DateTimeText(std::int64_t milliseconds);

// An offset east of UTC as "+01:00", "-05:30", "+00:00".
std::string UtcOffsetText(int minutesEast);

// The same time as ISO 8601 with its offset, for every JSON document: "2024-01-01T00:00:00+01:00",
// "...Z" at offset 0. `localMilliseconds` are in the calendar `minutesEast` east of UTC.
std::string IsoDateTimeText(std::int64_t localMilliseconds, int minutesEast);

}  // namespace orvandel
