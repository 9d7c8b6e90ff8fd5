// The calendar as SVG: well-formed XML whatever the file's name holds, text kept as text, and
// thirty years of a station's data in well under a megabyte.
#include <gtest/gtest.h>

#include "core/time/CalendarYear.h"
#include "CoverageLayout.h"
#include "SvgWriter.h"
#include "support/HistoryFixtures.h"
#include "support/Programs.h"

namespace orvandel::plot {
namespace {

constexpr std::size_t kMegabyte = 1'000'000;

TEST(XmlEscaped, KeepsTextAndMakesItSafe) {
  const struct {
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"history.dat", "history.dat"},
      {"a<b>&\"c\"", "a&lt;b&gt;&amp;&quot;c&quot;"},
      {"Wetter \xC3\xBC" "ber M\xC3\xBCnchen \xE2\x80\x94 \xF0\x9F\x8C\xA7", "Wetter \xC3\xBC" "ber M\xC3\xBCnchen \xE2\x80\x94 \xF0\x9F\x8C\xA7"},
      {"tab\tline\n", "tab\tline\n"},
      {"esc\x1b[0m", "esc\xEF\xBF\xBD[0m"},              // a control character XML forbids
      {"latin1 \xFC.dat", "latin1 \xEF\xBF\xBD.dat"},     // a byte that is no UTF-8
      {"cut \xE2\x80", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},   // a sequence cut short
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // an overlong '/'
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(XmlEscaped(c.in), c.out) << c.in;
}

// Thirty years of five-minute records as a station's PC keeps them: an outage every 41 days, a
// week's holiday each summer, an hour logged twice each spring, and a few stray days years away.
Coverage ThirtyYears() {
  Coverage coverage;
  const std::int64_t first = DayOfDate(1996, 1, 1), end = DayOfDate(2026, 1, 1);
  for (std::int64_t day = first; day < end; ++day) {
    const CivilDate date = DateOfDay(day);
    if (date.month == 7 && date.day >= 8 && date.day < 15) continue;
    DayCoverage& held = coverage.Day(day);
    for (std::int32_t minute = 0; minute < kMinutesPerDay; minute += 5) {
      if (day % 41 == 0 && minute >= 600 && minute < 700) continue;
      held.Add(minute);
    }
    if (date.month == 3 && date.day == 30) {
      for (std::int32_t minute = 120; minute < 180; minute += 5) held.Add(minute);
    }
  }
  coverage.Day(DayOfDate(1970, 1, 1)).Add(0);
  coverage.Day(DayOfDate(2036, 2, 7)).Add(0);
  return coverage;
}

std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(SvgDocument, ThirtyYearsStayUnderAMegabyte) {
  const Coverage coverage = ThirtyYears();
  CoverageCalendar calendar;
  calendar.title = "history.dat";
  calendar.coverage = &coverage;
  calendar.intervalMinutes = 5;
  const std::string svg = SvgDocument(LayOutCoverage(calendar));
  EXPECT_LT(svg.size(), kMegabyte);
  EXPECT_EQ(Count(svg, ">1996</text>"), 1u);
  EXPECT_EQ(Count(svg, "<text"), Count(svg, "</text>"));

  // A merge of two such files adds a band per source under each year.
  const Coverage second = ThirtyYears();
  Coverage merged = coverage;
  merged.Include(second);
  calendar.coverage = &merged;
  calendar.sources = {{"old/history.dat", &coverage}, {"new/history.dat", &second}};
  EXPECT_LT(SvgDocument(LayOutCoverage(calendar)).size(), kMegabyte);
}

// The picture opens in a browser only if it is well-formed: xmllint says so, for a name full of
// markup, control characters and bytes that are no UTF-8.
TEST(SvgDocument, IsValidXmlWithTextAsText) {
#ifdef _WIN32
  GTEST_SKIP() << "xmllint is a Debian tool; the Linux build checks the same text";
#else
  Coverage coverage;
  for (std::int32_t minute = 0; minute < kMinutesPerDay; minute += 10) coverage.Day(DayOfDate(2024, 3, 1)).Add(minute);
  coverage.Day(DayOfDate(2024, 3, 2)).Add(0);
  coverage.Day(DayOfDate(2024, 3, 2)).Add(0);
  CoverageCalendar calendar;
  calendar.title = "<weather> & \"rain\" \x1b[31m \xFF.dat";
  calendar.coverage = &coverage;
  calendar.intervalMinutes = 10;
  calendar.sources = {{"a&b.dat", &coverage}};
  Picture picture = LayOutCoverage(calendar);
  picture.shapes.emplace_back(std::in_place_type<Rectangle>, 1, 1, 20, 20, Colour{1, 2, 3}, Colour{200, 0, 0}, "outlined");
  const std::string svg = SvgDocument(picture);
  testing::TempDir dir;
  testing::WriteFile(dir.Path("c.svg"), testing::Bytes(reinterpret_cast<const std::byte*>(svg.data()),
                                     reinterpret_cast<const std::byte*>(svg.data() + svg.size())));
  const testing::ProgramRun lint =
      testing::RunProgram(std::vector<std::string>{"/usr/bin/xmllint", "--noout", dir.Path("c.svg")}, "UTC0");
  EXPECT_EQ(lint.status, 0) << lint.err;
  EXPECT_EQ(lint.err, "");
  EXPECT_NE(svg.find("<text x=\"16\" y=\"32\" font-size=\"16\" fill=\"#202020\" font-weight=\"bold\">"
                     "&lt;weather&gt; &amp; &quot;rain&quot; \xEF\xBF\xBD[31m \xEF\xBF\xBD.dat</text>"),
            std::string::npos)
      << svg.substr(0, 600);
  EXPECT_NE(svg.find(">#1 a&amp;b.dat</text>"), std::string::npos);
  // An outline lies inside the rectangle's bounds.
  EXPECT_NE(svg.find("<rect x=\"1.5\" y=\"1.5\" width=\"19\" height=\"19\" fill=\"#010203\" stroke=\"#c80000\">"
                     "<title>outlined</title></rect>"),
            std::string::npos);
#endif
}

}  // namespace
}  // namespace orvandel::plot
