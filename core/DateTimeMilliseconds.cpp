/*
 * Throws the error for the inline conversion, which calls it out of line.
 */
#include "DateTimeMilliseconds.h"

#include "Errors.h"

namespace orvandel {

void ThrowInvalidTime(DateTime t) { throw TimeError(t); }

}  // namespace orvandel
