#pragma once
// The coverage calendar as an SVG file, written as every output is: beside its place, synced,
// then moved there, so an existing picture is never left half-written.

#include <span>
#include <string>
#include <vector>

#include "core/report/HistoryReport.h"
#include "Shapes.h"

namespace orvandel::cli {

// The calendar of one report, or of a merge's sources (each report's coverage stays borrowed).
plot::Picture CalendarPicture(const std::string& title, const HistoryReport& report, int minutesEast);
// For a merge: the calendar of the minutes all sources hold, and a band per source.
plot::Picture MergeCalendarPicture(const std::string& title, const std::vector<std::string>& sources,
                                   const std::vector<HistoryReport>& reports, int minutesEast);

// Why the picture may not go where asked, found before the run writes anything: its name reaches a
// source or another output of the run (through links and other spellings, a dangling link too;
// --force does not change that), names a PNG, which it is not, is taken and `replace` is false, or
// its place takes no new file. Empty when it may.
std::string PictureRefusal(std::ostream& err, const std::string& picture, std::span<const std::string> sources,
                           std::span<const std::string> outputs, bool replace);

// Throws OutputExists when something is at the path and `replace` is false, and a
// std::runtime_error naming the file and the reason when it cannot be written.
void WriteSvgFile(const std::string& path, const plot::Picture& picture, bool replace);

}  // namespace orvandel::cli
