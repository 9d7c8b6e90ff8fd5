#pragma once
// The calendar that record times are read in: the computer's standard time (its zone's offset
// without daylight saving), or the offset given with --utc-offset for a station kept elsewhere.

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "core/time/TimeZoneBias.h"
#include "core/words/DateTimeText.h"

namespace orvandel::cli {

// Minutes east of UTC of "+HH:MM", "-HH:MM" (or "HHMM", "HH"); empty when the text is none.
std::optional<int> ParseUtcOffset(const std::string& text);
// "+01:00", "-05:30".
using orvandel::UtcOffsetText;

// Minutes east of UTC of the record clock in force, whichever way it was set.
int StandardMinutesEast();

// The option as a verb declares it, and what it says about the basis in force.
class TimeBasisOption {
 public:
  void Define(CLI::App& verb);
  // Sets the record clock for this run (the offset given, or the system's as at start-up).
  // Throws UsageError when no offset is given and TZ names a zone the system does not know:
  // its years would silently be cut in UTC.
  void Apply() const;
  int MinutesEast() const;
  // Where the offset comes from, for people: "given with --utc-offset", or the zone as the user
  // or the system names it, "the winter time of Europe/Dublin (GMT, from TZ)".
  std::string Source() const;
  // The same for scripts: "utc_offset", "tz" or "system".
  std::string SourceCode() const;
  bool Given() const { return minutesEast_.has_value(); }
  // The zone, unless the offset was given.
  std::optional<StandardZone> Zone() const;

 private:
  std::string verb_;
  std::optional<int> minutesEast_;
};

// For a verb that shows record times but has no --utc-offset (concat): a line on `err` when TZ
// names a zone the system does not know, since its times are then in UTC.
void WarnOfUnknownZone(std::ostream& err);
// What the record times shown are: "local standard time", or "UTC" where the zone is unknown and
// no offset was given, as WarnOfUnknownZone says.
std::string RecordTimesName();

inline constexpr const char* kTimeBasisHelp =
    "Calendar for record times: +HH:MM or -HH:MM east of UTC, standard time (no daylight saving). "
    "Without it, the computer's standard time is used.";

}  // namespace orvandel::cli
