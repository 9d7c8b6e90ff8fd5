#pragma once
// The system's standard time-zone bias, the one platform-specific piece of the time conversion
// (PosixTimeZoneBias.cpp, WindowsTimeZoneBias.cpp).

namespace orvandel {

// Minutes to add to local standard time to get UTC (-60 for one hour east of Greenwich),
// daylight saving never included.
int SystemStandardBiasMinutes();

}  // namespace orvandel
