/*
 * Fills in a calendar description from finished history reports and has LayOutCoverage turn it
 * into a picture. One report goes in as it stands; for a merge the coverages are pooled first, and
 * each is also kept as a source band. The description only points at the coverages, so they must
 * live until the layout returns.
 */
#include "FileCalendar.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "CoverageLayout.h"

namespace orvandel::plot {

std::string StandardTimeBasis(int minutesEast, const Wording& wording) {
  // The sign is written apart from the digits because -30 / 60 is 0 and would lose it: -30 gives
  // "-00:30", 330 gives "+05:30".
  const int magnitude = minutesEast < 0 ? -minutesEast : minutesEast;
  char offset[16];
  std::snprintf(offset, sizeof offset, "%c%02d:%02d", minutesEast < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return Fill(wording.Text("Calendar", "local standard time, UTC%1"), {offset});
}

Picture FileCalendar(const std::string& title, const HistoryReport& report, const std::string& timeBasis,
                     const Wording& wording) {
  CoverageCalendar calendar;
  calendar.title = title;
  calendar.coverage = &report.coverage;
  calendar.intervalMinutes = report.usualIntervalMinutes;
  calendar.timeBasis = timeBasis;
  calendar.wording = &wording;
  return LayOutCoverage(calendar);
}

Picture MergeCalendar(const std::string& title, const std::vector<std::string>& sources,
                      const std::vector<HistoryReport>& reports, const std::string& timeBasis) {
  Coverage merged;
  CoverageCalendar calendar;
  // Stays empty when no report knows its interval; reports of 5 and 30 minutes give 5.
  std::optional<std::int64_t> interval;
  // Names and reports pair by index, so `sources` needs at least as many entries as `reports`.
  for (std::size_t i = 0; i < reports.size(); ++i) {
    merged.Include(reports[i].coverage);
    calendar.sources.push_back({sources[i], &reports[i].coverage});
    // A day of the merge expects as many records as its most frequent source logs.
    if (reports[i].usualIntervalMinutes)
      interval = std::min(interval.value_or(*reports[i].usualIntervalMinutes), *reports[i].usualIntervalMinutes);
  }
  calendar.title = title;
  calendar.coverage = &merged;
  calendar.intervalMinutes = interval;
  calendar.timeBasis = timeBasis;
  return LayOutCoverage(calendar);
}

}  // namespace orvandel::plot
