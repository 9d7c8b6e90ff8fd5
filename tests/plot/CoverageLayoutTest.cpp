// The calendar's layout: where a day's tile goes, its colour, the mark on a day with trouble, the
// rows a stray adds, and a merge's bands.
#include <gtest/gtest.h>

#include "CalendarGrid.h"
#include "ColourScale.h"
#include "CoverageLayout.h"

namespace orvandel::plot {
namespace {

constexpr std::int64_t kFiveMinutes = 5;

void AddDay(Coverage& coverage, std::int64_t day, std::int64_t step = kFiveMinutes) {
  for (std::int32_t minute = 0; minute < kMinutesPerDay; minute += static_cast<std::int32_t>(step))
    coverage.Day(day).Add(minute);
}

// The tiles: rectangles of a tile's width inside the grid (marks are smaller, the legend lies below).
std::vector<Rectangle> Tiles(const Picture& picture) {
  std::vector<Rectangle> tiles;
  for (const Shape& shape : picture.shapes) {
    if (const auto* rectangle = std::get_if<Rectangle>(&shape);
        rectangle && rectangle->width == kTile && rectangle->x >= kGridLeft && !rectangle->title.empty())
      tiles.push_back(*rectangle);
  }
  return tiles;
}

// The rectangle drawn last whose area holds the point.
std::optional<Rectangle> TopmostAt(const Picture& picture, double x, double y) {
  std::optional<Rectangle> found;
  for (const Shape& shape : picture.shapes) {
    const auto* r = std::get_if<Rectangle>(&shape);
    if (r && x >= r->x && x < r->x + r->width && y >= r->y && y < r->y + r->height) found = *r;
  }
  return found;
}

// Two weeks from Monday 2024-03-04: full days, a day without records, a day logged every ten
// minutes (half its share) and a day with a doubled minute.
class TwoWeeks : public ::testing::Test {
 protected:
  const std::int64_t monday = DayOfDate(2024, 3, 4);
  const std::int64_t gapDay = monday + 2;
  const std::int64_t halfDay = monday + 4;
  const std::int64_t markedDay = monday + 9;
  Coverage coverage;

  void SetUp() override {
    for (std::int64_t day = monday; day < monday + 14; ++day) {
      if (day != gapDay) AddDay(coverage, day, day == halfDay ? 10 : kFiveMinutes);
    }
    coverage.Day(markedDay).Add(0);
  }

  CoverageCalendar Calendar() const {
    CoverageCalendar calendar;
    calendar.title = "history.dat";
    calendar.coverage = &coverage;
    calendar.intervalMinutes = kFiveMinutes;
    return calendar;
  }
  Picture Draw() const { return LayOutCoverage(Calendar()); }
};

TEST_F(TwoWeeks, EachDayIsATileOfItsShare) {
  const Picture picture = Draw();
  const CalendarGrid grid = GridOf(Calendar());
  ASSERT_EQ(CalendarYears(coverage), std::vector<std::int64_t>{2024});
  // Days of one week column with the same share are one rectangle: the first week is full,
  // empty, full, half, full; the second is full all through.
  const std::vector<Rectangle> tiles = Tiles(picture);
  ASSERT_EQ(tiles.size(), 6u);
  double daysDrawn = 0;
  for (const Rectangle& tile : tiles) daysDrawn += (tile.height + (kPitch - kTile)) / kPitch;
  EXPECT_EQ(daysDrawn, 14);

  const auto tileOf = [&](std::int64_t day) {
    const CalendarGrid::Point at = *grid.TileOf(day);
    return TopmostAt(picture, at.x + kTile / 2, at.y + kTile / 2);
  };
  const auto gap = tileOf(gapDay);
  ASSERT_TRUE(gap);
  EXPECT_EQ(gap->fill, kShareScale[0].colour);
  EXPECT_EQ(gap->x, kGridLeft + 9 * kPitch);  // 2024-01-01 is a Monday: March 4 starts week 10
  EXPECT_EQ(gap->y, grid.Rows().at(0).top + 2 * kPitch);  // a Wednesday
  EXPECT_EQ(gap->height, kTile);
  EXPECT_EQ(gap->title, "2024-03-06: no records");
  const auto half = tileOf(halfDay);
  EXPECT_EQ(half->fill, kShareScale[3].colour);
  EXPECT_EQ(half->title, "2024-03-08: 144 of 288 expected minutes hold records, 144 records");
  EXPECT_EQ(tileOf(monday)->fill, kShareScale.back().colour);
  EXPECT_EQ(tileOf(monday)->title, "2024-03-04 to 2024-03-05: every expected minute holds a record");

  // The marked day keeps its colour and carries a mark of the colour that shows on it.
  const auto mark = tileOf(markedDay);
  ASSERT_TRUE(mark);
  EXPECT_LT(mark->width, kTile);
  EXPECT_EQ(mark->fill, MarkColourOn(kShareSteps - 1));
  EXPECT_EQ(mark->title, "2024-03-13: 1 in a minute already held");
  EXPECT_EQ(mark->x, kGridLeft + 10 * kPitch + 2);
}

// A day logged more often than the usual interval is full, never "7 of 4".
TEST(DayTitle, ADayWithMoreMinutesThanExpectedIsFull) {
  Coverage coverage;
  const std::int64_t day = DayOfDate(2024, 3, 6);
  for (std::int32_t minute = 0; minute < 7 * 60; minute += 60) coverage.Day(day).Add(minute);
  CoverageCalendar calendar;
  calendar.title = "history.dat";
  calendar.coverage = &coverage;
  calendar.intervalMinutes = 360;
  const std::vector<Rectangle> tiles = Tiles(LayOutCoverage(calendar));
  ASSERT_FALSE(tiles.empty());
  bool found = false;
  for (const Rectangle& tile : tiles) {
    if (tile.title.starts_with("2024-03-06: ")) {
      EXPECT_EQ(tile.title, "2024-03-06: every expected minute holds a record, 7 records");
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(TwoWeeks, TheTitleNamesTheFileAndItsSpan) {
  const Picture picture = Draw();
  std::vector<std::string> texts;
  for (const Shape& shape : picture.shapes) {
    if (const auto* text = std::get_if<Text>(&shape)) texts.push_back(text->text);
  }
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "history.dat");
  EXPECT_EQ(texts[1], "2024-03-04 to 2024-03-17, 3,601 records on 13 days");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Mar"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "no records"), texts.end());
  EXPECT_GT(picture.height, 150);
  EXPECT_EQ(picture.width, kGridLeft + kGridWidth + kMargin);
}

// A stray day decades away adds its year's row, not the years between, and its row shows the
// stray alone: the days around it are not drawn as missing.
TEST_F(TwoWeeks, AStrayAddsOneRowAndNoMissingDays) {
  AddDay(coverage, DayOfDate(1990, 7, 1));
  EXPECT_EQ(CalendarYears(coverage), (std::vector<std::int64_t>{1990, 2024}));
  const std::vector<Rectangle> tiles = Tiles(Draw());
  EXPECT_EQ(tiles.size(), 7u);
  EXPECT_EQ(tiles.front().title.substr(0, 10), "1990-07-01");
}

// A file with records in more years than the calendar has rows for: the busiest years are drawn,
// and a note below the legend names every year left out, none dropped unsaid.
TEST(ManyYears, TheYearsLeftOutAreNamed) {
  Coverage coverage;
  for (std::int64_t year = 1900; year < 2030; ++year) {
    // Busy years from 1930 to 2024 and from 1900 to 1904; the others hold a record each.
    const bool busy = year >= 1930 && year < 2025;
    coverage.Day(DayOfDate(year, 6, 1)).Add(0);
    if (busy) AddDay(coverage, DayOfDate(year, 6, 2));
  }
  for (std::int64_t year = 1900; year < 1905; ++year) AddDay(coverage, DayOfDate(year, 6, 2));
  CoverageCalendar calendar;
  calendar.title = "century.dat";
  calendar.coverage = &coverage;
  calendar.intervalMinutes = kFiveMinutes;
  const std::vector<std::int64_t> drawn = CalendarYears(coverage);
  ASSERT_EQ(drawn.size(), kMostYearRows);
  const Picture picture = LayOutCoverage(calendar);
  std::string note;
  for (const Shape& shape : picture.shapes) {
    if (const auto* text = std::get_if<Text>(&shape); text && (!note.empty() || text->text.starts_with("Not drawn")))
      note += (note.empty() ? "" : " ") + text->text;
  }
  EXPECT_EQ(note, "Not drawn, beyond the 100 years with most records (30 years): 1905 to 1929, 2025 to 2029");
}

TEST_F(TwoWeeks, AMergeHasABandPerSource) {
  Coverage second;
  for (std::int64_t day = monday + 10; day < monday + 20; ++day) AddDay(second, day);
  Coverage merged = coverage;
  merged.Include(second);
  CoverageCalendar calendar;
  calendar.title = "merged.dat";
  calendar.coverage = &merged;
  calendar.intervalMinutes = kFiveMinutes;
  calendar.sources = {{"old.dat", &coverage}, {"new.dat", &second}};
  const Picture picture = LayOutCoverage(calendar);
  std::vector<std::string> bands;
  for (const Shape& shape : picture.shapes) {
    const auto* r = std::get_if<Rectangle>(&shape);
    if (r && (r->fill == kHeldAlone || r->fill == kHeldByMore) && !r->title.empty()) bands.push_back(r->title);
  }
  EXPECT_EQ(bands, (std::vector<std::string>{
                       "#1 2024-03-04 to 2024-03-05: held by this source alone",
                       "#1 2024-03-07 to 2024-03-13: held by this source alone",
                       "#1 2024-03-14 to 2024-03-17: held by more than one source",
                       "#2 2024-03-14 to 2024-03-17: held by more than one source",
                       "#2 2024-03-18 to 2024-03-23: held by this source alone",
                   }));
}

TEST(ShareSteps, FollowTheShareOfExpectedMinutes) {
  const struct {
    std::int32_t minutes;
    std::int64_t interval;
    std::size_t step;
  } cases[] = {
      {0, 5, 0},    {1, 5, 1},     {71, 5, 1},   {72, 5, 2},    {143, 5, 2},  {144, 5, 3},
      {216, 5, 4},  {287, 5, 4},   {288, 5, 5},  {1440, 5, 5},  {205, 7, 5},  // 1440 / 7 fits 205 whole
      {1, 1440, 5}, {719, 1, 2},   {1439, 1, 4}, {3, 0, 1},  // an interval of 0 counts as a minute
  };
  for (const auto& c : cases) EXPECT_EQ(ShareStepOf(c.minutes, c.interval), c.step) << c.minutes << "/" << c.interval;
}

}  // namespace
}  // namespace orvandel::plot
