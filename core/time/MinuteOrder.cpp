/*
 * Orders minutes by their built key texts, which can differ from time order: "10000..." sorts
 * before "9999...".
 */
#include "core/time/MinuteOrder.h"

namespace orvandel {

std::strong_ordering CompareMinuteKeyTexts(RecordMinute a, RecordMinute b) {
  const int order = MinuteKey(a).compare(MinuteKey(b));
  return order < 0   ? std::strong_ordering::less
         : order > 0 ? std::strong_ordering::greater
                     : std::strong_ordering::equal;
}

}  // namespace orvandel
