#include "core/readings/FloatText.h"

#include <charconv>
#include <cmath>

namespace orvandel {

double ShortestDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  double shortest = 0.0;
  std::from_chars(text, end, shortest);
  return shortest;
}

}  // namespace orvandel
