#include "TimeBasis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>

#include "UnixTime.h"

namespace orvandel::cli {

std::optional<int> ParseUtcOffset(const std::string& text) {
  static const std::regex kPattern(R"(([+-])(\d{2}):?(\d{2})?)");
  std::smatch match;
  if (!std::regex_match(text, match, kPattern)) return std::nullopt;
  const int hours = std::stoi(match[2]);
  const int minutes = match[3].matched ? std::stoi(match[3]) : 0;
  if (hours > 14 || minutes > 59 || (hours == 14 && minutes > 0)) return std::nullopt;
  const int total = hours * 60 + minutes;
  return match[1] == "-" ? -total : total;
}

std::string UtcOffsetText(int minutesEast) {
  const int magnitude = minutesEast < 0 ? -minutesEast : minutesEast;
  char text[16];
  std::snprintf(text, sizeof text, "%c%02d:%02d", minutesEast < 0 ? '-' : '+', magnitude / 60,
                magnitude % 60);
  return text;
}

void TimeBasisOption::Define(CLI::App& verb) {
  verb.add_option_function<std::string>(
          "--utc-offset",
          [this](const std::string& text) {
            minutesEast_ = ParseUtcOffset(text);
            if (!minutesEast_)
              throw CLI::ValidationError("--utc-offset", "expected +HH:MM or -HH:MM, not '" + text + "'");
          },
          kTimeBasisHelp)
      ->option_text("[+-]HH:MM");
}

void TimeBasisOption::Apply() const {
  if (minutesEast_) LocalEpoch = LocalEpochForBias(-*minutesEast_);
}

int TimeBasisOption::MinutesEast() const {
  // LocalEpoch is 2 days less the bias: what is in force, whichever way it was set.
  return static_cast<int>(std::llround((LocalEpoch - 2.0) * 1440.0));
}

std::string TimeBasisOption::Source() const {
  if (minutesEast_) return "given with --utc-offset";
  tzset();
  std::string zone = "the computer's standard time (zone ";
  zone += tzname[0];
  if (const char* tz = std::getenv("TZ")) {
    zone += ", TZ=";
    zone += tz;
  }
  return zone + ")";
}

}  // namespace orvandel::cli
