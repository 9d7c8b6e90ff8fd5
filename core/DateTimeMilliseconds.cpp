#include "DateTimeMilliseconds.h"

#include <string>

#include "Errors.h"

namespace orvandel {

void ThrowInvalidTime(DateTime t) {
  throw TimeError("Invalid record time: " + std::to_string(t) + " is not a valid date");
}

}  // namespace orvandel
