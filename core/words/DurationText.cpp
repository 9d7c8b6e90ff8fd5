#include "core/words/DurationText.h"

namespace orvandel {
namespace {

std::string Part(std::int64_t count, const char* unit) {
  return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

}  // namespace

std::string DurationText(std::int64_t milliseconds) {
  const std::int64_t seconds = milliseconds / 1000;
  if (seconds < 60) return Part(seconds, "second");
  const std::int64_t parts[] = {seconds / 86400, seconds % 86400 / 3600, seconds % 3600 / 60};
  const char* units[] = {"day", "hour", "minute"};
  std::string text;
  for (std::size_t i = 0; i < 3; ++i) {
    if (parts[i] != 0) text += (text.empty() ? "" : " ") + Part(parts[i], units[i]);
  }
  return text;
}

}  // namespace orvandel
