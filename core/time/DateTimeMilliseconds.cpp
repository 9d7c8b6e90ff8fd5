/*
 * Keeps the throw out of line, apart from the inlined conversion.
 */
#include "core/time/DateTimeMilliseconds.h"

#include "core/Errors.h"

namespace orvandel {

void ThrowInvalidTime(DateTime t) { throw TimeError(t); }

}  // namespace orvandel
