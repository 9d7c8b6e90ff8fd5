#pragma once
// The calendar that record times are read in: the computer's standard time (its zone's offset
// without daylight saving), or the offset given with --utc-offset for a station kept elsewhere.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace orvandel::cli {

// Minutes east of UTC of "+HH:MM", "-HH:MM" (or "HHMM", "HH"); empty when the text is none.
std::optional<int> ParseUtcOffset(const std::string& text);
// "+01:00", "-05:30".
std::string UtcOffsetText(int minutesEast);

// The option as a verb declares it, and what it says about the basis in force.
class TimeBasisOption {
 public:
  void Define(CLI::App& verb);
  // Sets the record clock for this run (the offset given, or the system's as at start-up).
  void Apply() const;
  int MinutesEast() const;
  // Where the offset comes from: the option, or the system's zone (named as TZ or tzname say).
  std::string Source() const;
  bool Given() const { return minutesEast_.has_value(); }

 private:
  std::optional<int> minutesEast_;
};

inline constexpr const char* kTimeBasisHelp =
    "Calendar for record times: +HH:MM or -HH:MM east of UTC, standard time (no daylight saving). "
    "Without it, the computer's standard time is used.";

}  // namespace orvandel::cli
