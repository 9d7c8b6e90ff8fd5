/*
 * Turns a coverage calendar into a flat list of shapes with hover texts, from the title down to
 * the notes on years left out. LayOutCoverage works from top to bottom: the calendar's rows return
 * where they end, the legend starts there, and the final height is known only after the last line.
 * Shapes are added in painting order, so whatever must cover another shape comes after it.
 * CalendarYears chooses the rows for both the grid and the notes, so a year with records is either
 * drawn or named as not drawn.
 */
#include "CoverageLayout.h"

#include <algorithm>
#include <map>
#include <set>

#include "CalendarGrid.h"
#include "ColourScale.h"
#include "core/words/DateText.h"
#include "core/words/GroupedNumber.h"
#include "ShapeBuilding.h"

namespace orvandel::plot {
namespace {

constexpr double kTitleSize = 16;
constexpr double kTextSize = 12;
constexpr double kSmallSize = 10;
constexpr double kLegendSwatch = 10;
constexpr double kLegendLine = 18;
// With the grid's 54 columns of 12 this is 60 + 648 + 16 = 724; the legend wraps against the same
// width.
constexpr double kPictureWidth = kGridLeft + kGridWidth + kMargin;
constexpr Colour kBackground{255, 255, 255};
// The calendar's first row starts under the title and the subtitle.
constexpr double kGridTop = kMargin + kTitleSize + 30;

// Both ends are inclusive, so callers that keep an exclusive end pass it less one.
std::string SpanText(std::int64_t first, std::int64_t last, const Wording& w) {
  return first == last ? DateText(first) : Fill(w.Text("Calendar", "%1 to %2"), {DateText(first), DateText(last)});
}


Text Label(double x, double y, std::string text, double size, Anchor anchor = Anchor::Start, bool bold = false) {
  return Text{x, y, std::move(text), size, kInk, anchor, bold};
}

// What a day shows: not drawn (outside the data's clusters) or a step of the share scale.
constexpr int kNotShown = -1;

// Keeps references to the calendar, its coverage and the picture, so all three must outlive the
// painter.
class CalendarPainter {
 public:
  CalendarPainter(const CoverageCalendar& calendar, Picture& picture)
      : calendar_(calendar), coverage_(*calendar.coverage), picture_(picture) {
    // A cluster names its last day while a DayRange stops before its end, hence the + 1: days 10
    // to 12 become 10 up to 13.
    for (const DayCluster& cluster : coverage_.Clusters()) spans_.push_back({cluster.firstDay, cluster.lastDay + 1});
  }

  // Within a row the order matters: the separators cut up rectangles already drawn, and the marks
  // must lie on top of their tiles.
  double Draw() {
    const CalendarGrid grid = GridOf(calendar_);
    for (const YearRow& row : grid.Rows()) {
      DrawLabels(row);
      DrawTiles(row);
      DrawSeparators(row);
      DrawMarks(row);
      for (std::size_t band = 0; band < calendar_.sources.size(); ++band) DrawBand(row, band);
    }
    return grid.Bottom();
  }

 private:
  // Days between two clusters stay blank, unlike days without records inside a cluster, which get
  // a grey tile.
  bool Shown(std::int64_t day) const {
    return std::any_of(spans_.begin(), spans_.end(), [&](const DayRange& span) { return span.Contains(day); });
  }

  const DayCoverage* Find(std::int64_t day) const {
    const auto found = coverage_.Days().find(day);
    return found == coverage_.Days().end() ? nullptr : &found->second;
  }

  // An unknown interval counts as one expected record a day, so a single held minute already makes
  // a day full.
  std::int64_t Interval() const { return calendar_.intervalMinutes.value_or(kMinutesPerDay); }

  // Returns kNotShown or an index into kShareScale, which is why the callers can cast any other
  // value straight to an index.
  int StateOf(std::int64_t day) const {
    if (!Shown(day)) return kNotShown;
    const DayCoverage* found = Find(day);
    return static_cast<int>(found ? ShareStepOf(found->DistinctMinutes(), Interval()) : 0);
  }

  // Describes a rectangle of one or more days that share a state. Exact counts are given for a
  // single day only, since the days of a longer run share a step but not their numbers.
  std::string TileTitle(std::int64_t first, std::int64_t last, int state) const {
    const Wording& w = *calendar_.wording;
    const auto titled = [&](const std::string& what) {
      return Fill(w.Text("Calendar", "%1: %2"), {SpanText(first, last, w), what});
    };
    if (state == 0) return titled(w.Text("Calendar", "no records"));
    if (first == last) {
      // Find cannot give null here: a state above 0 comes only from a day that has an entry, and
      // state 0 has returned already.
      const DayCoverage& day = *Find(first);
      const std::string records = Fill(day.records == 1 ? w.Text("Calendar", "%1 record") : w.Text("Calendar", "%1 records"),
                                       {w.Count(day.records)});
      // A day logged more often than the usual interval holds more minutes than expected: full.
      const std::int64_t expected = kMinutesPerDay / Interval();
      // Minutes are compared with the whole number of intervals in a day: an interval of 7 minutes
      // expects 1440 / 7 = 205, the remainder dropped.
      if (day.DistinctMinutes() >= expected)
        return titled(Fill(w.Text("Calendar", "every expected minute holds a record, %1"), {records}));
      return titled(Fill(w.Text("Calendar", "%1 of %2 expected minutes hold records, %3"),
                         {w.Count(day.DistinctMinutes()), w.Count(expected), records}));
    }
    if (state == static_cast<int>(kShareSteps) - 1) return titled(w.Text("Calendar", "every expected minute holds a record"));
    return titled(Fill(w.Text("Calendar", "%1 of the expected minutes hold records"),
                       {w.Text("Calendar", kShareScale[static_cast<std::size_t>(state)].label)}));
  }

  void DrawLabels(const YearRow& row) {
    Add(picture_, Label(kMargin, row.top - 4, std::to_string(row.year), kTextSize, Anchor::Start, true));
    for (int month = 1; month <= 12; ++month) {
      const std::int64_t first = DayOfDate(row.year, month, 1);
      // A month's name stands over the week column that holds its first day, even when most of
      // that week belongs to the month before.
      Add(picture_, Label(CalendarGrid::TileIn(row, first).x, row.top - 4,
                          calendar_.wording->Text("Calendar", ShortMonthName(month)), kSmallSize));
    }
    constexpr const char* kWeekdays[] = {TextOf("Calendar", "Mon"), TextOf("Calendar", "Wed"), TextOf("Calendar", "Fri")};
    // Every second row is named, so i = 0, 1, 2 lands on weekday rows 0, 2 and 4, at offsets 0, 24
    // and 48.
    for (int i = 0; i < 3; ++i)
      Add(picture_, Label(kGridLeft - 4, row.top + 2 * i * kPitch + 9, calendar_.wording->Text("Calendar", kWeekdays[i]), 9,
                          Anchor::End));
  }

  // Days of one week column with the same state become one rectangle; the separators drawn
  // over it make it look like its tiles again, at a fraction of the shapes.
  void DrawTiles(const YearRow& row) {
    std::int64_t runFirst = 0;
    int runState = kNotShown;
    // Takes the last day of the run, inclusive, and draws nothing for days outside the clusters.
    const auto endRun = [&](std::int64_t last) {
      if (runState == kNotShown) return;
      const CalendarGrid::Point at = CalendarGrid::TileIn(row, runFirst);
      // The gaps between the days are included but not one after the last: three days give 2 * 12
      // + 10 = 34.
      const double height = static_cast<double>(last - runFirst) * kPitch + kTile;
      Add(picture_, Rectangle{at.x, at.y, kTile, height,
                                          kShareScale[static_cast<std::size_t>(runState)].colour, std::nullopt,
                                          TileTitle(runFirst, last, runState)});
      runState = kNotShown;
    };
    for (std::int64_t day = row.days.first; day < row.days.end; ++day) {
      const int state = StateOf(day);
      // A Monday starts a new column, so it ends the run even when the state stays the same;
      // otherwise the rectangle would grow out of the bottom of its week.
      if (state != runState || WeekdayOf(day) == 0) {
        endRun(day - 1);
        runFirst = day;
        runState = state;
      }
    }
    // No change of state follows the year's last day, so its run is closed here.
    endRun(row.days.end - 1);
  }

  void DrawSeparators(const YearRow& row) {
    for (int weekday = 1; weekday < 7; ++weekday) {
      // The middle of the gap above a weekday's tile: for weekday 1 the gap lies 10 to 12 below
      // the row's top, so the line runs at 11 with a width of 2.
      const double y = row.top + weekday * kPitch - (kPitch - kTile) / 2;
      Add(picture_, Line{kGridLeft, y, kGridLeft + kGridWidth, y, kBackground, kPitch - kTile});
    }
  }

  void DrawMarks(const YearRow& row) {
    // The days are sorted, so two lower bounds cut out this year's entries without looking at the
    // others.
    const auto from = coverage_.Days().lower_bound(row.days.first);
    const auto to = coverage_.Days().lower_bound(row.days.end);
    for (auto entry = from; entry != to; ++entry) {
      const auto& [day, coverage] = *entry;
      if (!coverage.Marked()) continue;
      const CalendarGrid::Point at = CalendarGrid::TileIn(row, day);
      // Computed the same way as the tile's own step, so that the mark's colour contrasts with the
      // tile beneath it.
      const std::size_t step = ShareStepOf(coverage.DistinctMinutes(), Interval());
      const Wording& w = *calendar_.wording;
      std::string what;
      if (coverage.doubled > 0) what = Fill(w.Text("Calendar", "%1 in a minute already held"), {w.Count(coverage.doubled)});
      if (coverage.outOfOrder > 0)
        what += (what.empty() ? "" : ", ") + Fill(w.Text("Calendar", "%1 out of order"), {w.Count(coverage.outOfOrder)});
      std::string title = Fill(w.Text("Calendar", "%1: %2"), {DateText(day), what});
      // Inset by 2 on each side, which leaves a 6 by 6 square with the tile's colour still showing
      // around it.
      Add(picture_, Rectangle{at.x + 2, at.y + 2, kTile - 4, kTile - 4, MarkColourOn(step), std::nullopt,
                                          std::move(title)});
    }
  }

  // 0 not held by this source, 1 held by it alone, 2 held by it and another.
  int BandState(std::size_t band, std::int64_t day) const {
    // Compares whole days, not minutes: two sources that hold different minutes of one day both
    // get state 2 for it.
    const auto holds = [&](std::size_t source) { return calendar_.sources[source].coverage->Days().contains(day); };
    if (!holds(band)) return 0;
    for (std::size_t other = 0; other < calendar_.sources.size(); ++other) {
      if (other != band && holds(other)) return 2;
    }
    return 1;
  }

  // Unlike the tiles, a run here may cross weeks, because a band is one continuous strip along the
  // year. The background spans the whole year first, so days this source does not hold need no
  // shape of their own.
  void DrawBand(const YearRow& row, std::size_t band) {
    const double top = CalendarGrid::BandTop(row, band);
    const std::string name = "#" + std::to_string(band + 1);
    Add(picture_, Label(kGridLeft - 4, top + kBandHeight, name, 8, Anchor::End));
    const double left = CalendarGrid::BandX(row, row.days.first);
    Add(picture_, Rectangle{left, top, CalendarGrid::BandX(row, row.days.end) - left, kBandHeight,
                                        kBandBackground, std::nullopt, {}});
    std::int64_t runFirst = row.days.first;
    int runState = 0;
    // Takes the day after the run, whose left edge is the run's right edge; the text needs the
    // last day itself, hence end - 1.
    const auto endRun = [&](std::int64_t end) {
      if (runState == 0) return;
      const double x = CalendarGrid::BandX(row, runFirst);
      Add(picture_, Rectangle{
          x, top, CalendarGrid::BandX(row, end) - x, kBandHeight, runState == 1 ? kHeldAlone : kHeldByMore,
          std::nullopt,
          Fill(runState == 1 ? calendar_.wording->Text("Calendar", "%1 %2: held by this source alone")
                             : calendar_.wording->Text("Calendar", "%1 %2: held by more than one source"),
               {name, SpanText(runFirst, end - 1, *calendar_.wording)})});
    };
    for (std::int64_t day = row.days.first; day < row.days.end; ++day) {
      const int state = BandState(band, day);
      if (state == runState) continue;
      endRun(day);
      runFirst = day;
      runState = state;
    }
    endRun(row.days.end);
  }

  const CoverageCalendar& calendar_;
  const Coverage& coverage_;
  Picture& picture_;
  std::vector<DayRange> spans_;
};

// Legend entries flow left to right and wrap at the picture's width.
class LegendWriter {
 public:
  LegendWriter(Picture& picture, double top) : picture_(picture), y_(top) {}

  // The first NewLine leaves a line of entries still being filled, the second moves below the
  // heading, so entries never share its line.
  void Heading(std::string text) {
    NewLine();
    Add(picture_, Label(kMargin, y_ + kLegendSwatch, std::move(text), kTextSize));
    NewLine();
  }

  void Entry(const Colour& colour, std::string text, std::optional<Colour> mark = std::nullopt) {
    // Swatch, gap, text and the space before the next entry. It has to be measured before the text
    // is moved into its label.
    const double width = kLegendSwatch + 5 + TextWidth(text, kSmallSize) + 14;
    // An entry at the left margin stays there however wide it is, as a new line would give it no
    // more room.
    if (x_ > kMargin && x_ + width > kPictureWidth - kMargin) NewLine();
    Add(picture_, Rectangle{x_, y_, kLegendSwatch, kLegendSwatch, colour, std::nullopt, {}});
    if (mark) Add(picture_, Rectangle{x_ + 3, y_ + 3, kLegendSwatch - 6, kLegendSwatch - 6, *mark, std::nullopt, {}});
    Add(picture_, Label(x_ + kLegendSwatch + 5, y_ + 9, std::move(text), kSmallSize));
    x_ += width;
  }

  // y_ is the top of the current line, so that line's height is added.
  double Bottom() const { return y_ + kLegendLine; }

 private:
  void NewLine() {
    // The very first call only sets the flag, so the first heading stands at the given top rather
    // than a line below it.
    if (x_ == kMargin && !started_) {
      started_ = true;
      return;
    }
    y_ += kLegendLine;
    x_ = kMargin;
  }

  Picture& picture_;
  double x_ = kMargin;
  double y_;
  bool started_ = false;
};

double DrawLegend(const CoverageCalendar& calendar, Picture& picture, double top) {
  const Wording& w = *calendar.wording;
  LegendWriter legend(picture, top);
  const std::int64_t interval = calendar.intervalMinutes.value_or(kMinutesPerDay);
  const std::string every =
      interval == 1 ? w.Text("Calendar", "every minute") : Fill(w.Text("Calendar", "every %1 minutes"), {w.Count(interval)});
  legend.Heading(calendar.intervalMinutes
                     ? Fill(w.Text("Calendar", "Share of the expected minutes that hold records, one %1 (%2 a day):"),
                            {every, w.Count(kMinutesPerDay / interval)})
                     : w.Text("Calendar", "Days with records (the logging interval is unknown):"));
  for (const ShareStep& step : kShareScale) legend.Entry(step.colour, w.Text("Calendar", step.label));
  // The sample pairs the last step's tile with the mark colour for that same step, as on a full
  // day in the calendar.
  legend.Entry(kShareScale.back().colour, w.Text("Calendar", "records out of order or in a doubled minute"),
               MarkColourOn(kShareSteps - 1));
  if (!calendar.sources.empty()) {
    legend.Heading(w.Text("Calendar", "Under each year, a band per source:"));
    legend.Entry(kHeldAlone, w.Text("Calendar", "held by this source alone"));
    legend.Entry(kHeldByMore, w.Text("Calendar", "held by more than one source (the earlier wins each shared minute)"));
    for (std::size_t i = 0; i < calendar.sources.size(); ++i)
      legend.Entry(kBandBackground, "#" + std::to_string(i + 1) + " " + calendar.sources[i].name);
  }
  return legend.Bottom();
}

std::string Subtitle(const CoverageCalendar& calendar) {
  const Wording& w = *calendar.wording;
  const Coverage& coverage = *calendar.coverage;
  // Must come before the first and last day are read below, which an empty map does not have.
  if (coverage.Empty()) return w.Text("Calendar", "no records");
  const auto& days = coverage.Days();
  std::string text = Fill(w.Text("Calendar", "%1, %2 records on %3 days"),
                          {SpanText(days.begin()->first, days.rbegin()->first, w), w.Count(coverage.Records()),
                           w.Count(static_cast<std::int64_t>(days.size()))});
  if (!calendar.timeBasis.empty()) text = Fill(w.Text("Calendar", "%1; days in %2"), {text, calendar.timeBasis});
  return text;
}

// Years as their runs: "1901 to 1950, 2030".
std::vector<std::string> YearRuns(const std::vector<std::int64_t>& years, const Wording& w) {
  // Expects ascending years without repeats: 1901, 1902, 1903, 2030 gives "1901 to 1903" and
  // "2030".
  std::vector<std::string> runs;
  for (std::size_t start = 0; start < years.size();) {
    std::size_t end = start;
    while (end + 1 < years.size() && years[end + 1] == years[end] + 1) ++end;
    runs.push_back(start == end ? std::to_string(years[start])
                                : Fill(w.Text("Calendar", "%1 to %2"), {std::to_string(years[start]), std::to_string(years[end])}));
    start = end + 1;
  }
  return runs;
}

// Where the calendar leaves years with records out (there are more than it has rows for), lines
// that say which, below the legend, so that none goes missing unsaid.
std::vector<std::string> LeftOutLines(const Coverage& coverage, const Wording& w) {
  const std::vector<std::int64_t> drawn = CalendarYears(coverage);
  std::vector<std::int64_t> leftOut;
  for (const auto& [day, held] : coverage.Days()) {
    const std::int64_t year = YearOfDay(day);
    // Days come in ascending order, so a year's days are adjacent and comparing with the last year
    // added is enough to list it once. The binary search relies on CalendarYears returning sorted
    // years.
    if ((leftOut.empty() || leftOut.back() != year) && !std::binary_search(drawn.begin(), drawn.end(), year))
      leftOut.push_back(year);
  }
  if (leftOut.empty()) return {};
  constexpr std::size_t kLineLength = 100;  // characters that fit the picture's width
  std::vector<std::string> lines;
  std::string line = Fill(w.Text("Calendar", "Not drawn, beyond the %1 years with most records (%2 years):"),
                          {std::to_string(kMostYearRows), w.Count(static_cast<std::int64_t>(leftOut.size()))});
  std::string separator = " ";
  for (const std::string& run : YearRuns(leftOut, w)) {
    // A run is never split between lines. The separator is still a space until the first run is
    // placed, so a break right after the introduction adds no comma to it.
    if (line.size() + separator.size() + run.size() > kLineLength) {
      lines.push_back(line + (separator == ", " ? "," : ""));
      line.clear();
    }
    line += (line.empty() ? "" : separator) + run;
    separator = ", ";
  }
  lines.push_back(line);
  return lines;
}

}  // namespace

// Returns ascending years without repeats, at most kMostYearRows of them. Normally these are the
// years the clusters touch; beyond the limit, only years with records compete for a row.
std::vector<std::int64_t> CalendarYears(const Coverage& coverage) {
  std::set<std::int64_t> years;
  for (const DayCluster& cluster : coverage.Clusters()) {
    for (std::int64_t year = YearOfDay(cluster.firstDay); year <= YearOfDay(cluster.lastDay); ++year) {
      years.insert(year);
      // Leaves the inner loop only. Each later cluster then adds at most one more year, which does
      // no harm, as the set now serves just to show that the limit is passed.
      if (years.size() > kMostYearRows) break;  // the span is wild: the busiest years are picked below
    }
  }
  if (years.size() <= kMostYearRows) return {years.begin(), years.end()};
  std::map<std::int64_t, std::int64_t> recordsByYear;
  for (const auto& [day, held] : coverage.Days()) recordsByYear[YearOfDay(day)] += held.records;
  std::vector<std::pair<std::int64_t, std::int64_t>> busiest(recordsByYear.begin(), recordsByYear.end());
  // The map lists years in ascending order and the sort is stable, so of two years with equally
  // many records the earlier is preferred.
  std::stable_sort(busiest.begin(), busiest.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  // Without the min, fewer years with records than rows would make resize append entries for a
  // year 0.
  busiest.resize(std::min(busiest.size(), kMostYearRows));
  std::vector<std::int64_t> chosen;
  for (const auto& [year, records] : busiest) chosen.push_back(year);
  // Back from busiest first to calendar order, which the rows and the search in LeftOutLines need.
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

CalendarGrid GridOf(const CoverageCalendar& calendar) {
  return CalendarGrid(CalendarYears(*calendar.coverage), kGridTop, calendar.sources.size());
}

Picture LayOutCoverage(const CoverageCalendar& calendar) {
  Picture picture;
  picture.width = kPictureWidth;
  picture.background = kBackground;
  Add(picture, Label(kMargin, kMargin + kTitleSize, calendar.title, kTitleSize, Anchor::Start, true));
  Add(picture, Label(kMargin, kMargin + kTitleSize + 20, Subtitle(calendar), kTextSize));
  CalendarPainter painter(calendar, picture);
  // Draw runs first because its result is the legend's top, so the grid's shapes also precede the
  // legend's in the picture.
  double bottom = DrawLegend(calendar, picture, painter.Draw());
  for (const std::string& line : LeftOutLines(*calendar.coverage, *calendar.wording)) {
    bottom += kTextSize + 6;
    Add(picture, Label(kMargin, bottom, line, kTextSize));
  }
  picture.height = bottom + kMargin;
  return picture;
}

}  // namespace orvandel::plot
