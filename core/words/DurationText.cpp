#include "core/words/DurationText.h"

namespace orvandel {
namespace {

// Each unit's count in its singular or plural, as whole texts: a language words both its own way.
std::string Part(std::int64_t count, const char* one, const char* many, const Wording& wording) {
  return Fill(wording.Text("Report", count == 1 ? one : many), {std::to_string(count)});
}

}  // namespace

std::string DurationText(std::int64_t milliseconds, const Wording& wording) {
  const std::int64_t seconds = milliseconds / 1000;
  if (seconds < 60) return Part(seconds, TextOf("Report", "%1 second"), TextOf("Report", "%1 seconds"), wording);
  const std::int64_t parts[] = {seconds / 86400, seconds % 86400 / 3600, seconds % 3600 / 60};
  const char* ones[] = {TextOf("Report", "%1 day"), TextOf("Report", "%1 hour"), TextOf("Report", "%1 minute")};
  const char* manys[] = {TextOf("Report", "%1 days"), TextOf("Report", "%1 hours"), TextOf("Report", "%1 minutes")};
  std::string text;
  for (std::size_t i = 0; i < 3; ++i) {
    if (parts[i] != 0) text += (text.empty() ? "" : " ") + Part(parts[i], ones[i], manys[i], wording);
  }
  return text;
}

}  // namespace orvandel
