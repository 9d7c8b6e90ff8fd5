/*
 * Lays out a weather chart as shapes: title, subtitle and legend, then a block of four panels for
 * each year that has days. LayOutWeatherChart indexes the days by day number and hands the map to
 * one YearBlock per year, whose panels read it through small functions that give one day's value
 * in the units shown. Vertical positions travel as return values, each part starting from where
 * the one before ended. Shapes draw in the order they are added, so a panel adds its grey spans
 * and grid before its data.
 */
#include "WeatherChartLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "ColourScale.h"
#include "core/summary/SummaryColumns.h"
#include "core/time/CalendarYear.h"
#include "core/words/DateText.h"
#include "core/words/GroupedNumber.h"
#include "ShapeBuilding.h"

namespace orvandel::plot {
namespace {

constexpr double kPictureWidth = 1000;
constexpr double kMargin = 16;
constexpr double kPlotLeft = kChartPlotLeft;
constexpr double kPlotRight = kChartPlotRight;
constexpr double kTitleSize = 16;
constexpr double kTextSize = 12;
constexpr double kSmallSize = 10;
constexpr double kPanelHeading = 18;  // room above a panel for its heading
constexpr double kYearHeading = 24;
constexpr double kMonthLabels = 16;
constexpr double kYearGap = 22;

// The Okabe–Ito colours, told apart in every kind of colour blindness; the band is its orange
// made light, so the mean's line and the labels stay readable over it.
constexpr Colour kBand{247, 207, 140};
constexpr Colour kMeanLine{213, 94, 0};
constexpr Colour kRainBar{0, 114, 178};
constexpr Colour kRainTotal{0, 0, 0};
constexpr Colour kPressureLine{0, 158, 115};
constexpr Colour kWindLine{204, 121, 167};
constexpr Colour kGustLine{86, 180, 233};
constexpr Colour kMissing{221, 221, 221};
constexpr Colour kGrid{234, 234, 234};
constexpr Colour kAxis{140, 140, 140};
constexpr Colour kBackground{255, 255, 255};

Text Label(double x, double y, std::string text, double size, Anchor anchor = Anchor::Start, bool bold = false,
           Colour colour = kInk) {
  return Text{x, y, std::move(text), size, colour, anchor, bold};
}

// "14 Jul", for a day within a year already named.
std::string ShortDate(std::int64_t day) {
  const CivilDate date = DateOfDay(day);
  return std::to_string(date.day) + " " + std::string(ShortMonthName(date.month));
}

std::int64_t DayNumberOf(const PeriodWeather& day) { return DayOfDate(day.key.year, day.key.month, day.key.day); }

// A value axis in the units shown: from `low` to `high` in steps of `step`, labelled with `decimals`.
struct Scale {
  double low = 0, high = 1, step = 1;
  int decimals = 0;
};

// About four steps of 1, 2 or 5 times a power of ten that hold [low, high].
Scale NiceScale(double low, double high) {
  // A flat range has no usable logarithm for the step below, so it gets one unit on either side: 7
  // to 7 becomes 6 to 8.
  if (!(high > low)) {
    low -= 1;
    high += 1;
  }
  // For -3 to 31 a quarter of the range is 8.5 and the power is 1; none of 1, 2 and 5 reaches 8.5,
  // so the step stays 10 and the axis runs from -10 to 40. For 0 to 0.7 the quarter is 0.175,
  // which gives steps of 0.2 and a top of 0.8.
  const double rough = (high - low) / 4;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power * 10;
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (power * factor >= rough) {
      step = power * factor;
      break;
    }
  }
  Scale scale;
  scale.step = step;
  // The 1e-9 keeps an end that already sits on a step from being pushed out by a whole step
  // through rounding error.
  scale.low = std::floor(low / step + 1e-9) * step;
  scale.high = std::ceil(high / step - 1e-9) * step;
  // Panel::Y divides by high - low, so the scale must not be empty.
  if (scale.high <= scale.low) scale.high = scale.low + step;
  // A step of 0.5 has a logarithm of about -0.3, floored to -1, hence one decimal; steps of 1 and
  // more get none.
  scale.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  return scale;
}

// A tick's number, with a true minus sign.
std::string TickText(double value, int decimals) {
  char text[32];
  // Adding up steps can leave a tiny negative remainder where the axis crosses zero, which would
  // print as a minus zero.
  std::snprintf(text, sizeof text, "%.*f", decimals, std::abs(value) < 1e-9 ? 0.0 : value);
  std::string shown = text;
  if (shown.starts_with("-")) shown.replace(0, 1, "\xE2\x88\x92");
  return shown;
}

// One value of a day in the units shown; none where the day lacks it.
using DayValue = std::function<std::optional<double>(const PeriodWeather&)>;

// A strip of the page with its value axis. Y turns values upside down, as pixels count from the
// top: with top 100, height 150 and a scale of 0 to 20, the value 5 lies at 250 - 37.5 = 212.5.
// Values outside the scale land outside the strip, so the scale has to be chosen to hold them.
struct Panel {
  double top = 0, height = 0;
  Scale scale;
  double Y(double value) const {
    return top + height - (value - scale.low) / (scale.high - scale.low) * height;
  }
  double Bottom() const { return top + height; }
};

// A leap year spreads 366 days over the same width, so its days are slightly narrower and a date
// can fall at another x than in the year before.
double DayWidthOf(const DayRange& year) {
  return (kPlotRight - kPlotLeft) / static_cast<double>(year.end - year.first);
}

// One year of the chart. It holds references to the chart, the day map and the picture, so it must
// not outlive them. The map may span many years; range_ cuts out this one, its `end` being the
// first day of the next year.
class YearBlock {
 public:
  YearBlock(const WeatherChart& chart, std::int64_t year, const std::map<std::int64_t, const PeriodWeather*>& days,
            Picture& picture)
      : chart_(chart), year_(year), range_(DaysOfYear(year)), days_(days), picture_(picture) {
    dayWidth_ = DayWidthOf(range_);
  }

  // Draws the year from `top`; returns where the next block may start.
  double Draw(double top) {
    // A block takes 524 pixels: 24 for the heading, 18 above each of the four panels, 390 for the
    // panels themselves, 16 for the month names and 22 before the next year.
    DrawHeading(top);
    double y = top + kYearHeading;
    y = DrawTemperature(y + kPanelHeading, 150);
    y = DrawRain(y + kPanelHeading, 100);
    y = DrawPressure(y + kPanelHeading, 70);
    y = DrawWind(y + kPanelHeading, 70);
    DrawMonthLabels(y);
    return y + kMonthLabels + kYearGap;
  }

 private:
  const PeriodWeather* Find(std::int64_t day) const {
    const auto found = days_.find(day);
    return found == days_.end() ? nullptr : found->second;
  }

  // With no span asked for, each day counts as asked.
  bool Asked(std::int64_t day) const { return !chart_.asked || chart_.asked->Contains(day); }

  // A day without records and a day whose records lack the reading both come back empty;
  // ShadeMissing tells them apart with Find.
  std::optional<double> ValueOn(std::int64_t day, const DayValue& value) const {
    const PeriodWeather* weather = Find(day);
    return weather ? value(*weather) : std::nullopt;
  }

  // The year's end too: the right edge of 31 December.
  double X(std::int64_t day) const { return kPlotLeft + static_cast<double>(day - range_.first) * dayWidth_; }
  double Centre(std::int64_t day) const { return X(day) + dayWidth_ / 2; }

  static double InUnitsShown(Reading reading, double metric, UnitSystem units) {
    return InUnits(reading, static_cast<float>(metric), units);
  }
  double Shown(Reading reading, double metric) const { return InUnitsShown(reading, metric, chart_.units); }
  std::string Symbol(SummaryQuantity quantity) const { return std::string(SummaryUnitSymbol(quantity, chart_.units)); }
  // Takes the metric value, not one already passed through Shown, because the units are applied
  // here.
  std::string NumberText(double metric, SummaryQuantity quantity) const {
    std::string text = SummaryNumberText(metric, quantity, chart_.units);
    if (text.starts_with("-")) text.replace(0, 1, "\xE2\x88\x92");
    return text + " " + Symbol(quantity);
  }

  // Runs of days in a row that hold the value: the pieces a line or a band is drawn in.
  std::vector<std::vector<std::int64_t>> Runs(const DayValue& value) const {
    std::vector<std::vector<std::int64_t>> runs;
    // A day without the value closes the run, and the next day with it opens a new one: values on
    // days 1, 2 and 4 give {1, 2} and {4}, so no line is drawn across day 3.
    bool open = false;
    for (std::int64_t day = range_.first; day < range_.end; ++day) {
      if (!ValueOn(day, value)) {
        open = false;
        continue;
      }
      if (!open) runs.emplace_back();
      runs.back().push_back(day);
      open = true;
    }
    return runs;
  }

  // The run's days as points on the panel; a lone day becomes a dash a day wide, to be seen.
  std::vector<Point> PointsOf(const std::vector<std::int64_t>& run, const Panel& panel, const DayValue& value) const {
    // Each day of the run must hold `value`: the run has to come from Runs over the same function,
    // or over a stricter one such as DrawBand's.
    std::vector<Point> points;
    if (run.size() == 1) {
      const double y = panel.Y(*ValueOn(run.front(), value));
      return {{X(run.front()), y}, {X(run.front()) + dayWidth_, y}};
    }
    for (const std::int64_t day : run) points.push_back({Centre(day), panel.Y(*ValueOn(day, value))});
    return points;
  }

  void DrawLine(const Panel& panel, const DayValue& value, Colour colour, double width) {
    for (const auto& run : Runs(value)) Add(picture_, Polyline{PointsOf(run, panel, value), colour, width});
  }

  void DrawBand(const Panel& panel, const DayValue& low, const DayValue& high) {
    // Both ends are needed to close the band on a day. The optionals are tested, not the numbers
    // in them, so a low of 0 still counts.
    const DayValue both = [&](const PeriodWeather& day) -> std::optional<double> {
      return low(day) && high(day) ? low(day) : std::nullopt;
    };
    for (const auto& run : Runs(both)) {
      std::vector<Point> points = PointsOf(run, panel, high);
      std::vector<Point> lows = PointsOf(run, panel, low);
      // The lows are appended backwards, so the outline runs along the highs and returns
      // underneath without crossing itself: h1, h2, h3, l3, l2, l1.
      points.insert(points.end(), lows.rbegin(), lows.rend());
      Add(picture_, Polygon{std::move(points), kBand});
    }
  }

  // Grey where the panel has nothing to draw: no records that day, or none with the reading.
  void ShadeMissing(const Panel& panel, const DayValue& value, const std::string& reading) {
    // Walks the year once and merges neighbouring missing days into one rectangle, which keeps the
    // number of shapes low. Days outside the span asked for stay unshaded, as nothing was expected
    // of them.
    std::int64_t day = range_.first;
    while (day < range_.end) {
      if (ValueOn(day, value) || !Asked(day)) {
        ++day;
        continue;
      }
      // A span also ends where the reason changes, so that its hint is true of each day in it:
      // three days without records followed by one that only lacks the reading make two
      // rectangles.
      const bool recorded = Find(day) != nullptr;
      std::int64_t end = day + 1;
      while (end < range_.end && Asked(end) && !ValueOn(end, value) && (Find(end) != nullptr) == recorded) ++end;
      // `end` is one past the last grey day, so the hint names end - 1 while X(end) gives the
      // right edge.
      const std::string span = end - day == 1 ? DateText(day) : DateText(day) + " to " + DateText(end - 1);
      Add(picture_, Rectangle{X(day), panel.top, X(end) - X(day), panel.height, kMissing, std::nullopt,
                              span + (recorded ? ": no " + reading : ": no records")});
      day = end;
    }
  }

  // The scale's lines and numbers at the left, or at the right for a second scale.
  void DrawScale(const Panel& panel, bool right = false) {
    // Repeated adding of a step like 0.1 can overshoot the top by a hair; the slack of a
    // thousandth of a step keeps the last line from being dropped.
    for (double value = panel.scale.low; value <= panel.scale.high + panel.scale.step / 1000; value += panel.scale.step) {
      const double y = panel.Y(value);
      // Only the left scale draws lines across the panel; those of a second scale would fall
      // between them and be hard to tell apart.
      if (!right) Add(picture_, Line{kPlotLeft, y, kPlotRight, y, kGrid, 1});
      Add(picture_, Label(right ? kPlotRight + 6 : kPlotLeft - 6, y + 3.5, TickText(value, panel.scale.decimals),
                          kSmallSize, right ? Anchor::Start : Anchor::End, false, kFaintInk));
    }
  }

  void DrawFrame(const Panel& panel, bool rightAxis = false) {
    // Starts at February, since January begins on the left axis drawn below.
    for (std::int64_t month = 2; month <= 12; ++month) {
      const double x = X(DayOfDate(year_, static_cast<int>(month), 1));
      Add(picture_, Line{x, panel.top, x, panel.Bottom(), kGrid, 1});
    }
    Add(picture_, Line{kPlotLeft, panel.top, kPlotLeft, panel.Bottom(), kAxis, 1});
    Add(picture_, Line{kPlotLeft, panel.Bottom(), kPlotRight, panel.Bottom(), kAxis, 1});
    if (rightAxis) Add(picture_, Line{kPlotRight, panel.top, kPlotRight, panel.Bottom(), kAxis, 1});
  }

  void DrawPanelHeading(const Panel& panel, std::string left, std::string right = {}) {
    Add(picture_, Label(kPlotLeft, panel.top - 6, std::move(left), kTextSize - 1, Anchor::Start, true));
    if (!right.empty()) Add(picture_, Label(kPlotRight, panel.top - 6, std::move(right), kSmallSize, Anchor::End));
  }

  void NothingToDraw(const Panel& panel, const std::string& what) {
    Add(picture_, Label((kPlotLeft + kPlotRight) / 2, panel.top + panel.height / 2 + 4, "no " + what + " this year",
                        kTextSize, Anchor::Middle, false, kFaintInk));
  }

  // The panel's extent over the year's values, in the units shown.
  std::optional<std::pair<double, double>> Extent(std::initializer_list<DayValue> values) const {
    // Stays empty when no day of the year has any of the values; the panels then fall back to a
    // default scale and write a note instead.
    std::optional<std::pair<double, double>> extent;
    for (std::int64_t day = range_.first; day < range_.end; ++day) {
      for (const DayValue& value : values) {
        const std::optional<double> v = ValueOn(day, value);
        if (!v) continue;
        extent = extent ? std::pair(std::min(extent->first, *v), std::max(extent->second, *v)) : std::pair(*v, *v);
      }
    }
    return extent;
  }

  // The day of the year's extreme of a reading: the first day that reaches it.
  std::optional<std::int64_t> DayOfExtreme(const DayValue& value, bool highest) const {
    std::optional<std::int64_t> found;
    std::optional<double> best;
    for (std::int64_t day = range_.first; day < range_.end; ++day) {
      const std::optional<double> v = ValueOn(day, value);
      // Strict comparisons keep the earlier day on a tie: highs of 31, 33 and 33 give the second
      // day.
      if (v && (!best || (highest ? *v > *best : *v < *best))) {
        best = v;
        found = day;
      }
    }
    return found;
  }

  // `extreme` picks the Measure method to ask, so one function serves both edges of the band. The
  // result keeps `this` for the units and must not outlive the block.
  DayValue Temperature(std::optional<Extreme> (Measure::*extreme)() const) const {
    return [this, extreme](const PeriodWeather& day) -> std::optional<double> {
      const auto value = (day.temperatureOut.*extreme)();
      return value ? std::optional(Shown(Reading::TemperatureOut, value->value)) : std::nullopt;
    };
  }

  DayValue TemperatureMean() const {
    return [this](const PeriodWeather& day) -> std::optional<double> {
      const auto mean = day.temperatureOut.Mean();
      return mean ? std::optional(Shown(Reading::TemperatureOut, *mean)) : std::nullopt;
    };
  }

  double DrawTemperature(double top, double height) {
    const DayValue low = Temperature(&Measure::Lowest), high = Temperature(&Measure::Highest), mean = TemperatureMean();
    const auto extent = Extent({low, high});
    // Room above and below the band for the labels of the year's hottest and coldest.
    const double pad = extent ? std::max(1.0, (extent->second - extent->first) * 0.08) : 0;
    // Values from -5 to 30 get a pad of 2.8, so the scale has to hold -7.8 to 32.8 and runs from
    // -20 to 40 in steps of 20. A year with little spread still gets a pad of 1.
    Panel panel{top, height, extent ? NiceScale(extent->first - pad, extent->second + pad) : NiceScale(0, 20)};
    DrawPanelHeading(panel, "Outdoor temperature, " + Symbol(SummaryQuantity::Temperature),
                     "the day's lowest to highest, and its mean");
    ShadeMissing(panel, high, "outdoor temperature");
    DrawScale(panel);
    DrawFrame(panel);
    DrawBand(panel, low, high);
    DrawLine(panel, mean, kMeanLine, 1.5);
    if (!extent) NothingToDraw(panel, "outdoor temperature");
    // The year's hottest and coldest, at their days.
    if (const auto day = DayOfExtreme(high, true))
      Add(picture_, Label(Centre(*day), panel.Y(*ValueOn(*day, high)) - 3,
                          TickText(*ValueOn(*day, high), 1), kSmallSize - 1, Anchor::Middle, true));
    // This baseline lies 11 pixels below its point so that the digits hang under the band, where
    // the highest's lies 3 above its own.
    if (const auto day = DayOfExtreme(low, false))
      Add(picture_, Label(Centre(*day), panel.Y(*ValueOn(*day, low)) + 11,
                          TickText(*ValueOn(*day, low), 1), kSmallSize - 1, Anchor::Middle, true));
    return panel.Bottom();
  }

  // Rain whose every record is unknown is no rain to draw; partly known rain is what is known.
  static bool RainKnown(const PeriodWeather& day) { return day.rainMissing < day.records; }

  double DrawRain(double top, double height) {
    const DayValue rain = [this](const PeriodWeather& day) -> std::optional<double> {
      return RainKnown(day) ? std::optional(Shown(Reading::RainTotal, day.rainMm)) : std::nullopt;
    };
    // The total since 1 January on each day whose rain is known, booked at the day's end.
    std::map<std::int64_t, double> totals;
    // A day with unknown rain gets no entry but does not reset the sum, so the line breaks there
    // and goes on from the same height: 2, unknown, 3 gives 2, a gap, then 5.
    double total = 0;
    for (std::int64_t day = range_.first; day < range_.end; ++day) {
      if (const auto v = ValueOn(day, rain)) totals[day] = total += *v;
    }
    const DayValue running = [&](const PeriodWeather& day) -> std::optional<double> {
      const auto found = totals.find(DayNumberOf(day));
      return found == totals.end() ? std::nullopt : std::optional(found->second);
    };
    const auto extent = Extent({rain});
    // The top is at least 1 mm in the units shown, so a dry year still has an axis: in
    // millimetres, 0 to 1 in steps of 0.5.
    Panel panel{top, height, NiceScale(0, std::max(extent ? extent->second : 0.0, Shown(Reading::RainTotal, 1)))};
    // The same strip with a scale of its own, as the year's sum would flatten the daily bars on a
    // shared one.
    Panel totalPanel{top, height, NiceScale(0, std::max(total, Shown(Reading::RainTotal, 1)))};
    const std::string unit = Symbol(SummaryQuantity::Rain);
    // A span asked from within the year counts from its first day.
    const std::int64_t counted = chart_.asked ? std::max(range_.first, chart_.asked->first) : range_.first;
    // A span that began in an earlier year is held to this year's first day and reads "since 1
    // January", as the total starts afresh with each block.
    const std::string since = counted == range_.first ? "1 January" : ShortDate(counted);
    DrawPanelHeading(panel, "Rain, " + unit + " a day", "since " + since + ", " + unit + " (right scale)");
    ShadeMissing(panel, rain, "rain");
    DrawScale(panel);
    DrawScale(totalPanel, true);
    DrawFrame(panel, true);
    for (const auto& [day, weather] : days_) {
      if (!range_.Contains(day)) continue;
      const std::optional<double> v = rain(*weather);
      // A dry day gets neither a bar nor grey: its rain is known to be none.
      if (!v || *v <= 0) continue;
      const double y = panel.Y(*v);
      // Half a pixel is left between bars, but none gets thinner than one pixel. The hint takes
      // rainMm rather than `v`, which is already in the units shown.
      Add(picture_, Rectangle{X(day), y, std::max(1.0, dayWidth_ - 0.5), panel.Bottom() - y, kRainBar, std::nullopt,
                              DateText(day) + ": " + NumberText(weather->rainMm, SummaryQuantity::Rain) + " of rain"});
    }
    DrawLine(totalPanel, running, kRainTotal, 1.5);
    // A year known to be dry has an extent of 0 to 0 and gets no note; the note is for a year with
    // no known rain on any day.
    if (!extent) NothingToDraw(panel, "rain");
    return panel.Bottom();
  }

  double DrawPressure(double top, double height) {
    // The flag picks the reading used for the conversion and the word in the heading; the values
    // come from day.pressure either way.
    const Reading reading = chart_.relativePressure ? Reading::PressureRelative : Reading::PressureAbsolute;
    const DayValue mean = [this, reading](const PeriodWeather& day) -> std::optional<double> {
      const auto value = day.pressure.Mean();
      return value ? std::optional(Shown(reading, *value)) : std::nullopt;
    };
    const auto extent = Extent({mean});
    // The axis fits the year's own means instead of starting at 0, which would press the line
    // flat: 1008 to 1027 gives 1005 to 1030 in steps of 5.
    Panel panel{top, height, extent ? NiceScale(extent->first, extent->second) : NiceScale(1000, 1020)};
    DrawPanelHeading(panel,
                     std::string(chart_.relativePressure ? "Relative" : "Absolute") + " pressure, " +
                         Symbol(SummaryQuantity::Pressure),
                     "the day's mean");
    ShadeMissing(panel, mean, "pressure");
    DrawScale(panel);
    DrawFrame(panel);
    DrawLine(panel, mean, kPressureLine, 1.5);
    if (!extent) NothingToDraw(panel, "pressure");
    return panel.Bottom();
  }

  // `measure` says which field of the day to read, so wind and gust share one function. Like
  // Temperature's, the result depends on this block staying alive.
  DayValue Strongest(Measure PeriodWeather::*measure) const {
    return [this, measure](const PeriodWeather& day) -> std::optional<double> {
      const auto value = (day.*measure).Highest();
      return value ? std::optional(Shown(Reading::WindSpeed, value->value)) : std::nullopt;
    };
  }

  double DrawWind(double top, double height) {
    const DayValue wind = Strongest(&PeriodWeather::wind), gust = Strongest(&PeriodWeather::gust);
    const auto extent = Extent({wind, gust});
    // Speeds start at 0. The top is held to at least 1, so a calm year still has a scale, and a
    // year without values shows 0 to 10.
    Panel panel{top, height, NiceScale(0, extent ? std::max(extent->second, 1.0) : 10)};
    const bool gusts = Extent({gust}).has_value();
    DrawPanelHeading(panel, "Wind, " + Symbol(SummaryQuantity::Wind),
                     gusts ? "the day's strongest wind and gust" : "the day's strongest");
    ShadeMissing(panel, wind, "wind");
    DrawScale(panel);
    DrawFrame(panel);
    // The gust goes down first, so the thicker wind line stays visible where the two meet.
    if (gusts) DrawLine(panel, gust, kGustLine, 1);
    DrawLine(panel, wind, kWindLine, 1.5);
    if (!extent) NothingToDraw(panel, "wind");
    return panel.Bottom();
  }

  void DrawMonthLabels(double bottom) {
    for (int month = 1; month <= 12; ++month) {
      const double first = X(DayOfDate(year_, month, 1));
      // December has no following month within the year, so it ends at the year's own end.
      const double end = X(month == 12 ? range_.end : DayOfDate(year_, month + 1, 1));
      Add(picture_, Label((first + end) / 2, bottom + 13, std::string(ShortMonthName(month)), kSmallSize,
                          Anchor::Middle));
    }
  }

  void DrawHeading(double top) {
    Add(picture_, Label(kMargin, top + 15, std::to_string(year_), 15, Anchor::Start, true));
    std::int64_t recorded = 0;
    double rain = 0;
    bool rainKnown = false;
    for (const auto& [day, weather] : days_) {
      // The map may hold other years too; their days must not count here.
      if (!range_.Contains(day)) continue;
      ++recorded;
      if (RainKnown(*weather)) {
        rain += weather->rainMm;
        rainKnown = true;
      }
    }
    std::int64_t asked = 0;
    for (std::int64_t day = range_.first; day < range_.end; ++day) asked += Asked(day) ? 1 : 0;
    std::string text = std::to_string(recorded) + " of " + std::to_string(asked) + " days with records";
    // These two stay metric, as NumberText converts them. The panels' functions already give the
    // units shown and would be converted twice.
    const DayValue high = [](const PeriodWeather& d) -> std::optional<double> {
      const auto v = d.temperatureOut.Highest();
      return v ? std::optional(v->value) : std::nullopt;
    };
    const DayValue low = [](const PeriodWeather& d) -> std::optional<double> {
      const auto v = d.temperatureOut.Lowest();
      return v ? std::optional(v->value) : std::nullopt;
    };
    if (const auto day = DayOfExtreme(high, true))
      text += "; highest " + NumberText(*ValueOn(*day, high), SummaryQuantity::Temperature) + " on " + ShortDate(*day);
    if (const auto day = DayOfExtreme(low, false))
      text += ", lowest " + NumberText(*ValueOn(*day, low), SummaryQuantity::Temperature) + " on " + ShortDate(*day);
    if (rainKnown) text += "; rain " + NumberText(rain, SummaryQuantity::Rain);
    Add(picture_, Label(kMargin + 48, top + 15, std::move(text), kTextSize));
  }

  const WeatherChart& chart_;
  std::int64_t year_;
  DayRange range_;
  const std::map<std::int64_t, const PeriodWeather*>& days_;
  Picture& picture_;
  double dayWidth_ = 1;
};

// Entries in columns of four, a swatch or a stroke and then its words, so the rows line up.
class Legend {
 public:
  Legend(Picture& picture, double top) : picture_(picture), y_(top) {}

  void Swatch(Colour colour, std::string text) { Entry(std::move(text), [&](double x) {
    Add(picture_, Rectangle{x, y_ - 9, 16, 10, colour, std::nullopt, {}});
  }); }

  void Stroke(Colour colour, double width, std::string text) { Entry(std::move(text), [&](double x) {
    Add(picture_, Line{x, y_ - 4, x + 16, y_ - 4, colour, width + 0.5});
  }); }

  // A full last row has already moved y_ down to an empty one, which is taken back here: seven
  // entries and eight both end 28 pixels below the legend's top.
  double Bottom() const { return y_ + (column_ == 0 ? -18 : 0) + 10; }

 private:
  static constexpr int kColumns = 4;
  static constexpr double kColumnWidth = (kPictureWidth - 2 * kMargin) / kColumns;

  void Entry(std::string text, const std::function<void(double)>& mark) {
    const double x = kMargin + column_ * kColumnWidth;
    // The mark reads y_ for itself, so it has to be drawn before a full row moves y_ on.
    mark(x);
    Add(picture_, Label(x + 21, y_, std::move(text), kSmallSize));
    if (++column_ == kColumns) {
      column_ = 0;
      y_ += 18;
    }
  }

  Picture& picture_;
  int column_ = 0;
  double y_;
};

double DrawLegend(const WeatherChart& chart, Picture& picture, double top) {
  Legend legend(picture, top);
  legend.Swatch(kBand, "temperature, lowest to highest of the day");
  legend.Stroke(kMeanLine, 1.5, "mean temperature");
  legend.Swatch(kRainBar, "rain of the day");
  legend.Stroke(kRainTotal, 1.5, "rain, the year's running total");
  legend.Stroke(kPressureLine, 1.5, "mean pressure");
  legend.Stroke(kWindLine, 1.5, "strongest wind");
  // Asked of the whole chart, while DrawWind asks again for each year: the entry can be there
  // though one of the years has no gust line.
  const bool gusts = std::any_of(chart.days.begin(), chart.days.end(),
                                 [](const PeriodWeather& day) { return day.gust.count() > 0; });
  if (gusts) legend.Stroke(kGustLine, 1, "strongest gust");
  legend.Swatch(kMissing, "no records, or none with the reading");
  return legend.Bottom();
}

std::string Subtitle(const WeatherChart& chart) {
  std::int64_t records = 0;
  for (const PeriodWeather& day : chart.days) records += day.records;
  std::string text = GroupedNumber(records) + " records on " +
                     GroupedNumber(static_cast<std::int64_t>(chart.days.size())) + " days";
  if (!chart.timeBasis.empty()) text += "; days in " + chart.timeBasis;
  return text;
}

std::string Title(const WeatherChart& chart) {
  // The first and last day below need a non-empty list, and they give the true span only when
  // chart.days is in date order.
  if (chart.days.empty()) return chart.title + ": no records";
  const std::int64_t first = DayNumberOf(chart.days.front()), last = DayNumberOf(chart.days.back());
  return chart.title + ": weather from " + DateText(first) + (first == last ? "" : " to " + DateText(last));
}

}  // namespace

// Gives the left edge of the day within its own year's row, by the same sum as YearBlock::X. The
// two must change together, or positions worked out here would no longer match the drawing.
double ChartDayX(std::int64_t dayNumber) {
  const DayRange year = DaysOfYear(YearOfDay(dayNumber));
  return kPlotLeft + static_cast<double>(dayNumber - year.first) * DayWidthOf(year);
}

std::vector<std::int64_t> ChartYears(const std::vector<PeriodWeather>& days) {
  // The set sorts the years and drops repeats. A year without days is left out, so days in 2019
  // and 2021 make two blocks with no empty 2020 between them.
  std::set<std::int64_t> years;
  for (const PeriodWeather& day : days) years.insert(day.key.year);
  return {years.begin(), years.end()};
}

Picture LayOutWeatherChart(const WeatherChart& chart) {
  Picture picture;
  picture.width = kPictureWidth;
  picture.background = kBackground;
  Add(picture, Label(kMargin, kMargin + kTitleSize, Title(chart), kTitleSize, Anchor::Start, true));
  Add(picture, Label(kMargin, kMargin + kTitleSize + 20, Subtitle(chart), kTextSize));
  double y = DrawLegend(chart, picture, kMargin + kTitleSize + 44) + 14;
  // The map points into chart.days, so that list must not change while the blocks are drawn. If
  // two entries share a date, the later one is used.
  std::map<std::int64_t, const PeriodWeather*> byDay;
  for (const PeriodWeather& day : chart.days) byDay[DayNumberOf(day)] = &day;
  for (const std::int64_t year : ChartYears(chart.days)) y = YearBlock(chart, year, byDay, picture).Draw(y);
  // The gap after the last block gives way to the page margin. With one year the block starts at
  // 118 and ends its gap at 642, so the picture is 636 high.
  picture.height = y - kYearGap + kMargin;
  return picture;
}

}  // namespace orvandel::plot
