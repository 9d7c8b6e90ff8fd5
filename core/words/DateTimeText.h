#pragma once
// A record clock's time as people and machines read it, the same in every front end.

#include <cstdint>
#include <string>

namespace orvandel {

// Milliseconds since 1899-12-30 00:00 as "yyyy-mm-dd hh:nn:ss".
std::string DateTimeText(std::int64_t milliseconds);

// An offset from UTC as "+01:00" or "-05:30".
std::string UtcOffsetText(int minutesEast);

// A local standard time as ISO 8601 with its offset, "2024-01-01T00:00:00+01:00" ("...Z" at 0).
std::string IsoDateTimeText(std::int64_t localMilliseconds, int minutesEast);

}  // namespace orvandel
