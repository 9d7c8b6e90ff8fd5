// The weather chart's layout: the band reaches a known hot day, a week without records and a day
// without the outdoor sensor are gaps (never a line through zero), the axes name their units in
// either system, the title names the file and its span, and the SVG is well-formed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/summary/WeatherSummariser.h"
#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"
#include "support/HistoryFixtures.h"
#include "support/Programs.h"
#include "SvgWriter.h"
#include "WeatherChartLayout.h"

namespace orvandel::plot {
namespace {

// Lays out charts from made-up hourly weather and inspects the shapes and texts in the resulting
// picture, without comparing whole drawings. Days feeds records through the summariser, Chart
// wraps the daily summaries with a title and units, and LayOutWeatherChart turns them into a
// picture that All, Texts and HasText search. The dates in Fixture steer both the records made and
// the places where the tests look for gaps and peaks. The last test also writes the picture as SVG
// and has xmllint read it.
constexpr double kHotDayHigh = 34.5;

// The dates all lie in 2024, so Days gives another year without a hot day, gap or lost sensor. The
// expected strings in the tests spell these dates out and must change with them.
struct Fixture {
  std::int64_t hotDay = DayOfDate(2024, 7, 15);
  std::int64_t weekFirst = DayOfDate(2024, 3, 4);  // no records until 2024-03-10 included
  std::int64_t sensorLost = DayOfDate(2024, 5, 1);  // records, but no outdoor temperature
};

// Hourly records of a year: 5 °C at night to 15 °C by day, 34.5 °C at the hot day's noon, 1013 hPa,
// 3 m/s, 0.5 mm of rain an hour on the first day of each month.
std::vector<PeriodWeather> Days(std::int64_t year, const Fixture& fixture) {
  // The pressure named here is the one the samples fill in, and the charts' headings expect it as
  // absolute pressure.
  WeatherSummariser summariser(Reading::PressureAbsolute);
  const DayRange days = DaysOfYear(year);
  for (std::int64_t day = days.first; day < days.end; ++day) {
    // Seven days get no sample at all, unlike the day of the lost sensor, whose samples are added
    // with one reading missing. The charts must tell the two apart.
    if (day >= fixture.weekFirst && day < fixture.weekFirst + 7) continue;
    for (int hour = 0; hour < 24; ++hour) {
      WeatherSample sample;
      sample.milliseconds = day * kMillisecondsPerDay + hour * 3'600'000;
      // Readings not set below stay missing, so they cannot pass for measured zeros.
      sample.readings.values.fill(kMissing);
      // The lost sensor is tested first, then the single hot hour, then day or night. 34.5 is
      // exact in binary, so the cast to float loses nothing and the label can be compared as text.
      sample.readings[Reading::TemperatureOut] =
          day == fixture.sensorLost ? kMissing
                                    : (day == fixture.hotDay && hour == 12 ? static_cast<float>(kHotDayHigh)
                                                                           : (hour >= 6 && hour < 18 ? 15.0f : 5.0f));
      sample.readings[Reading::PressureAbsolute] = 1013.0f;
      sample.readings[Reading::WindSpeed] = 3.0f;
      // Twenty-four records of 0.5 mm make 12.0 mm on the first of a month, which includes 1 May,
      // the day without the outdoor sensor.
      sample.rainMm = DateOfDay(day).day == 1 ? 0.5 : 0.0;
      sample.intervalMinutes = 60;
      summariser.Add(sample);
    }
  }
  return summariser.Periods(SummaryPeriod::Day);
}

WeatherChart Chart(std::vector<PeriodWeather> days, UnitSystem units = UnitSystem::Metric) {
  // The empty last value means that no span was asked for; a test that needs one sets asked
  // afterwards.
  return WeatherChart{"history.dat", std::move(days), units, false, "local standard time, UTC+00:00", std::nullopt};
}

// Copies the shapes of one type in the order they were drawn, so the result stays usable after the
// picture is gone.
template <typename ShapeType>
std::vector<ShapeType> All(const Picture& picture) {
  std::vector<ShapeType> found;
  for (const Shape& shape : picture.shapes)
    if (const auto* each = std::get_if<ShapeType>(&shape)) found.push_back(*each);
  return found;
}

std::vector<std::string> Texts(const Picture& picture) {
  std::vector<std::string> texts;
  for (const Text& text : All<Text>(picture)) texts.push_back(text.text);
  return texts;
}

// The whole text must match; tests that know only part of a text search the list from Texts
// themselves.
bool HasText(const Picture& picture, const std::string& wanted) {
  const std::vector<std::string> texts = Texts(picture);
  return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

class ChartOfAYear : public ::testing::Test {
 protected:
  // Members are initialised in the order declared, so the fixture must stay ahead of the picture
  // and the picture ahead of the bands.
  Fixture fixture;
  Picture picture = LayOutWeatherChart(Chart(Days(2024, fixture)));
  std::vector<Polygon> bands = All<Polygon>(picture);
};

TEST_F(ChartOfAYear, TheBandReachesTheHotDayAndTheYearNamesIt) {
  // The band's highest point is at the hot day, and it is labelled there.
  Point top{0, 1e9};
  // y grows downwards, so the highest point has the smallest y; the start value of 1e9 lies below
  // the whole drawing.
  for (const Polygon& band : bands)
    for (const Point& point : band.points)
      if (point.y < top.y) top = point;
  EXPECT_GE(top.x, ChartDayX(fixture.hotDay));
  EXPECT_LE(top.x, ChartDayX(fixture.hotDay + 1));
  bool labelled = false;
  // The label must stand above the peak and share its x; the same number elsewhere in the picture
  // does not count.
  for (const Text& text : All<Text>(picture))
    labelled |= text.text == "34.5" && std::abs(text.x - top.x) < 0.01 && text.y < top.y;
  EXPECT_TRUE(labelled);
  const std::vector<std::string> texts = Texts(picture);
  // Nights reach 5.0 on day after day, and the year's line names the earliest of them, 1 January.
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
    return text.find("highest 34.5 \xC2\xB0" "C on 15 Jul, lowest 5.0 \xC2\xB0" "C on 1 Jan") != std::string::npos;
  }));
}

TEST_F(ChartOfAYear, AWeekWithoutRecordsIsAGapInEveryPanelNeverZero) {
  const double gapLeft = ChartDayX(fixture.weekFirst), gapRight = ChartDayX(fixture.weekFirst + 7);
  // Points on the edges of the gap are allowed, since a band or line may end exactly there; the
  // 0.01 keeps rounding from counting them as inside.
  const auto inGap = [&](const Point& point) { return point.x > gapLeft + 0.01 && point.x < gapRight - 0.01; };
  for (const Polygon& band : bands) EXPECT_TRUE(std::none_of(band.points.begin(), band.points.end(), inGap));
  const std::vector<Polyline> lines = All<Polyline>(picture);
  for (const Polyline& line : lines) EXPECT_TRUE(std::none_of(line.points.begin(), line.points.end(), inGap));
  // No line runs across the gap: one ends before it and another starts after it.
  const auto crosses = [&](const Polyline& line) {
    // A straight segment over the gap has no point inside it, so the check above would miss it.
    // Neighbouring points on opposite sides give it away.
    for (std::size_t i = 1; i < line.points.size(); ++i)
      if (line.points[i - 1].x < gapLeft && line.points[i].x > gapRight) return true;
    return false;
  };
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), crosses));
  int shaded = 0;
  for (const Rectangle& rectangle : All<Rectangle>(picture)) {
    if (rectangle.title == "2024-03-04 to 2024-03-10: no records") {
      ++shaded;
      EXPECT_DOUBLE_EQ(rectangle.x, gapLeft);
      // The right edge is a sum, so it may differ from the computed one in the last digits.
      EXPECT_NEAR(rectangle.x + rectangle.width, gapRight, 1e-9);
    }
    // A single day's title starts with its date and a colon, which the title of the shaded week
    // does not contain. 5 March lies inside the gap, so a match would mean something was drawn for
    // that day.
    EXPECT_EQ(rectangle.title.find("2024-03-05:"), std::string::npos) << "a bar in the gap: " << rectangle.title;
  }
  // The seven days are shaded as one rectangle in each panel, not day by day.
  EXPECT_EQ(shaded, 4);  // temperature, rain, pressure and wind
}

TEST_F(ChartOfAYear, ADayWithoutTheSensorIsAGapInItsPanelOnly) {
  int shaded = 0;
  for (const Rectangle& rectangle : All<Rectangle>(picture)) shaded += rectangle.title == "2024-05-01: no outdoor temperature";
  // One rectangle, where a day without records would have been shaded in four panels.
  EXPECT_EQ(shaded, 1);
  const double left = ChartDayX(fixture.sensorLost), right = ChartDayX(fixture.sensorLost + 1);
  for (const Polygon& band : bands) {
    // The comparisons are strict, so the band may touch either edge of the day but have no point
    // within it.
    EXPECT_TRUE(std::none_of(band.points.begin(), band.points.end(),
                             [&](const Point& point) { return point.x > left && point.x < right; }));
  }
  // The rain of that day is still drawn.
  const std::vector<Rectangle> rectangles = All<Rectangle>(picture);
  EXPECT_TRUE(std::any_of(rectangles.begin(), rectangles.end(),
                          [](const Rectangle& r) { return r.title == "2024-05-01: 12.0 mm of rain"; }));
}

TEST(WeatherChart, AxesNameTheirUnitsInEitherSystemAndTheTitleTheFileAndSpan) {
  const struct {
    UnitSystem units;
    std::vector<std::string> headings;
  } cases[] = {
      {UnitSystem::Metric,
       {"Outdoor temperature, \xC2\xB0" "C", "Rain, mm a day", "since 1 January, mm (right scale)",
        "Absolute pressure, hPa", "Wind, m/s"}},
      {UnitSystem::Us,
       {"Outdoor temperature, \xC2\xB0" "F", "Rain, in a day", "since 1 January, in (right scale)",
        "Absolute pressure, inHg", "Wind, mph"}},
  };
  const Fixture fixture;
  for (const auto& c : cases) {
    const Picture picture = LayOutWeatherChart(Chart(Days(2024, fixture), c.units));
    for (const std::string& heading : c.headings) EXPECT_TRUE(HasText(picture, heading)) << heading;
    // The span runs from the first to the last day with records; the gap in March does not shorten
    // it.
    EXPECT_TRUE(HasText(picture, "history.dat: weather from 2024-01-01 to 2024-12-31"));
    // 366 days less the 7 of the gap are 359, and 24 records on each make 8,616. The day without
    // the sensor still counts, as it has records.
    EXPECT_TRUE(HasText(picture, "8,616 records on 359 days; days in local standard time, UTC+00:00"));
    for (const std::string month : {"Jan", "Jun", "Dec"}) EXPECT_TRUE(HasText(picture, month)) << month;
  }
}

// Days outside --from and --to were not asked for: blank, not days without records.
TEST(WeatherChart, DaysOutsideTheSpanAskedAreNotShaded) {
  const Fixture fixture;
  std::vector<PeriodWeather> days;
  // April to September leaves out the gap in March but keeps 1 May, when the sensor was lost.
  for (const PeriodWeather& day : Days(2024, fixture))
    if (day.key.month >= 4 && day.key.month <= 9) days.push_back(day);
  WeatherChart chart = Chart(days);
  const Picture unasked = LayOutWeatherChart(chart);
  // The end is exclusive, so 30 September is the last day asked for. Only this field changes
  // between the two pictures; the days are the same.
  chart.asked = DayRange{DayOfDate(2024, 4, 1), DayOfDate(2024, 10, 1)};
  const Picture asked = LayOutWeatherChart(chart);
  const auto shadedFromNewYear = [](const Picture& picture) {
    const std::vector<Rectangle> rectangles = All<Rectangle>(picture);
    return std::count_if(rectangles.begin(), rectangles.end(), [](const Rectangle& r) {
      return r.title == "2024-01-01 to 2024-03-31: no records";
    });
  };
  // The count of four shows that the title searched for is the one really drawn, so the zero below
  // cannot come from a wrong wording.
  EXPECT_EQ(shadedFromNewYear(unasked), 4);
  EXPECT_EQ(shadedFromNewYear(asked), 0);
  const std::vector<std::string> texts = Texts(asked);
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
    // April to September has 30 + 31 + 30 + 31 + 31 + 30 = 183 days, counted against the span
    // asked for and not the year.
    return text.starts_with("183 of 183 days with records");
  }));
  // The running total of rain starts at the first day asked for, so its heading names 1 April
  // instead of 1 January.
  EXPECT_TRUE(std::find(texts.begin(), texts.end(), "since 1 Apr, mm (right scale)") != texts.end());
}

TEST(WeatherChart, YearsStackInTimeOrder) {
  std::vector<PeriodWeather> days = Days(2023, Fixture{});
  const std::vector<PeriodWeather> later = Days(2024, Fixture{});
  days.insert(days.end(), later.begin(), later.end());
  const Picture picture = LayOutWeatherChart(Chart(days));
  // Zero stands for a label not found, and either label missing makes a check below fail.
  double first = 0, second = 0;
  for (const Text& text : All<Text>(picture)) {
    if (text.text == "2023") first = text.y;
    if (text.text == "2024") second = text.y;
  }
  EXPECT_GT(first, 0);
  // Each year needs room for its panels: 400 units must separate the two labels, and as much must
  // follow the second before the picture ends.
  EXPECT_GT(second, first + 400);
  EXPECT_GT(picture.height, second + 400);
}

// A browser opens it only if it is well-formed: xmllint says so, with a name full of markup.
TEST(WeatherChart, SvgIsWellFormed) {
#ifdef _WIN32
  GTEST_SKIP() << "xmllint is a Debian tool; the Linux build checks the same text";
#else
  WeatherChart chart = Chart(Days(2024, Fixture{}));
  // The name holds markup, quotes and a byte that is not UTF-8; the byte must come out as U+FFFD,
  // since XML allows no such byte.
  chart.title = "<rain> & \"sun\" \xFF.dat";
  const std::string svg = SvgDocument(LayOutWeatherChart(chart));
  EXPECT_NE(svg.find("<polyline points=\""), std::string::npos);
  EXPECT_NE(svg.find("<polygon points=\""), std::string::npos);
  EXPECT_NE(svg.find(">&lt;rain&gt; &amp; &quot;sun&quot; \xEF\xBF\xBD.dat: weather from"), std::string::npos);
  testing::TempDir dir;
  testing::WriteFile(dir.Path("w.svg"), testing::Bytes(reinterpret_cast<const std::byte*>(svg.data()),
                                                       reinterpret_cast<const std::byte*>(svg.data() + svg.size())));
  const testing::ProgramRun lint =
      testing::RunProgram(std::vector<std::string>{"/usr/bin/xmllint", "--noout", dir.Path("w.svg")}, "UTC0");
  // xmllint reports malformed XML through its status and its error output, so both must be clear.
  EXPECT_EQ(lint.status, 0) << lint.err;
  EXPECT_EQ(lint.err, "");
#endif
}

}  // namespace
}  // namespace orvandel::plot
