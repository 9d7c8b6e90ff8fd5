// Which minutes hold records: gaps between them in time order whatever the records' order, the
// clusters of days that tell strays from the body of a file, and the union a merge would hold.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/time/CalendarYear.h"
#include "core/report/Coverage.h"

namespace orvandel {
namespace {

constexpr std::int64_t kDay = kMinutesPerDay;

std::int64_t MinuteAt(int year, int month, int day, int hour = 0, int minute = 0) {
  return DayOfDate(year, month, day) * kDay + hour * 60 + minute;
}

void AddMinute(Coverage& coverage, std::int64_t minute) {
  coverage.Add({minute / kDay, static_cast<std::int32_t>(minute % kDay)});
}

// Every `step` minutes in [from, until).
void AddEvery(Coverage& coverage, std::int64_t from, std::int64_t until, std::int64_t step) {
  for (std::int64_t minute = from; minute < until; minute += step) AddMinute(coverage, minute);
}

std::vector<CoverageGap> AllGaps(const Coverage& coverage, std::int64_t longerThan) {
  std::vector<CoverageGap> gaps;
  coverage.ForEachGap(longerThan, [&](const CoverageGap& gap) { gaps.push_back(gap); });
  return gaps;
}

// The gaps of a walk over the minutes that hold records, in time order.
std::vector<CoverageGap> WalkedGaps(const std::vector<std::int64_t>& minutes, const GapLimit& limit) {
  std::vector<CoverageGap> walked;
  for (std::size_t i = 1; i < minutes.size(); ++i) {
    const std::int64_t step = minutes[i] - minutes[i - 1];
    if (step > limit.Least() && step > limit.At(minutes[i - 1])) walked.push_back({minutes[i - 1], minutes[i]});
  }
  return walked;
}

TEST(Coverage, GapsAreRunsOfMissingMinutesInTimeOrder) {
  Coverage coverage;
  const std::int64_t start = MinuteAt(2024, 3, 1);
  // Added backwards: the order records come in does not matter.
  for (std::int64_t minute = start + 3 * kDay; minute >= start; minute -= 5) {
    const bool lost = (minute > start + 600 && minute < start + 700) ||        // 100 minutes on day 1
                      (minute > start + kDay - 30 && minute < start + 2 * kDay + 20);  // over midnight, a day
    if (!lost) AddMinute(coverage, minute);
  }
  EXPECT_EQ(AllGaps(coverage, 15), (std::vector<CoverageGap>{{start + 600, start + 700},
                                                             {start + kDay - 30, start + 2 * kDay + 20}}));
  EXPECT_EQ(AllGaps(coverage, 100), (std::vector<CoverageGap>{{start + kDay - 30, start + 2 * kDay + 20}}));
  EXPECT_TRUE(AllGaps(coverage, 5000).empty());
  // Steps of exactly the interval are no gap; one minute more is.
  EXPECT_EQ(AllGaps(coverage, 5).size(), 2u);
  EXPECT_EQ(AllGaps(coverage, 4).size(), coverage.DistinctMinutes() - 1);

  const Coverage::GapSummary longest = coverage.LongestGaps(15, 1);
  EXPECT_EQ(longest.count, 2);
  EXPECT_EQ(longest.longest, (std::vector<CoverageGap>{{start + kDay - 30, start + 2 * kDay + 20}}));
  EXPECT_EQ(coverage.LongestGaps(15, 0).longest.size(), 0u);
  EXPECT_EQ(coverage.LongestGaps(15, 0).count, 2);
}

// A day with a record in every minute is not walked minute by minute: its gaps, and those at
// its edges, must still be the walk's.
TEST(Coverage, FullDaysKeepTheGapsAtTheirEdges) {
  Coverage coverage;
  const std::int64_t start = MinuteAt(2024, 3, 1);
  AddEvery(coverage, start, start + kDay, 1);                // full
  AddEvery(coverage, start + kDay + 30, start + 2 * kDay, 1);  // the first half hour lost
  AddEvery(coverage, start + 2 * kDay, start + 3 * kDay, 1);   // full again
  AddEvery(coverage, start + 4 * kDay + 10, start + 5 * kDay, 1);  // a day lost before it
  EXPECT_EQ(AllGaps(coverage, 1), (std::vector<CoverageGap>{{start + kDay - 1, start + kDay + 30},
                                                            {start + 3 * kDay - 1, start + 4 * kDay + 10}}));
  EXPECT_EQ(AllGaps(coverage, 31), (std::vector<CoverageGap>{{start + 3 * kDay - 1, start + 4 * kDay + 10}}));
  // Steps of one minute are gaps longer than none: every step, full days included.
  EXPECT_EQ(AllGaps(coverage, 0).size(), coverage.DistinctMinutes() - 1);
}

// Words whose empty runs are all shorter than the least limit are passed by their ends: the gaps
// must be those of a walk over every minute, for runs of every length about the limits, at every
// place in a word, and for limits that change.
TEST(Coverage, GapsAreThoseOfAWalkOverEveryMinute) {
  std::mt19937_64 random(11);
  const std::int64_t start = MinuteAt(2024, 3, 1);
  for (int round = 0; round < 200; ++round) {
    Coverage coverage;
    std::vector<std::int64_t> minutes;
    const std::int64_t usual = 1 + static_cast<std::int64_t>(random() % 10);
    for (std::int64_t minute = start + static_cast<std::int64_t>(random() % 64); minute < start + 3 * kDay;) {
      minutes.push_back(minute);
      AddMinute(coverage, minute);
      // Mostly the usual step, now and then a run about three of them long, or a long one.
      const auto pick = random() % 16;
      minute += pick < 12 ? usual : pick < 15 ? 3 * usual + static_cast<std::int64_t>(random() % 3) - 1
                                               : static_cast<std::int64_t>(random() % 200);
      minute += minute == minutes.back() ? 1 : 0;
    }
    const std::int64_t least = 3 * usual + static_cast<std::int64_t>(random() % 3) - 1;
    const GapLimit limit(least + 1 + static_cast<std::int64_t>(random() % 5),
                         {{start + kDay, least}, {start + 2 * kDay, least + 40}});
    std::vector<CoverageGap> found;
    coverage.ForEachGap(limit, [&](const CoverageGap& gap) { found.push_back(gap); });
    ASSERT_EQ(found, WalkedGaps(minutes, limit)) << "round " << round;
  }
}

// A day holding the same minutes as an earlier quiet one is passed by its ends: the gaps must still
// be the walk's where such days follow days that are not quiet, where a run across two words or at
// a day's edge is a gap, and where the limit changes between days of the same minutes.
TEST(Coverage, DaysLikeAnEarlierOneKeepTheWalksGaps) {
  struct Day {
    std::int64_t from, step;  // records every `step` minutes from `from` of the day
    std::int64_t lostFrom = 0, lostUntil = 0;  // minutes of the day without them
  };
  const std::int64_t start = MinuteAt(2024, 3, 1);
  const Day every5{0, 5}, later5{3, 5}, every7{1, 7};
  const Day acrossWords{0, 5, 120, 140};  // 25 minutes empty, from word 1 into word 2
  const Day inWord{0, 5, 70, 90};         // within word 1
  const Day lateStart{200, 5}, earlyEnd{0, 5, 1300, kDay};
  const struct {
    const char* name;
    std::vector<Day> days;
    GapLimit limit;
  } cases[] = {
      {"same days", {every5, every5, every5}, 15},
      {"a run across words between same days", {every5, acrossWords, every5, acrossWords}, 15},
      {"a run in a word between same days", {every5, inWord, every5, inWord, inWord}, 15},
      {"days that start late or end early", {every5, lateStart, every5, earlyEnd, earlyEnd, every5}, 15},
      {"shifted minutes", {every5, later5, every5, later5, every7, every7}, 15},
      {"steps of the limit itself", {every7, every7}, 7},
      {"steps just over the limit", {every7, every7, every5}, 6},
      {"a limit that changes", {every5, every5, every5, every5}, GapLimit(15, {{start + 2 * kDay, 4}})},
      {"a day lost between same days", {every5, {0, 0}, every5, every5}, 15},
  };
  for (const auto& test : cases) {
    Coverage coverage;
    std::vector<std::int64_t> minutes;
    for (std::size_t index = 0; index < test.days.size(); ++index) {
      const Day& day = test.days[index];
      if (day.step == 0) continue;
      const std::int64_t base = start + static_cast<std::int64_t>(index) * kDay;
      for (std::int64_t minute = day.from; minute < kDay; minute += day.step) {
        if (minute >= day.lostFrom && minute < day.lostUntil) continue;
        minutes.push_back(base + minute);
        AddMinute(coverage, base + minute);
      }
    }
    std::vector<CoverageGap> found;
    coverage.ForEachGap(test.limit, [&](const CoverageGap& gap) { found.push_back(gap); });
    EXPECT_EQ(found, WalkedGaps(minutes, test.limit)) << test.name;
  }
}

TEST(Coverage, CountsRecordsDistinctMinutesAndMarks) {
  Coverage coverage;
  const std::int64_t day = DayOfDate(2024, 3, 1);
  AddEvery(coverage, day * kDay, (day + 1) * kDay, 5);
  AddEvery(coverage, day * kDay + 120, day * kDay + 180, 5);  // an hour logged twice
  const DayCoverage& held = coverage.Days().at(day);
  EXPECT_EQ(held.records, 288 + 12);
  EXPECT_EQ(held.DistinctMinutes(), 288);
  EXPECT_EQ(held.doubled, 12);
  EXPECT_TRUE(held.Holds(125));
  EXPECT_FALSE(held.Holds(126));
  EXPECT_TRUE(held.Marked());
  EXPECT_EQ(coverage.MarkedDays(), 1);
  // The last minute of the day and the first of the next are told apart.
  AddMinute(coverage, (day + 1) * kDay);
  EXPECT_TRUE(coverage.Days().at(day + 1).Holds(0));
  EXPECT_FALSE(coverage.Days().at(day + 1).Marked());
}

// A body of records, a few days with a wrong clock years before and after it, and a short pause
// within it: the far days are clusters of their own and strays; the pause is not.
TEST(Coverage, ClustersPartDaysMoreThanAYearApart) {
  Coverage coverage;
  AddEvery(coverage, MinuteAt(2020, 1, 1), MinuteAt(2024, 1, 1), 30);
  AddEvery(coverage, MinuteAt(2024, 6, 1), MinuteAt(2024, 9, 1), 30);  // five months off: the same body
  AddEvery(coverage, MinuteAt(2001, 1, 1, 12), MinuteAt(2001, 1, 3, 12), 30);
  AddEvery(coverage, MinuteAt(2036, 2, 7), MinuteAt(2036, 2, 7, 1), 5);
  const std::vector<DayCluster> clusters = coverage.Clusters();
  ASSERT_EQ(clusters.size(), 3u);
  EXPECT_EQ(clusters[0], (DayCluster{DayOfDate(2001, 1, 1), DayOfDate(2001, 1, 3), 3, 96}));
  EXPECT_EQ(clusters[1].firstDay, DayOfDate(2020, 1, 1));
  EXPECT_EQ(clusters[1].lastDay, DayOfDate(2024, 8, 31));
  EXPECT_EQ(clusters[2], (DayCluster{DayOfDate(2036, 2, 7), DayOfDate(2036, 2, 7), 1, 12}));
  EXPECT_EQ(StrayClusters(coverage), (std::vector<DayCluster>{clusters[0], clusters[2]}));
  // Memory follows the days with records: the 35 years between cost nothing.
  EXPECT_EQ(coverage.Days().size(), 1461u + 92u + 3u + 1u);
  // With a shorter separation the pause parts the body too, and a lone body has no strays.
  EXPECT_EQ(coverage.Clusters(100).size(), 4u);
  Coverage body;
  AddEvery(body, MinuteAt(2020, 1, 1), MinuteAt(2020, 1, 2), 30);
  EXPECT_TRUE(StrayClusters(body).empty());
}

TEST(Coverage, IncludeHoldsWhatAMergeWouldHold) {
  Coverage first, second;
  const std::int64_t start = MinuteAt(2024, 3, 1);
  AddEvery(first, start, start + 600, 10);
  AddEvery(second, start + 300, start + 900, 5);
  AddMinute(second, start + 300);  // doubled within the second file
  first.Include(second);
  const DayCoverage& merged = first.Days().at(start / kDay);
  EXPECT_EQ(merged.DistinctMinutes(), 60 + 120 - 30);
  EXPECT_EQ(merged.records, 60 + 90);  // the first file's records, and one for each minute only the second held
  EXPECT_EQ(merged.doubled, 1);
  EXPECT_TRUE(AllGaps(first, 10).empty());
}

}  // namespace
}  // namespace orvandel
