// What info reads from a history file: one file with every problem it reports, a sound one, and
// the files it cannot read.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <map>
#include <set>
#include <limits>
#include <optional>
#include <random>

#include "core/format/ByteOrder.h"
#include "core/time/CalendarYear.h"
#include "core/Errors.h"
#include "core/format/RecordClock.h"
#include "core/readings/RecordLedger.h"
#include "core/report/HistoryReport.h"
#include "core/time/MinuteKey.h"
#include "core/format/Trailer.h"
#include "support/FaultyFileSystem.h"
#include "support/HistoryFixtures.h"
#include "support/ReferenceTimes.h"

namespace orvandel {
namespace {

using namespace testing;

constexpr std::int64_t kMinute = 60'000;
// 2025-01-01 00:00 UTC as Unix seconds: "now" for these tests.
constexpr std::int64_t kNow = 1'735'689'600;

std::int64_t LocalMilliseconds(std::uint32_t stamp, int biasMinutes) {
  return (std::int64_t{stamp} + 2 * 86400) * 1000 - std::int64_t{biasMinutes} * kMinute;
}

constexpr std::int64_t kSecondsFrom1900To1970 = 2'208'988'800;

// kNow on the record clock, whatever the bias in force.
std::int64_t NowMilliseconds() {
  return StampToLocalMilliseconds(static_cast<std::uint32_t>(kNow + kSecondsFrom1900To1970), LocalEpochMilliseconds());
}

HistoryReport Report(const std::string& path, FileSystem* files = nullptr) {
  ReportOptions options;
  options.fileSystem = files;
  options.nowUnixSeconds = kNow;
  return ReadHistoryReport(path, options);
}

// A 36-byte file whose trailer agrees with its records.
Bytes File36WithTrailer(const std::vector<Bytes>& records) {
  StampRange range;
  for (const Bytes& record : records) range.Fold(LoadU32(record, kStampOffset));
  const auto trailer = MakeTrailer(Trailer(), static_cast<std::uint32_t>(records.size()), range);
  return File36(records, Bytes(trailer.begin(), trailer.end()));
}

// Every five minutes from 2023-12-31 23:40 UTC, then the faults one by one.
std::vector<std::uint32_t> TroubledStamps() {
  std::vector<std::uint32_t> stamps;
  const std::uint32_t start = Stamp(2023, 12, 31, 23, 40);
  for (std::uint32_t i = 0; i < 12; ++i) stamps.push_back(start + i * 300);  // records 1 to 12
  stamps.push_back(stamps.back() + 20);                                      // 13: the minute of 12
  stamps.push_back(Stamp(2024, 1, 3, 0, 0));                                 // 14: after a gap of two days
  stamps.push_back(Stamp(2024, 1, 3, 0, 5));                                 // 15
  stamps.push_back(Stamp(2024, 1, 2, 0, 0));                                 // 16: out of order
  stamps.push_back(Stamp(2024, 1, 2, 1, 0));                                 // 17: after a one-hour gap
  stamps.push_back(Stamp(2030, 6, 1, 0, 0));                                 // 18: in the future, a long gap
  return stamps;
}

TEST(HistoryReport, FindsEveryProblemInOneFile) {
  const ScopedBias bias(-60);
  TempDir dir;
  const auto stamps = TroubledStamps();
  std::vector<Bytes> records;
  for (const std::uint32_t stamp : stamps) records.push_back(Record36(stamp));
  Bytes trailer = Trailer();
  StoreU32(trailer, kTrailerCountOffset, 17);  // one short
  StoreU32(trailer, kTrailerFirstOffset, stamps.front());
  StoreU32(trailer, kTrailerLastOffset, stamps[16]);  // misses the last
  WriteFile(dir.Path("h.dat"), File36(records, trailer));

  const HistoryReport report = Report(dir.Path("h.dat"));
  ASSERT_TRUE(report.IsHistory());
  EXPECT_EQ(report.format, HistoryFormat::Records36);
  EXPECT_EQ(report.size, 18 * 36 + 28);
  EXPECT_EQ(report.recordCount, 18);
  EXPECT_EQ(report.first->place.number, 1);
  EXPECT_EQ(report.first->milliseconds, LocalMilliseconds(stamps[0], -60));
  EXPECT_EQ(report.last->place.number, 18);
  EXPECT_EQ(report.last->place.offset, 17 * 36);
  EXPECT_EQ(report.earliest->place.number, 1);
  EXPECT_EQ(report.latest->place.number, 18);
  // 23:40 to 23:55 UTC are 00:40 to 00:55 local: the year turns before the first record.
  EXPECT_EQ(report.recordsPerYear, (std::map<std::int64_t, std::int64_t>{{2024, 17}, {2030, 1}}));
  EXPECT_EQ(report.outOfOrder.count, 1);
  EXPECT_EQ(report.outOfOrder.first->number, 16);
  EXPECT_EQ(report.outOfOrder.firstMilliseconds, LocalMilliseconds(stamps[15], -60));
  EXPECT_EQ(report.sameMinutePairs.count, 1);
  EXPECT_EQ(report.sameMinutePairs.first->number, 13);
  EXPECT_EQ(report.sameMinutePairs.firstMilliseconds, LocalMilliseconds(stamps[12], -60));
  EXPECT_EQ(report.doubledMinutes.count, 1);
  EXPECT_EQ(report.doubledMinutes.first->number, 13);
  EXPECT_EQ(report.usualIntervalMinutes, 5);
  // The gaps lie between the minutes that hold records, whatever the order: record 16 (Jan 2,
  // 01:00 local) parts the two days between records 13 and 14.
  const auto minute = [](std::uint32_t stamp) { return LocalMilliseconds(stamp, -60) / kMinute; };
  EXPECT_EQ(report.gapCount, 4);
  ASSERT_EQ(report.largestGaps.size(), 4u);
  EXPECT_EQ(report.largestGaps[0], (CoverageGap{minute(stamps[14]), minute(stamps[17])}));
  EXPECT_EQ(report.largestGaps[1], (CoverageGap{minute(stamps[12]), minute(stamps[15])}));
  EXPECT_EQ(report.largestGaps[2], (CoverageGap{minute(stamps[16]), minute(stamps[13])}));
  EXPECT_EQ(report.largestGaps[3].Minutes(), 60);
  EXPECT_EQ(report.inTheFuture.count, 1);
  EXPECT_EQ(report.inTheFuture.first->number, 18);
  EXPECT_EQ(report.coverage.Days().size(), 4u);
  EXPECT_EQ(report.coverage.Records(), 18);
  EXPECT_EQ(report.coverage.MarkedDays(), 2);  // the doubled minute's day and the out-of-order one's
  EXPECT_EQ(report.notADate.count, 0);
  ASSERT_TRUE(report.trailer);
  EXPECT_FALSE(report.trailer->CountAgrees());
  EXPECT_EQ(report.trailer->expectedCount, 18u);
  EXPECT_TRUE(report.trailer->FirstAgrees());
  EXPECT_FALSE(report.trailer->LastAgrees());
  EXPECT_EQ(report.trailer->expectedLast, stamps[17]);
  EXPECT_TRUE(report.HasProblems());
  EXPECT_EQ(report.ProblemNames(),
            (std::vector<std::string_view>{"records out of order", "doubled minutes", "records in the future",
                                           "a trailer that disagrees"}));
}

// Every five minutes for a day, with one record an hour early: it is out of order and doubles a
// minute, but no minute is missing for long, so there is no gap. Read from neighbouring records
// alone, the step forward after it looked like a gap of 65 minutes.
TEST(HistoryReport, ARecordOutOfOrderMakesNoGap) {
  const ScopedBias bias(0);
  TempDir dir;
  std::vector<Bytes> records;
  for (std::uint32_t i = 0; i < 288; ++i) {
    const std::uint32_t stamp = Stamp(2024, 5, 1) + i * 300;
    records.push_back(Record36(i == 150 ? stamp - 3600 : stamp));
  }
  WriteFile(dir.Path("h.dat"), File36WithTrailer(records));
  const HistoryReport report = Report(dir.Path("h.dat"));
  EXPECT_EQ(report.outOfOrder.count, 1);
  EXPECT_EQ(report.outOfOrder.first->number, 151);
  EXPECT_EQ(report.doubledMinutes.count, 1);
  EXPECT_EQ(report.usualIntervalMinutes, 5);
  EXPECT_EQ(report.gapCount, 0);
  EXPECT_TRUE(report.largestGaps.empty());
  EXPECT_EQ(report.ProblemNames(), (std::vector<std::string_view>{"records out of order", "doubled minutes"}));
}

// A station that was off leaves a gap; the file itself is sound.
TEST(HistoryReport, GapsAreANoteNotAProblem) {
  const ScopedBias bias(0);
  TempDir dir;
  std::vector<Bytes> records;
  for (std::uint32_t i = 0; i < 100; ++i) records.push_back(Record36(Stamp(2024, 5, 1) + i * 600 + (i >= 50 ? 86400 : 0)));
  WriteFile(dir.Path("h.dat"), File36WithTrailer(records));
  const HistoryReport report = Report(dir.Path("h.dat"));
  EXPECT_EQ(report.gapCount, 1);
  EXPECT_EQ(report.largestGaps.at(0).Minutes(), 24 * 60 + 10);
  EXPECT_FALSE(report.HasProblems());
  EXPECT_TRUE(report.ProblemNames().empty());
}

TEST(HistoryReport, ASoundFileHasNoProblems) {
  const ScopedBias bias(0);
  TempDir dir;
  std::vector<Bytes> records;
  for (int i = 0; i < 100; ++i) records.push_back(Record56(Date(2024, 2, 1) + i / 1440.0 * 10));
  WriteFile(dir.Path("h.dat"), File56(records));
  const HistoryReport report = Report(dir.Path("h.dat"));
  EXPECT_EQ(report.format, HistoryFormat::Records56);
  EXPECT_EQ(report.usualIntervalMinutes, 10);
  EXPECT_EQ(report.gapCount, 0);
  EXPECT_FALSE(report.trailer);
  EXPECT_FALSE(report.HasProblems());

  // A Records36 file whose trailer is what a merge would write agrees, stamps of 0 and all.
  const std::vector<std::uint32_t> stamps = {Stamp(2024, 1, 1), 0, Stamp(2024, 1, 1, 0, 1)};
  std::vector<Bytes> records36;
  StampRange range;
  for (const std::uint32_t stamp : stamps) {
    records36.push_back(Record36(stamp));
    range.Fold(stamp);
  }
  const auto trailer = MakeTrailer(Trailer(), 3, range);
  WriteFile(dir.Path("h36.dat"), File36(records36, Bytes(trailer.begin(), trailer.end())));
  const HistoryReport report36 = Report(dir.Path("h36.dat"));
  EXPECT_TRUE(report36.trailer->Agrees());
  EXPECT_EQ(report36.trailer->expectedFirst,
            Stamp(2024, 1, 1, 0, 1));  // the fold forgets what came before a 0
}

TEST(HistoryReport, TimesThatAreNoDateAreCountedAndSkipped) {
  const ScopedBias bias(0);
  TempDir dir;
  WriteFile(dir.Path("h.dat"),
            File56({Record56(Date(2024, 1, 1)), Record56(std::numeric_limits<double>::quiet_NaN()),
                    Record56(std::numeric_limits<double>::infinity()), Record56(1e300),
                    Record56(Date(2024, 1, 1, 0, 1))}));
  const HistoryReport report = Report(dir.Path("h.dat"));
  EXPECT_EQ(report.notADate.count, 3);
  EXPECT_EQ(report.notADate.first->number, 2);
  EXPECT_EQ(report.last->place.number, 5);
  EXPECT_EQ(report.outOfOrder.count, 0);
  EXPECT_EQ(report.recordsPerYear, (std::map<std::int64_t, std::int64_t>{{2024, 2}}));
  EXPECT_TRUE(report.HasProblems());
}

// Before 1899-12-30 a stored time counts its day back and its time of day forward (-1.25 is
// 1899-12-29 06:00): the earliest and latest record and the steps between records follow that
// order, the merge's, not the raw numbers.
TEST(HistoryReport, TimesBeforeTheEpochAreOrderedAsTheMergeOrdersThem) {
  const ScopedBias bias(0);
  const struct {
    const char* name;
    std::vector<double> times;
    std::int64_t earliest, latest;  // record numbers
    std::int64_t outOfOrder;
    std::optional<std::int64_t> usualInterval;
  } cases[] = {
      // 12-29 06:00, 12-30 18:00, 12-30 12:00, 12-30 06:00, 12-29 00:00
      {"backwards but for the first step", {-1.25, -0.75, -0.5, 0.25, -1.0}, 5, 2, 3, std::nullopt},
      // 12-29 00:00, 06:00, 12:00, 18:00, 12-30 00:00, 06:00, 12:00: every six hours
      {"six-hourly across the epoch", {-1.0, -1.25, -1.5, -1.75, 0.0, -0.25, 0.5}, 1, 7, 0, 360},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::vector<Bytes> records;
    for (const double t : c.times) records.push_back(Record56(t));
    WriteFile(dir.Path("h.dat"), File56(records));
    const HistoryReport report = Report(dir.Path("h.dat"));
    SCOPED_TRACE(c.name);
    EXPECT_EQ(report.earliest->place.number, c.earliest);
    EXPECT_EQ(report.latest->place.number, c.latest);
    EXPECT_EQ(report.outOfOrder.count, c.outOfOrder);
    EXPECT_EQ(report.usualIntervalMinutes, c.usualInterval);
    EXPECT_EQ(report.gapCount, 0);
  }
}

// The calendar follows the record clock's offset: a record near New Year changes its year.
TEST(HistoryReport, YearsFollowTheTimeBasis) {
  TempDir dir;
  WriteFile(dir.Path("h.dat"), File36({Record36(Stamp(2023, 12, 31, 22, 30))}));
  const struct {
    int bias;
    std::int64_t year;
  } cases[] = {{0, 2023}, {-60, 2023}, {-120, 2024}, {300, 2023}};
  for (const auto& c : cases) {
    const ScopedBias bias(c.bias);
    EXPECT_EQ(Report(dir.Path("h.dat")).recordsPerYear.begin()->first, c.year) << c.bias;
  }
}

TEST(HistoryReport, TellsWhyAFileIsNoHistoryFile) {
  TempDir dir;
  WriteFile(dir.Path("63.dat"), Bytes(63));
  WriteFile(dir.Path("65.dat"), Bytes(65));
  std::filesystem::create_directory(dir.Path("folder"));
  const struct {
    const char* name;
    NotHistory why;
  } cases[] = {
      {"none.dat", NotHistory::CannotOpen},
      {"folder", NotHistory::CannotOpen},
      {"63.dat", NotHistory::TooSmall},
      {"65.dat", NotHistory::Unrecognised},
  };
  for (const auto& c : cases) {
    const HistoryReport report = Report(dir.Path(c.name));
    EXPECT_EQ(report.notHistory, c.why) << c.name;
    EXPECT_TRUE(report.HasProblems());
  }
}

// The pass counts in runs and keeps dates only per year; a plain record-by-record count over minute
// key texts must agree, also for times before 1899-12-30 and beyond year 9999.
TEST(HistoryReport, AgreesWithAPlainCountOnRandomFiles) {
  const ScopedBias bias(0);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> oneIn(0, 19);
  std::uniform_int_distribution<int> jump(-3, 400);
  for (int round = 0; round < 40; ++round) {
    TempDir dir;
    std::vector<double> times;
    double at = round % 5 == 0 ? -3.5 : (round % 7 == 0 ? 2958460.0 : 45000.0);  // 1899, 9999, 2023
    for (int i = 0; i < 3000; ++i) {
      const int choice = oneIn(random);
      at += choice == 0 ? jump(random) / 1440.0 * 60 : (choice == 1 ? 0.0 : 5 / 1440.0);
      times.push_back(at + (oneIn(random) == 0 ? 20.0 / 86400 : 0.0));
    }
    std::vector<Bytes> records;
    for (const double t : times) records.push_back(Record56(t));
    WriteFile(dir.Path("h.dat"), File56(records));
    const HistoryReport report = Report(dir.Path("h.dat"));

    std::int64_t outOfOrder = 0, sameMinute = 0;
    std::map<std::int64_t, std::int64_t> years;
    for (std::size_t i = 0; i < times.size(); ++i) {
      ++years[YearOf(times[i])];
      if (i == 0) continue;
      const int order = MinuteKey(times[i - 1]).compare(MinuteKey(times[i]));
      outOfOrder += order > 0;
      sameMinute += order == 0;
    }
    SCOPED_TRACE(round);
    EXPECT_EQ(report.outOfOrder.count, outOfOrder);
    EXPECT_EQ(report.sameMinutePairs.count, sameMinute);
    EXPECT_EQ(report.recordsPerYear, years);
    EXPECT_EQ(report.usualIntervalMinutes, 5);
    EXPECT_EQ(report.first->milliseconds, DateTimeToMilliseconds(times.front()));
    EXPECT_EQ(report.last->milliseconds, DateTimeToMilliseconds(times.back()));
    EXPECT_EQ(report.latest->milliseconds,
              DateTimeToMilliseconds(*std::max_element(times.begin(), times.end())));
  }
}

TEST(HistoryReport, AFailedReadIsThrown) {
  TempDir dir;
  std::vector<Bytes> records(20'000, Record36(Stamp(2024, 1, 1)));
  WriteFile(dir.Path("h.dat"), File36(records));
  FaultyFileSystem files(ReadFailsAt(300'000));
  EXPECT_THROW(Report(dir.Path("h.dat"), &files), IoError);
  EXPECT_TRUE(files.Struck());
}

}  // namespace
}  // namespace orvandel

namespace orvandel {
namespace {

// A station going from hourly to five-minute logging has no gaps for it; a real gap after the
// change is measured against the five minutes in force there.
TEST(HistoryReport, GapsAreMeasuredAgainstTheIntervalInForce) {
  const ScopedBias bias(0);
  std::vector<Bytes> records;
  for (int hour = 0; hour <= 48; ++hour) records.push_back(Record36(Stamp(2024, 3, 19) + 3600 * hour));
  const std::uint32_t change = Stamp(2024, 3, 21);
  for (int step = 1; step <= 480; ++step) records.push_back(Record36(change + 300 * step));
  records.push_back(Record36(change + 300 * 480 + 1800));  // half an hour without a record
  TempDir dir;
  WriteFile(dir.Path("h.dat"), File36WithTrailer(records));
  const HistoryReport report = Report(dir.Path("h.dat"));
  EXPECT_EQ(report.usualIntervalMinutes, 5);
  EXPECT_EQ(report.firstIntervalMinutes, 60);
  ASSERT_EQ(report.intervalChanges.size(), 1u);
  EXPECT_EQ(report.intervalChanges[0].beforeMinutes, 60);
  EXPECT_EQ(report.intervalChanges[0].afterMinutes, 5);
  EXPECT_EQ(report.intervalChanges[0].untilMinute * kMinute, LocalMilliseconds(change, 0));
  ASSERT_EQ(report.gapCount, 1);
  EXPECT_EQ(report.largestGaps[0].Minutes(), 30);
  EXPECT_FALSE(report.HasProblems());
}

// A 56-byte file's rain total through the ledger: a glitch and a jump, readings' problems only.
TEST(HistoryReport, RainFaultsOfAFiftySixByteFileAreTheReadingsProblems) {
  const ScopedBias bias(0);
  const float totals[] = {150.0f, 150.0f, 0.0f, 150.0f, 150.2f, 260.0f, 260.0f};
  std::vector<Bytes> records;
  for (int i = 0; i < 7; ++i) {
    Bytes record = Record56(Date(2024, 3, 2) + i * 5.0 / 1440.0);
    for (int b = 0; b < 4; ++b) record[28 + b] = std::byte(std::bit_cast<std::uint32_t>(totals[i]) >> (8 * b));
    records.push_back(record);
  }
  TempDir dir;
  WriteFile(dir.Path("h.dat"), File56(records));
  const HistoryReport report = Report(dir.Path("h.dat"));
  EXPECT_EQ(report.rainFaultCounts.glitches, 1);
  EXPECT_EQ(report.rainFaultCounts.jumps, 1);
  ASSERT_EQ(report.rainFaults.size(), 2u);
  EXPECT_EQ(report.rainFaults[0].record, 3);
  EXPECT_EQ(report.rainFaults[1].record, 6);
  EXPECT_TRUE(report.HasReadingProblems());
  EXPECT_FALSE(report.HasProblems());
  EXPECT_EQ(report.ReadingProblemsText(),
            "1 rain counter jump of 109.8 mm at 2024-03-02 00:25, 1 rain total glitch from 150.0 mm to 0.0 mm at "
            "2024-03-02 00:10");
}

}  // namespace
}  // namespace orvandel

namespace orvandel {
namespace {

// The report skips runs of records that change nothing for the ledger: what it finds is what the
// ledger finds fed every record, wherever the runs are cut.
TEST(HistoryReport, SkippedRunsFindWhatTheLedgerFindsRecordByRecord) {
  const ScopedBias bias(0);
  for (const HistoryFormat kind : {HistoryFormat::Records36, HistoryFormat::Records56}) {
    const bool is36 = kind == HistoryFormat::Records36;
    std::vector<Bytes> records;
    std::int64_t seconds = 0;
    float total = 10.0f;
    std::mt19937 random(7);
    for (int i = 0; i < 3'000; ++i) {
      seconds += i < 1'000 ? 300 : (i < 1'003 ? 3'600 : 60);  // 5 minutes, a few hours, then every minute
      if (i % 97 == 0) total += 0.3f;
      float stored = total;
      if (i == 500 || i == 1'500) stored = 0.0f;   // glitches
      if (i == 700) total = stored = 150.0f;       // a jump
      if (i == 2'200) total = stored = 0.5f;       // a reset
      if (random() % 500 == 0) stored = kMissing;  // now and then no reading
      Bytes record = is36 ? Record36(Stamp(2024, 3, 1) + static_cast<std::uint32_t>(seconds))
                          : Record56(Date(2024, 3, 1) + static_cast<double>(seconds) / 86'400.0);
      const std::size_t at = is36 ? 20 : 28;
      for (int b = 0; b < 4; ++b) record[at + b] = std::byte(std::bit_cast<std::uint32_t>(stored) >> (8 * b));
      records.push_back(record);
    }
    TempDir dir;
    WriteFile(dir.Path("h.dat"), is36 ? File36(records) : File56(records));
    const HistoryReport report = Report(dir.Path("h.dat"));

    RecordLedger ledger;
    const RecordClock clock;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const std::int64_t milliseconds = is36 ? clock.Milliseconds<HistoryFormat::Records36>(records[i])
                                             : clock.Milliseconds<HistoryFormat::Records56>(records[i]);
      const float rain = is36 ? DecodeReading<HistoryFormat::Records36, Reading::RainTotal>(records[i])
                              : DecodeReading<HistoryFormat::Records56, Reading::RainTotal>(records[i]);
      ledger.Add(static_cast<std::int64_t>(i + 1), milliseconds, rain, [](const LedgerLine&) {});
    }
    ledger.Finish([](const LedgerLine&) {});
    SCOPED_TRACE(is36 ? "36-byte" : "56-byte");
    ASSERT_EQ(report.rainFaults.size(), ledger.Rain().Faults().size());
    EXPECT_GE(report.rainFaults.size(), 4u);
    for (std::size_t i = 0; i < report.rainFaults.size(); ++i) {
      EXPECT_EQ(report.rainFaults[i].record, ledger.Rain().Faults()[i].record);
      EXPECT_EQ(report.rainFaults[i].kind, ledger.Rain().Faults()[i].kind);
    }
    ASSERT_EQ(report.intervalChanges.size(), ledger.Intervals().Changes().size());
    for (std::size_t i = 0; i < report.intervalChanges.size(); ++i)
      EXPECT_EQ(report.intervalChanges[i].fromMinute, ledger.Intervals().Changes()[i].fromMinute);
    EXPECT_EQ(report.usualIntervalMinutes, 1);
  }
}

void ExpectSame(const Occurrences& got, const Occurrences& want, const char* what) {
  EXPECT_EQ(got.count, want.count) << what;
  EXPECT_EQ(got.first ? got.first->number : 0, want.first ? want.first->number : 0) << what;
  EXPECT_EQ(got.firstMilliseconds, want.firstMilliseconds) << what;
}

// The report's times against a plain look at every record.
void ExpectWhatEachRecordSays(const HistoryReport& report, const ReferenceTimes& plain) {
  EXPECT_EQ(report.recordsPerYear, plain.years);
  ExpectSame(report.doubledMinutes, plain.doubled, "doubled minutes");
  ExpectSame(report.outOfOrder, plain.outOfOrder, "out of order");
  ExpectSame(report.sameMinutePairs, plain.sameMinute, "the same minute");
  ExpectSame(report.inTheFuture, plain.future, "in the future");
  ExpectSame(report.notADate, plain.notADate, "no date");
  ASSERT_TRUE(report.earliest && report.latest && report.last);
  EXPECT_EQ(report.earliest->place.number, plain.earliest);
  EXPECT_EQ(report.earliest->milliseconds, plain.earliestMilliseconds);
  EXPECT_EQ(report.latest->place.number, plain.latest);
  EXPECT_EQ(report.latest->milliseconds, plain.latestMilliseconds);
  EXPECT_EQ(report.last->place.number, plain.last);
  EXPECT_EQ(report.last->milliseconds, plain.lastMilliseconds);
  if (report.trailer) {
    EXPECT_EQ(report.trailer->expectedFirst, plain.stamps.first);
    EXPECT_EQ(report.trailer->expectedLast, plain.stamps.last);
  }
  ASSERT_EQ(report.coverage.Days().size(), plain.days.size());
  for (const auto& [day, want] : plain.days) {
    const DayCoverage& got = report.coverage.Days().at(day);
    EXPECT_EQ(got.records, want.records) << "day " << day;
    EXPECT_EQ(got.doubled, want.doubled) << "day " << day;
    EXPECT_EQ(got.outOfOrder, want.outOfOrder) << "day " << day;
    EXPECT_EQ(got.minutes, want.minutes) << "day " << day;
  }
}

// The pass keeps the day, the year and the word of minutes it is in between records: on random
// files of steps, steps back, doubled minutes, jumps of days and years' ends, across blocks, its
// years, days, doubled minutes and order are what a plain look at every record gives.
TEST(HistoryReport, YearsDaysAndMinutesAreWhatEachRecordSays) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    const int count = seed % 3 == 0 ? 9'000 : 700;  // 9,000 records span two blocks
    std::vector<Bytes> records;
    std::uint32_t stamp = Stamp(2022, 12, 30, 22);
    const auto draw = [&random](std::uint32_t below) { return static_cast<std::uint32_t>(random() % below); };
    for (int i = 0; i < count; ++i) {
      const std::uint32_t pick = draw(100);
      if (pick < 3) stamp -= 60u * (1 + draw(30));       // back: out of order or a doubled minute
      else if (pick < 5) stamp += 0;                      // the same minute again
      else if (pick < 6) stamp += 86'400u * (1 + draw(40));  // days later, now and then into the next year
      else stamp += 300u + (draw(4) == 0 ? draw(120) : 0);
      records.push_back(Record36(stamp));
    }
    TempDir dir;
    const Bytes file = File36WithTrailer(records);
    WriteFile(dir.Path("h.dat"), file);
    const HistoryReport report = Report(dir.Path("h.dat"));
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectWhatEachRecordSays(report, ReferenceTimesOf(HistoryFormat::Records36, file, NowMilliseconds()));
  }
}

// Records one step after the one before within a day go through the pass in batches: a file that
// is steady but for one record, wherever in a batch it falls, reports what each record says.
TEST(HistoryReport, ARecordThatBreaksASteadyRunIsToldWhereverItFalls) {
  const ScopedBias bias(0);
  constexpr std::int64_t kStart = 40;  // the first records go one by one; batches follow
  const std::uint32_t noon = Stamp(2024, 6, 1, 12);
  const std::uint32_t now = Stamp(2024, 12, 31, 13, 2);  // within a day
  ReportOptions options;
  options.nowUnixSeconds = now - kSecondsFrom1900To1970;
  struct Case {
    const char* name;
    // The records' seconds since 1900, the odd record at `at` (from kStart on).
    std::function<std::vector<double>(std::int64_t step, std::int64_t at)> seconds;
    bool onlyFiftySix = false;
  };
  const auto steady = [](std::int64_t first, std::int64_t step, std::int64_t count) {
    std::vector<double> seconds;
    for (std::int64_t i = 0; i < count; ++i) seconds.push_back(static_cast<double>(first + i * step));
    return seconds;
  };
  const std::int64_t kCount = 120;
  const std::vector<Case> cases = {
      {"steady throughout", [&](std::int64_t step, std::int64_t) { return steady(noon, step, kCount); }},
      {"a minute an earlier record holds",
       [&](std::int64_t step, std::int64_t at) {
         std::vector<double> seconds = steady(noon, step, kCount);
         seconds.insert(seconds.begin(), static_cast<double>(noon + at * step));  // the run steps back, then over it
         return seconds;
       }},
      {"the same minute twice",
       [&](std::int64_t step, std::int64_t at) {
         std::vector<double> seconds = steady(noon, step, kCount);
         seconds.insert(seconds.begin() + at, seconds[at] + 30);
         return seconds;
       }},
      {"the day changes",
       [&](std::int64_t step, std::int64_t at) { return steady(Stamp(2024, 6, 2) - at * step, step, kCount); }},
      {"the year changes",
       [&](std::int64_t step, std::int64_t at) { return steady(Stamp(2024, 1, 1) - at * step, step, kCount); }},
      {"the step changes in the last record",
       [&](std::int64_t step, std::int64_t at) {
         std::vector<double> seconds = steady(noon, step, at + 1);
         seconds.back() += 60;
         return seconds;
       }},
      {"a stamp some seconds late",
       [&](std::int64_t step, std::int64_t at) {
         std::vector<double> seconds = steady(noon, step, kCount);
         seconds[at] += 30;
         return seconds;
       }},
      {"a step back",
       [&](std::int64_t step, std::int64_t at) {
         std::vector<double> seconds = steady(noon, step, kCount);
         seconds[at] -= static_cast<double>(2 * step);
         return seconds;
       }},
      {"the future begins",
       [&](std::int64_t step, std::int64_t at) { return steady(now - at * step + 1, step, kCount); }},
      {"a record beyond year 9999",
       [&](std::int64_t step, std::int64_t at) {
         std::vector<double> seconds = steady(noon, step, kCount);
         seconds[at] += 8'000.0 * 365 * 86'400;
         return seconds;
       },
       true},
      {"a time some tenths of a millisecond off",
       [&](std::int64_t step, std::int64_t at) {
         std::vector<double> seconds = steady(noon, step, kCount);
         seconds[at] += (at % 2 == 0 ? 0.0004 : -0.0006);
         return seconds;
       },
       true},
  };
  TempDir dir;
  for (const HistoryFormat kind : {HistoryFormat::Records36, HistoryFormat::Records56}) {
    for (const Case& c : cases) {
      if (c.onlyFiftySix && kind == HistoryFormat::Records36) continue;
      for (const std::int64_t minutes : {1, 5, 7, 64, 90}) {
        for (std::int64_t at = kStart; at < kStart + 34; ++at) {
          std::vector<Bytes> records;
          for (const double second : c.seconds(minutes * 60, at)) {
            records.push_back(kind == HistoryFormat::Records36
                                  ? Record36(static_cast<std::uint32_t>(second))
                                  : Record56(2.0 + static_cast<double>(second) / 86'400.0));
          }
          const Bytes file = kind == HistoryFormat::Records36 ? File36(records) : File56(records);
          WriteFile(dir.Path("h.dat"), file);
          const HistoryReport report = ReadHistoryReport(dir.Path("h.dat"), options);
          SCOPED_TRACE(std::string(c.name) + (kind == HistoryFormat::Records36 ? ", 36-byte" : ", 56-byte") +
                       ", every " + std::to_string(minutes) + " minutes, at " + std::to_string(at));
          ExpectWhatEachRecordSays(report, ReferenceTimesOf(kind, file, LocalMilliseconds(now, 0)));
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvandel
