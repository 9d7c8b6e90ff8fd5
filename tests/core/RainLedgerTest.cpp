// The rain of each record from the station's running total, and the logging interval in force:
// every rule of the ledger on a few records, and intervals that change.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/readings/LoggingIntervals.h"
#include "core/readings/RainLedger.h"

namespace orvandel {
namespace {

// Not-a-number marks rain that can't be known, as on a first record. It equals nothing, not even
// itself, so ExpectRain tests for it with isnan.
constexpr float kNone = kMissing;
constexpr std::int64_t kMinute = 60'000;

// What a run over the ledger gave. The entries of mm and acrossGap at index i belong to record i +
// 1; the faults are a list of their own, each with its record number.
struct Booked {
  std::vector<float> mm;
  std::vector<bool> acrossGap;
  std::vector<RainFault> faults;
};

// Feeds totals a record each, `minutes` apart unless `times` gives each record's minute.
Booked Book(const std::vector<float>& totals, std::int64_t interval = 5, std::vector<std::int64_t> times = {}) {
  RainLedger ledger;
  Booked result;
  // The ledger may answer an Add with nothing: a fall can't be told as glitch or reset until a
  // later total is seen.
  const auto keep = [&](const std::optional<BookedRain>& booked) {
    if (!booked) return;
    result.mm.push_back(booked->mm);
    result.acrossGap.push_back(booked->acrossGap);
  };
  for (std::size_t i = 0; i < totals.size(); ++i) {
    // By default record i + 1 lies i intervals after the first: at 5 minutes the third record is
    // at minute 10, or 600,000 ms. A times list must be at least as long as totals.
    const std::int64_t minute = times.empty() ? static_cast<std::int64_t>(i) * interval : times[i];
    // Record numbers start at 1. The interval stays the same when times are given, so a longer
    // step between two times shows up as a gap.
    keep(ledger.Add({static_cast<std::int64_t>(i + 1), minute * kMinute, totals[i], interval}));
  }
  // Finish hands out the record still held back. It must come before Faults, since a fall on the
  // last record is only settled as a reset here.
  keep(ledger.Finish());
  result.faults = ledger.Faults();
  return result;
}

// A size mismatch ends this helper before the loop can read past the shorter list; the calling
// test goes on with its next check.
void ExpectRain(const std::vector<float>& expected, const std::vector<float>& actual, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(actual[i])) << what << ", record " << i + 1 << ": " << actual[i];
    } else {
      // Differences of float totals aren't exact: 150.4f - 150.0f misses 0.4 by several
      // millionths, so equality would fail.
      EXPECT_NEAR(actual[i], expected[i], 1e-4) << what << ", record " << i + 1;
    }
  }
}

TEST(RainLedger, BooksEachRecordsRainByTheRules) {
  struct Case {
    const char* what;
    std::vector<float> totals;
    std::vector<float> rain;
    std::vector<RainFaultKind> faults;
  };
  using enum RainFaultKind;
  // In the glitch cases the return is measured from the total before the fall: 150.4 after 150, 0
  // books 0.4, not 150.4. After a reset the new total itself is the rain, so 812 to 1 books 1.0,
  // while 95 mm is too much for five minutes and books 0.
  const Case cases[] = {
      {"a rise is rain; the first record's is unknown", {10.0f, 10.0f, 10.5f, 12.0f}, {kNone, 0, 0.5f, 1.5f}, {}},
      {"a missing total is unknown rain, the next counts from the last known",
       {10.0f, kNone, kNone, 11.0f}, {kNone, kNone, kNone, 1.0f}, {}},
      {"one record reading 0.0 between two of 150 mm is a glitch", {150.0f, 0.0f, 150.0f, 150.5f},
       {kNone, kNone, 0, 0.5f}, {Glitch}},
      {"a glitch's return may bring rain", {150.0f, 0.0f, 150.4f}, {kNone, kNone, 0.4f}, {Glitch}},
      {"a fall that stays is a reset: the new total is the rain since", {812.0f, 1.0f, 1.5f},
       {kNone, 1.0f, 0.5f}, {Reset}},
      {"a reset to a total no interval could hold books none", {812.0f, 95.0f, 95.5f}, {kNone, 0, 0.5f}, {Reset}},
      {"two consoles joined: a jump of 108.8 mm is no rain", {32.8f, 32.8f, 141.6f, 141.8f},
       {kNone, 0, 0, 0.2f}, {Jump}},
      {"19 mm in five minutes is a cloudburst, not a jump", {0.0f, 19.0f}, {kNone, 19.0f}, {}},
      {"a fall at the end counts as a reset", {40.0f, 41.0f, 2.0f}, {kNone, 1.0f, 2.0f}, {Reset}},
      {"a fall with nothing known after it is a reset", {40.0f, 2.0f, kNone}, {kNone, 2.0f, kNone}, {Reset}},
  };
  for (const Case& c : cases) {
    const Booked booked = Book(c.totals);
    ExpectRain(c.rain, booked.mm, c.what);
    // Only kinds and their order are compared here, so a case with an empty list fails on any
    // fault.
    std::vector<RainFaultKind> kinds;
    for (const RainFault& fault : booked.faults) kinds.push_back(fault.kind);
    EXPECT_EQ(kinds, c.faults) << c.what;
  }
}

TEST(RainLedger, FaultsTellTheirRecordTimeAndMillimetres) {
  // 32.8 to 141.6 is the jump on record 2; 0.0 between two totals of 141.6 is the glitch on record
  // 3; 10.0, confirmed by 10.5, is the reset on record 5.
  const Booked booked = Book({32.8f, 141.6f, 0.0f, 141.6f, 10.0f, 10.5f});
  ASSERT_EQ(booked.faults.size(), 3u);
  const RainFault& jump = booked.faults[0];
  EXPECT_EQ(jump.kind, RainFaultKind::Jump);
  EXPECT_EQ(jump.record, 2);
  EXPECT_EQ(jump.milliseconds, 5 * kMinute);
  EXPECT_NEAR(jump.Millimetres(), 108.8f, 1e-4);
  EXPECT_EQ(booked.faults[1].kind, RainFaultKind::Glitch);
  EXPECT_EQ(booked.faults[1].record, 3);
  // Totals are handed through unchanged and compare exactly, unlike the jump's millimetres above,
  // which are a difference.
  EXPECT_EQ(booked.faults[1].beforeMm, 141.6f);
  EXPECT_EQ(booked.faults[1].atMm, 0.0f);
  EXPECT_EQ(booked.faults[2].kind, RainFaultKind::Reset);
  EXPECT_EQ(booked.faults[2].record, 5);
  EXPECT_EQ(booked.faults[2].bookedMm, 10.0f);
}

// The interval is the one in force: 100 mm in an hour's record is a downpour, in a minute's a jump.
TEST(RainLedger, JumpsAreJudgedOverTheRecordsInterval) {
  EXPECT_TRUE(Book({0.0f, 100.0f}, 1).faults.size() == 1);
  EXPECT_TRUE(Book({0.0f, 100.0f}, 60).faults.empty());
  // The bound grows with the interval but not in proportion: 100 mm passes in 60 minutes and 251
  // mm doesn't, while 19.9 mm still passes in a single minute.
  EXPECT_TRUE(RainLedger::IsJump(251.0f, 60));
  EXPECT_FALSE(RainLedger::IsJump(19.9f, 1));
}

TEST(RainLedger, RainAcrossAGapIsBookedOnTheRecordAfterItAndMarked) {
  // Records every 5 minutes, then the PC off for 3 hours while 12 mm fell.
  const Booked booked = Book({1.0f, 1.0f, 13.0f, 13.0f}, 5, {0, 5, 185, 190});
  ExpectRain({kNone, 0, 12.0f, 0}, booked.mm, "gap");
  EXPECT_EQ(booked.acrossGap, (std::vector<bool>{false, false, true, false}));
  EXPECT_TRUE(booked.faults.empty());
}

// Each record's interval from a list of minutes, and the intervals' changes.
struct Intervals {
  std::vector<std::int64_t> each;
  // Kept after the run so that a test can ask it for the first interval and the changes.
  LoggingIntervals pass;
};
Intervals IntervalsOf(const std::vector<std::int64_t>& minutes) {
  Intervals result;
  for (const std::int64_t minute : minutes)
    if (const auto interval = result.pass.Add(minute)) result.each.push_back(*interval);
  // The last record's interval comes out only here; without this call the list would be one short.
  if (const auto interval = result.pass.Finish()) result.each.push_back(*interval);
  return result;
}

TEST(LoggingIntervals, EachRecordGetsTheIntervalInForceNeverAGap) {
  // Hourly until 180, then every 5 minutes; a gap of 2 hours; a missed record.
  const Intervals intervals = IntervalsOf({0, 60, 120, 180, 185, 190, 195, 315, 320, 325, 335, 340});
  // The record at 180 ends the hourly stretch and keeps 60; the one at 185 is the first with 5.
  // The steps of 120 minutes (195 to 315) and 10 minutes (325 to 335) leave 5 in force.
  EXPECT_EQ(intervals.each, (std::vector<std::int64_t>{60, 60, 60, 60, 5, 5, 5, 5, 5, 5, 5, 5}));
  EXPECT_EQ(intervals.pass.FirstInterval(), 60);
  ASSERT_EQ(intervals.pass.Changes().size(), 1u);
  const IntervalChange& change = intervals.pass.Changes()[0];
  EXPECT_EQ(change.untilMinute, 180);
  EXPECT_EQ(change.fromMinute, 185);
  EXPECT_EQ(change.beforeMinutes, 60);
  EXPECT_EQ(change.afterMinutes, 5);
}

TEST(LoggingIntervals, FewRecordsAndStepsBackGiveWhatIsKnown) {
  EXPECT_EQ(IntervalsOf({}).each, std::vector<std::int64_t>{});
  // A lone record has no step to measure, and its interval is given as 0.
  EXPECT_EQ(IntervalsOf({100}).each, std::vector<std::int64_t>{0});
  // The first record has no step before it and takes the one to its successor, 30.
  EXPECT_EQ(IntervalsOf({100, 130}).each, (std::vector<std::int64_t>{30, 30}));
  // A record out of order, and one in the same minute, keep the interval in force.
  EXPECT_EQ(IntervalsOf({0, 10, 20, 15, 30, 30, 40}).each, (std::vector<std::int64_t>{10, 10, 10, 10, 10, 10, 10}));
  EXPECT_TRUE(IntervalsOf({0, 10, 20, 15, 30, 30, 40}).pass.Changes().empty());
}

TEST(StepTally, TheMostCommonStepIsTheUsualOne) {
  StepTally tally;
  EXPECT_FALSE(tally.Usual());
  tally.Add(60, 10);
  tally.Add(5, 10);
  tally.Add(0, 50);
  tally.Add(2'000, 50);
  // 60 and 5 stand at ten each, and the tie goes to 5. The steps of 0 and 2,000 minutes have fifty
  // each and still don't win, so they are left out of the choice.
  EXPECT_EQ(tally.Usual(), 5);
  // Without a count one step is added: 60 now leads by eleven to ten.
  tally.Add(60);
  EXPECT_EQ(tally.Usual(), 60);
}

}  // namespace
}  // namespace orvandel
