#pragma once
// The system's standard time-zone bias, the one platform-specific piece of the time conversion
// (PosixTimeZoneBias.cpp, WindowsTimeZoneBias.cpp).

#include <string>

namespace orvandel {

// The zone the standard bias is taken from, as the user or the system names it, so that a program
// can say which it is and refuse a zone that does not exist.
struct StandardZone {
  // "Europe/Dublin", "CET-1CEST,M3.5.0,M10.5.0/3" (as TZ gives it), or the system's zone; empty
  // where the system does not say.
  std::string name;
  bool fromEnvironment = false;  // named by TZ rather than the system's setting
  // False when TZ names a zone this system has no data for: the C library then keeps UTC
  // without a word, and the bias would silently be 0.
  bool known = true;
  // The abbreviation of the standard offset ("GMT" for Irish winter time, "CET"); empty if none.
  std::string abbreviation;
};

StandardZone SystemStandardZone();

// Minutes to add to local standard time to get UTC (-60 for one hour east of Greenwich),
// daylight saving never included.
int SystemStandardBiasMinutes();

}  // namespace orvandel
