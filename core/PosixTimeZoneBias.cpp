// The one platform-specific piece of the time conversion, on POSIX systems: the standard bias.
#include <algorithm>
#include <ctime>

#include "TimeZoneBias.h"

namespace orvandel {
namespace {

// Seconds east of Greenwich in force at 12:00 UTC on a day of this year.
long OffsetOn(int year, int month, int day) {
  std::tm noon{};
  noon.tm_year = year - 1900;
  noon.tm_mon = month - 1;
  noon.tm_mday = day;
  noon.tm_hour = 12;
  const std::time_t at = ::timegm(&noon);
  std::tm local{};
  ::localtime_r(&at, &local);
  return local.tm_gmtoff;
}

}  // namespace

int SystemStandardBiasMinutes() {
  // Standard time is the zone's winter time, the smaller of its offsets in January and July
  // (either hemisphere). glibc's `timezone` is not: the time-zone database keeps Irish winter
  // time as a negative daylight saving, so Europe/Dublin would get -60 there instead of 0.
  // TZ may name a zone of the database or hold a POSIX rule such as "CET-1CEST,M3.5.0,M10.5.0/3".
  tzset();
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  ::gmtime_r(&now, &today);
  const int year = today.tm_year + 1900;
  const long standard = std::min(OffsetOn(year, 1, 1), OffsetOn(year, 7, 1));
  return static_cast<int>(-standard / 60);
}

}  // namespace orvandel
