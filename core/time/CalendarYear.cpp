/*
 * Finds a time's year after rounding to milliseconds, which can carry it past midnight.
 */
#include "core/time/CalendarYear.h"

#include "core/time/MinuteKey.h"

namespace orvandel {

std::int64_t YearOf(DateTime t) { return YearOfDay(MinuteOfMilliseconds(DateTimeToMilliseconds(t)).day); }

}  // namespace orvandel
