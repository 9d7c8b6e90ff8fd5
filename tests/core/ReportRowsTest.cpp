// The report as rows, the one wording info's text and both windows' details show: what is wrong,
// where, how it reads at a glance, and every count grouped.
#include <gtest/gtest.h>

#include <map>

#include "core/report/ReportRows.h"

namespace orvandel {
namespace {

// Builds each HistoryReport by hand, turns it into rows and compares their exact wording and
// severity, so no file is read. Most tests look rows up by label through a map: the gap lines,
// which carry no label, go under "gap", and of several rows with one label the last is kept, so
// such a test should list one gap at most. Looking up a label that was not produced adds an empty
// row, so a missing row shows as a failed comparison of its value. The refusal test reads the
// vector itself, because there the number of rows matters.
std::map<std::string, ReportRow> RowsByLabel(const std::vector<ReportRow>& rows) {
  std::map<std::string, ReportRow> byLabel;
  for (const ReportRow& row : rows) byLabel[row.label.empty() ? "gap" : row.label] = row;
  return byLabel;
}

TEST(ReportRows, NameWhatIsWrongWhereAndHowBadly) {
  HistoryReport report;
  report.format = HistoryFormat::Records36;
  report.size = 36 * 1234567 + 28;
  report.recordCount = 1234567;
  // The time is in milliseconds from 1899-12-30, so 45,000 days give 2023-03-15 00:00. With
  // minutesEast at 60 the row adds the same moment in UTC, an hour earlier and so on the day
  // before.
  report.outOfOrder.Note({17'000, 612'028}, 45'000LL * 86'400'000);
  report.doubledMinutes.Note({40, 1'468});
  report.usualIntervalMinutes = 5;
  report.gapCount = 1;
  // Gaps are told in minutes from the same day: (3 * 24 + 20) * 60 + 40 = 5,560 minutes, which end
  // at 1900-01-02 20:40.
  report.largestGaps.push_back({0, (3 * 24 + 20) * 60 + 40});
  auto rows = RowsByLabel(ReportRows(report, {.minutesEast = 60}));
  EXPECT_EQ(rows["Kind"].value, "Records36 (36-byte records, then a 28-byte trailer)");
  EXPECT_EQ(rows["Size"].value, "44,444,440 bytes (42 MiB)");
  EXPECT_EQ(rows["Records"].value, "1,234,567");
  EXPECT_EQ(rows["Out of order"].value,
            "1 record earlier than the one before, the first at 2023-03-15 00:00:00 (2023-03-14 23:00:00 UTC), "
            "record 17,000 (byte 612,028)");
  EXPECT_EQ(rows["Out of order"].severity, RowSeverity::Problem);
  EXPECT_EQ(rows["Same minute"].value, "none");
  EXPECT_EQ(rows["Same minute"].severity, RowSeverity::Plain);
  EXPECT_EQ(rows["Doubled"].value,
            "1 record in a minute an earlier record already held, the first at record 40 (byte 1,468)");
  // The limit is three usual intervals: 3 * 5 = 15 minutes.
  EXPECT_EQ(rows["Gaps"].value, "1 longer than 15 minutes, longest first:");
  EXPECT_EQ(rows["Gaps"].severity, RowSeverity::Note);
  EXPECT_EQ(rows["gap"].value, "3 days 20 hours 40 minutes without records, after 1899-12-30 00:00 until 1900-01-02 20:40");
  EXPECT_EQ(rows["Verdict"].value,
            "read, with problems: records out of order, doubled minutes; 1 gap (a note, not a problem)");
  EXPECT_EQ(rows["Verdict"].severity, RowSeverity::Problem);

  // Gaps alone are a note, not a problem.
  report.outOfOrder = {};
  report.doubledMinutes = {};
  rows = RowsByLabel(ReportRows(report, {}));
  EXPECT_EQ(rows["Verdict"].value, "read, sound; 1 gap (a note, not a problem)");
  EXPECT_EQ(rows["Verdict"].severity, RowSeverity::Note);
}

TEST(ReportRows, TellTheIntervalsInForceAndTheReadingsProblemsApart) {
  HistoryReport report;
  report.format = HistoryFormat::Records36;
  report.usualIntervalMinutes = 5;
  report.firstIntervalMinutes = 60;
  // The 60-minute interval holds until minute 2,880, which is 1900-01-01 00:00.
  report.intervalChanges.push_back({2 * 24 * 60, 2 * 24 * 60 + 5, 60, 5});
  report.intervalChangeCount = 1;
  // The jump is the difference of the first two totals, 141.6 - 32.8 = 108.8 mm. Its time is in
  // milliseconds, unlike the minutes of the interval change.
  report.rainFaults.push_back({RainFaultKind::Jump, 9, 2 * 86'400'000, 32.8f, 141.6f, 0.0f});
  report.rainFaultCounts.jumps = 1;
  auto rows = RowsByLabel(ReportRows(report, {}));
  EXPECT_EQ(rows["Interval"].value, "every 60 minutes until 1900-01-01 00:00, then every 5 minutes");
  EXPECT_EQ(rows["Gaps"].value, "none longer than three intervals in force");
  EXPECT_EQ(rows["Rain fault"].value, "rain counter jump of 108.8 mm at 1900-01-01 00:00 (record 9): not rain");
  EXPECT_EQ(rows["Rain fault"].severity, RowSeverity::Note);
  // A fault of the readings is no problem of the file: told apart in the verdict.
  EXPECT_EQ(rows["Verdict"].value, "read, sound; readings: 1 rain counter jump of 108.8 mm at 1900-01-01 00:00");
  EXPECT_EQ(rows["Verdict"].severity, RowSeverity::Note);
}

TEST(ReportRows, AFileThatIsNoHistoryHasOneRowSayingWhy) {
  HistoryReport report;
  report.size = 40;
  report.notHistory = NotHistory::TooSmall;
  const std::vector<ReportRow> rows = ReportRows(report, {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].value, "not a history file: 40 bytes, fewer than the 64 of the smallest history file");
  EXPECT_EQ(rows[0].severity, RowSeverity::Problem);
  // 2^32 is the first size that 32 bits cannot hold: cut to that width it would print as 0.
  report.size = 4'294'967'296;
  report.notHistory = NotHistory::Unrecognised;
  EXPECT_EQ(ReportRows(report, {})[0].value,
            "not a history file: 4,294,967,296 bytes: neither 36-byte records and a 28-byte trailer, nor "
            "56-byte records with a value above 300 at byte 12");
}

}  // namespace
}  // namespace orvandel
