#pragma once
// Where each day goes in the coverage calendar: one row of tiles per year, a column per week
// (Monday on top), and under each year's tiles a thin band per source of a merge. Only the years
// that the data's clusters reach get a row, so a stray record years away adds one row, not the
// years between.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/time/CalendarYear.h"

namespace orvandel::plot {

inline constexpr double kMargin = 16;
inline constexpr double kTile = 10;   // a day's square
inline constexpr double kPitch = 12;  // from one tile to the next
inline constexpr double kGridLeft = kMargin + 44;
inline constexpr int kWeekColumns = 54;  // a year touches at most 54 weeks
inline constexpr double kGridWidth = kWeekColumns * kPitch;
inline constexpr double kMonthLine = 14;  // the month names above a year's tiles
inline constexpr double kBandHeight = 6;
inline constexpr double kBandPitch = 9;
inline constexpr double kYearGap = 14;
// More years than this are not drawn (the file holds records all over the calendar).
inline constexpr std::size_t kMostYearRows = 100;

// Monday 0 to Sunday 6, for a DateTime day number.
int WeekdayOf(std::int64_t day);

struct YearRow {
  std::int64_t year = 0;
  DayRange days{0, 0};
  double top = 0;  // of the tiles; the month names stand above it
  int firstWeekday = 0;
};

class CalendarGrid {
 public:
  CalendarGrid(std::vector<std::int64_t> years, double top, std::size_t bands);

  const std::vector<YearRow>& Rows() const { return rows_; }
  double Bottom() const { return bottom_; }

  struct Point {
    double x = 0, y = 0;
  };
  // The top-left corner of a day's tile, or nothing when its year has no row.
  std::optional<Point> TileOf(std::int64_t day) const;
  static Point TileIn(const YearRow& row, std::int64_t day);
  // The left edge of a day in a band, where each day is a seventh of a week's column.
  static double BandX(const YearRow& row, std::int64_t day);
  static double BandTop(const YearRow& row, std::size_t band);

 private:
  std::vector<YearRow> rows_;
  double bottom_ = 0;
};

}  // namespace orvandel::plot
