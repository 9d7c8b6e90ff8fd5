// The one platform-specific piece of the time conversion, on Windows: the standard bias, as the
// system's zone settings give it. The C run time's own zone handling is not asked: it reads TZ
// its own way and disagrees with the system.
#include <windows.h>

#include "core/time/TimeZoneBias.h"
#include "core/WindowsText.h"

namespace orvandel {

int SystemStandardBiasMinutes() {
  TIME_ZONE_INFORMATION info{};
  // Bias + StandardBias is the offset while standard time is in force (StandardBias is 0 in
  // every zone the system ships, but a custom zone may set it). Filled in whatever the result.
  GetTimeZoneInformation(&info);
  return static_cast<int>(info.Bias + info.StandardBias);
}

// Windows reads no TZ: the zone is the system's setting, always one it knows.
StandardZone SystemStandardZone() {
  DYNAMIC_TIME_ZONE_INFORMATION info{};
  GetDynamicTimeZoneInformation(&info);
  StandardZone zone;
  zone.name = Utf8FromWide(info.TimeZoneKeyName);
  zone.abbreviation = Utf8FromWide(info.StandardName);
  return zone;
}

}  // namespace orvandel
