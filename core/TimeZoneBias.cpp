// The one platform-specific piece of the time conversion: the standard time-zone bias.
#include "UnixTime.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

namespace orvandel {

int SystemStandardBiasMinutes() {
#ifdef _WIN32
  TIME_ZONE_INFORMATION info{};
  GetTimeZoneInformation(&info);  // the standard bias is filled in whatever the result
  return static_cast<int>(info.Bias);
#else
  // tzset() reads TZ (a POSIX rule such as "CET-1CEST,M3.5.0,M10.5.0/3" needs no database)
  // and sets `timezone` to the standard offset in seconds west of Greenwich.
  tzset();
  return static_cast<int>(timezone / 60);
#endif
}

}  // namespace orvandel
