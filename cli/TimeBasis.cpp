/*
 * Reads the --utc-offset word as minutes east of UTC and settles the calendar for record times.
 * Define hooks the option into a verb, parsing fills in the offset, and Apply then puts it into
 * the shared LocalEpoch. StandardMinutesEast works back from LocalEpoch, so it reflects a given
 * offset only once Apply has run. Without an offset, LocalEpoch stays as it was.
 */
#include "TimeBasis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>

#include "core/time/UnixTime.h"
#include "UsageError.h"

namespace orvandel::cli {

std::optional<int> ParseUtcOffset(const std::string& text) {
  static const std::regex kPattern(R"(([+-])(\d{2}):?(\d{2})?)");
  std::smatch match;
  if (!std::regex_match(text, match, kPattern)) return std::nullopt;
  const int hours = std::stoi(match[2]);
  const int minutes = match[3].matched ? std::stoi(match[3]) : 0;
  if (hours > 14 || minutes > 59 || (hours == 14 && minutes > 0)) return std::nullopt;
  // The sign goes on the sum, so it covers the minutes too: "-05:30" gives 5 * 60 + 30 = 330, then
  // -330.
  const int total = hours * 60 + minutes;
  return match[1] == "-" ? -total : total;
}

namespace {

// "+15:00" has the form but no zone is so far east; "CET" has not the form.
[[noreturn]] void RefuseOffset(const std::string& text, const std::string& verb) {
  static const std::regex kForm(R"([+-]\d{2}(:?\d{2})?)");
  // Reached only after ParseUtcOffset refused the text, so one that has the form, such as
  // "+14:30", failed on its range.
  if (std::regex_match(text, kForm)) {
    throw UsageError("the offset " + text + " is out of range: --utc-offset takes -14:00 to +14:00, "
                     "with minutes below 60",
                     HelpCommandOf(verb));
  }
  throw UsageError("--utc-offset takes +HH:MM or -HH:MM, not '" + text + "'", HelpCommandOf(verb));
}

std::string UnknownZoneText(const StandardZone& zone) {
  return "the time zone '" + zone.name + "' that TZ names is not known to this system";
}

}  // namespace

// The callback holds `this`, so the object must stay in place until parsing is over. The verb's
// name is kept for the help named in errors, which Apply may throw later.
void TimeBasisOption::Define(CLI::App& verb) {
  verb_ = verb.get_name();
  verb.add_option_function<std::string>(
          "--utc-offset",
          [this](const std::string& text) {
            minutesEast_ = ParseUtcOffset(text);
            if (!minutesEast_) RefuseOffset(text, verb_);
          },
          kTimeBasisHelp)
      ->option_text("[+-]HH:MM");
}

void TimeBasisOption::Apply() const {
  if (minutesEast_) {
    // A bias counts minutes west of UTC, hence the changed sign: +01:00 goes in as -60.
    LocalEpoch = LocalEpochForBias(-*minutesEast_);
    return;
  }
  const StandardZone zone = SystemStandardZone();
  if (!zone.known) {
    throw UsageError(UnknownZoneText(zone) + "; set TZ to a zone such as Europe/Berlin or a rule such as "
                     "CET-1, or give --utc-offset",
                     HelpCommandOf(verb_));
  }
}

std::optional<StandardZone> TimeBasisOption::Zone() const {
  if (minutesEast_) return std::nullopt;
  return SystemStandardZone();
}

std::string TimeBasisOption::SourceCode() const {
  if (minutesEast_) return "utc_offset";
  return SystemStandardZone().fromEnvironment ? "tz" : "system";
}

void WarnOfUnknownZone(std::ostream& err) {
  const StandardZone zone = SystemStandardZone();
  if (!zone.known) err << UnknownZoneText(zone) << ": record times are shown in UTC\n";
}

std::string RecordTimesName() {
  // The zone alone does not decide: with an unknown TZ but +01:00 applied, the times are not in
  // UTC.
  if (StandardMinutesEast() == 0 && !SystemStandardZone().known) return "UTC";
  return "local standard time";
}

// Rounded rather than cut off, since most minutes are no exact binary fraction of a day: +01:00
// makes LocalEpoch about 2.041667, and the product may land just below 60.
int StandardMinutesEast() {
  // LocalEpoch is 2 days less the bias.
  return static_cast<int>(std::llround((LocalEpoch - 2.0) * 1440.0));
}

int TimeBasisOption::MinutesEast() const { return StandardMinutesEast(); }

std::string TimeBasisOption::Source() const {
  if (minutesEast_) return "given with --utc-offset";
  const StandardZone zone = SystemStandardZone();
  std::string text = "the winter time of " + (zone.name.empty() ? std::string("the computer's zone") : zone.name) + " (";
  if (!zone.abbreviation.empty()) text += zone.abbreviation + ", ";
  return text + (zone.fromEnvironment ? "from TZ)" : "the computer's zone)");
}

}  // namespace orvandel::cli
