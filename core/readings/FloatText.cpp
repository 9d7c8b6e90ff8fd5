#include "core/readings/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace orvandel {
namespace {

// Below 10,000 floats lie closer together than 0.001, so a float that is some whole number of
// hundredths is only that one, and its shortest text has as few decimals as read it back; at
// and above 100,000 a whole number's shortest text may be in exponent form.
constexpr float kLeast = 0.01f;
constexpr float kBeyond = 10'000.0f;
constexpr double kScales[] = {1.0, 10.0, 100.0};

char* Decimal(char* at, std::int64_t scaled, int decimals) {
  if (scaled < 0) {
    *at++ = '-';
    scaled = -scaled;
  }
  const auto scale = static_cast<std::int64_t>(kScales[decimals]);
  at = std::to_chars(at, at + 8, scaled / scale).ptr;
  if (decimals == 0) return at;
  *at++ = '.';
  std::int64_t fraction = scaled % scale;
  for (int i = decimals - 1; i >= 0; --i, fraction /= 10) at[i] = static_cast<char>('0' + fraction % 10);
  return at + decimals;
}

}  // namespace

char* ShortestText(char* at, char* end, float value) {
  const float magnitude = std::fabs(value);
  if (magnitude >= kLeast && magnitude < kBeyond) {
    for (int decimals = 0; decimals < 3; ++decimals) {
      const double scaled = std::nearbyint(static_cast<double>(value) * kScales[decimals]);
      if (static_cast<float>(scaled / kScales[decimals]) == value)
        return Decimal(at, static_cast<std::int64_t>(scaled), decimals);
    }
  }
  return std::to_chars(at, end, value).ptr;
}

double ShortestDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
  const char* end = ShortestText(text, text + sizeof text, value);
  double shortest = 0.0;
  std::from_chars(text, end, shortest);
  return shortest;
}

}  // namespace orvandel
