#pragma once
// The coverage calendar as shapes: the file's name and span as a title, one row of day tiles per
// year coloured by the share of expected minutes that hold records, a mark on days with records
// out of order or in a doubled minute, and a legend. For a merge, a band per source under each
// year shows which days it held alone and which it shared. No toolkit: SVG, QPainter and GDI only
// draw the picture this returns.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CalendarGrid.h"
#include "core/report/Coverage.h"
#include "core/words/Wording.h"
#include "Shapes.h"

namespace orvandel::plot {

struct CalendarSource {
  std::string name;
  const Coverage* coverage = nullptr;
};

struct CoverageCalendar {
  std::string title;  // the file's name
  const Coverage* coverage = nullptr;
  // One record expected every so many minutes; unknown: a day with any record counts as full.
  std::optional<std::int64_t> intervalMinutes;
  std::string timeBasis;                // how the days are cut, e.g. "local standard time, UTC+01:00"
  std::vector<CalendarSource> sources;  // a merge's sources, earliest preferred; empty otherwise
  // The picture's language: English for every file, the desktop's in a window.
  const Wording* wording = &EnglishWording();
};

Picture LayOutCoverage(const CoverageCalendar& calendar);
// Where the picture's days go, for outputs that answer a pointer and for tests.
CalendarGrid GridOf(const CoverageCalendar& calendar);

// The years that get a row: those the clusters of days with data reach, at most kMostYearRows
// (then the years with the most records).
std::vector<std::int64_t> CalendarYears(const Coverage& coverage);

}  // namespace orvandel::plot
