// The one platform-specific piece of the time conversion, on POSIX systems: the standard bias.
#include <ctime>

#include "UnixTime.h"

namespace orvandel {

int SystemStandardBiasMinutes() {
  // tzset() reads TZ (a POSIX rule such as "CET-1CEST,M3.5.0,M10.5.0/3" needs no database)
  // and sets `timezone` to the standard offset in seconds west of Greenwich.
  tzset();
  return static_cast<int>(timezone / 60);
}

}  // namespace orvandel
