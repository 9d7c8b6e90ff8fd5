#pragma once
// The coverage calendar of a history file (or of a merge's sources) from its report: what the
// command line's picture file and the windows' details view both draw.

#include <string>
#include <vector>

#include "core/report/HistoryReport.h"
#include "core/words/Wording.h"
#include "Shapes.h"

namespace orvandel::plot {

// "local standard time, UTC+01:00": how the calendar's days are cut, for its legend.
std::string StandardTimeBasis(int minutesEast, const Wording& wording = EnglishWording());

// The calendar of one report; `title` is the file's name.
Picture FileCalendar(const std::string& title, const HistoryReport& report, const std::string& timeBasis,
                     const Wording& wording = EnglishWording());
// For a merge: the calendar of the minutes all sources hold, and a band per source.
Picture MergeCalendar(const std::string& title, const std::vector<std::string>& sources,
                      const std::vector<HistoryReport>& reports, const std::string& timeBasis);

}  // namespace orvandel::plot
