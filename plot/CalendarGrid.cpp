/*
 * Turns day numbers into positions by laying a year's days out as slots, counted from the Monday
 * of the week in which the year begins. The constructor stacks the year rows once; tiles and bands
 * then take their places from the same slot count, so they stay aligned.
 */
#include "CalendarGrid.h"

#include <algorithm>

namespace orvandel::plot {

int WeekdayOf(std::int64_t day) {
  // DateTime day 0, 1899-12-30, was a Saturday (5 counting from Monday).
  const std::int64_t weekday = (day + 5) % 7;
  // In C++ the remainder of a negative number is negative or zero: day -6, a Sunday, gives -1,
  // which becomes 6.
  return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

CalendarGrid::CalendarGrid(std::vector<std::int64_t> years, double top, std::size_t bands) {
  std::sort(years.begin(), years.end());
  years.erase(std::unique(years.begin(), years.end()), years.end());
  // With two bands a row takes 14 + 84 + 18 + 14 = 130.
  const double rowHeight = kMonthLine + 7 * kPitch + static_cast<double>(bands) * kBandPitch + kYearGap;
  double y = top;
  for (const std::int64_t year : years) {
    const DayRange days = DaysOfYear(year);
    rows_.push_back({year, days, y + kMonthLine, WeekdayOf(days.first)});
    y += rowHeight;
  }
  bottom_ = y;
}

std::optional<CalendarGrid::Point> CalendarGrid::TileOf(std::int64_t day) const {
  const auto row = std::find_if(rows_.begin(), rows_.end(), [&](const YearRow& r) { return r.days.Contains(day); });
  if (row == rows_.end()) return std::nullopt;
  return TileIn(*row, day);
}

CalendarGrid::Point CalendarGrid::TileIn(const YearRow& row, std::int64_t day) {
  // In a year that begins on a Wednesday (2), the eleventh day has slot 10 + 2 = 12: column 1, row
  // 5, a Saturday.
  const std::int64_t slot = day - row.days.first + row.firstWeekday;
  return {kGridLeft + static_cast<double>(slot / 7) * kPitch, row.top + static_cast<double>(slot % 7) * kPitch};
}

double CalendarGrid::BandX(const YearRow& row, std::int64_t day) {
  return kGridLeft + static_cast<double>(day - row.days.first + row.firstWeekday) * kPitch / 7;
}

double CalendarGrid::BandTop(const YearRow& row, std::size_t band) {
  return row.top + 7 * kPitch + 2 + static_cast<double>(band) * kBandPitch;
}

}  // namespace orvandel::plot
