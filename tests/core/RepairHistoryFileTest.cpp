// Repair: records in minute order, first of each minute, no record without a date, the trailer
// rebuilt; shifts and spans; the two roads (runs merged from the source, chunks through scratch
// files) giving the same bytes; and no scratch file outliving a run, whatever stops it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/format/ByteOrder.h"
#include "core/report/Coverage.h"
#include "core/Errors.h"
#include "core/report/HistoryReport.h"
#include "core/repair/RepairHistoryFile.h"
#include "core/repair/RepairSummary.h"
#include "support/FaultyFileSystem.h"
#include "support/HistoryFixtures.h"
#include "support/WeatherRecords.h"

namespace orvandel {
namespace {

using namespace testing;

// A record of either kind at a UTC calendar minute (local time is UTC: bias 0), with a tag.
Bytes At(HistoryFormat format, int day, int hour, int minute, std::uint8_t tag, int second = 0) {
  // Stamps hold whole seconds in 32 bits and DateTimes hold days as a double, so the same calendar
  // time is built separately for each kind.
  return format == HistoryFormat::Records36 ? Record36(Stamp(2024, 3, day, hour, minute, second), tag)
                                            : Record56(Date(2024, 3, day, hour, minute, second), tag);
}

Bytes FileOf(HistoryFormat format, const std::vector<Bytes>& records) {
  return format == HistoryFormat::Records36 ? File36(records) : File56(records);
}

// The records of an output, without a trailer.
Bytes RecordsOf(HistoryFormat format, const Bytes& file) {
  // Only the 36-byte kind ends in a trailer; a 56-byte file is its records and nothing else, so
  // nothing is cut from it.
  const std::size_t end = format == HistoryFormat::Records36 ? file.size() - kTrailerLength : file.size();
  return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end));
}

// A record's time to the millisecond (a 56-byte time moved by minutes may differ in its last bit),
// and every other byte.
std::int64_t TimeField(const Bytes& record) {
  // Stamps count from 1 January 1900 and DateTimes from 30 December 1899, so results can be
  // compared only between records of the same kind.
  if (record.size() == kRecords36Length) return LoadU32(record, kStampOffset) * std::int64_t{1000};
  return std::llround(LoadF64(record, kDateTimeOffset) * 86'400'000.0);
}
// Works on its own copy and blanks the four stamp bytes or the eight DateTime bytes, so two
// records that differ in time alone come out equal.
Bytes AllButTime(Bytes record) {
  const std::size_t offset = record.size() == kRecords36Length ? kStampOffset : kDateTimeOffset;
  const std::size_t width = record.size() == kRecords36Length ? 4 : 8;
  std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(offset), width, std::byte{0});
  return record;
}

// Milliseconds on the DateTime scale, which the report and the repair options use for both kinds
// of file. Rounding is needed because the day fraction of a time such as 9:50 has no exact double.
std::int64_t LocalMilliseconds(int day, int hour, int minute) {
  return static_cast<std::int64_t>(std::llround(Date(2024, 3, day, hour, minute) * 86'400'000.0));
}

// A record of either kind at any UTC calendar time, with a tag.
Bytes When(HistoryFormat format, int year, int month, int day, int hour, int minute, std::uint8_t tag,
           int second = 0) {
  return format == HistoryFormat::Records36 ? Record36(Stamp(year, month, day, hour, minute, second), tag)
                                            : Record56(Date(year, month, day, hour, minute, second), tag);
}

// The DateTime day number of a calendar day, as the coverage counts days (local time is UTC here).
std::int64_t DayNumber(int year, int month, int day) { return static_cast<std::int64_t>(Date(year, month, day)); }

// Each TEST_P on this fixture runs once for each record format. Helpers and tests share the
// directory, the two paths and the report; gtest builds a fresh fixture for each test, so nothing
// carries over.
class RepairTest : public ::testing::TestWithParam<HistoryFormat> {
 protected:
  HistoryFormat Kind() const { return GetParam(); }
  Bytes Rec(int day, int hour, int minute, std::uint8_t tag, int second = 0) const {
    return At(Kind(), day, hour, minute, tag, second);
  }

  // Repairs `source` into the output and returns the output's bytes.
  Bytes Repair(const Bytes& source, RepairOptions repair = {}, OperationOptions options = {}) {
    // Source and output keep their paths, so a second call within a test replaces both files.
    WriteFile(sourcePath, source);
    // The options are a copy, so the caller's own do not get this pointer. Each call fills the
    // same report: a test that still needs an earlier one must copy it first.
    repair.report = &report;
    // An empty result means success. A refusal comes back as text here, while a failure such as a
    // full disk is thrown.
    ResultText result;
    RepairHistoryFile(sourcePath, outputPath, repair, result, options);
    EXPECT_EQ(result, "");
    return ReadFile(outputPath);
  }

  // The directory stands first because both paths are built from it, and members are initialised
  // in the order they are declared.
  TempDir dir;
  std::string sourcePath = dir.Path("history.dat");
  std::string outputPath = dir.Path("history-repaired.dat");
  // Bias 0 makes local time equal to UTC, so the same expected times hold for stamps and for
  // DateTimes.
  ScopedBias bias{0};
  RepairReport report;
};

TEST_P(RepairTest, SortsStablyAndKeepsTheFirstRecordOfEachMinute) {
  const std::vector<Bytes> records = {
      Rec(1, 10, 0, 1), Rec(1, 10, 5, 2), Rec(1, 10, 5, 3, 30),  // same minute, later second: dropped
      Rec(1, 9, 50, 4),                                             // pasted out of order
      Rec(1, 9, 55, 5),  Rec(1, 10, 0, 6),                          // a doubled minute in a second run
      Rec(1, 10, 10, 7),
  };
  const Bytes output = Repair(FileOf(Kind(), records));
  EXPECT_EQ(RecordsOf(Kind(), output), Concat({records[3], records[4], records[0], records[1], records[6]}));
  // The second run starts at 9:50, the only record earlier than the one just before it. 9:55 and
  // the second 10:00 also lie behind 10:05, but they follow their own neighbour in order and are
  // not counted.
  EXPECT_EQ(report.ascendingRuns, 2);
  EXPECT_EQ(report.outOfOrder.count, 1);
  EXPECT_EQ(report.outOfOrder.first, std::vector{LocalMilliseconds(1, 9, 50)});
  EXPECT_EQ(report.sameMinute.count, 2);
  // Dropped records are listed in time order, not in file order, each with its own time: 10:00
  // comes before 10:05:30 though it stands later in the source.
  EXPECT_EQ(report.sameMinute.first, (std::vector{LocalMilliseconds(1, 10, 0), LocalMilliseconds(1, 10, 5) + 30'000}));
  EXPECT_EQ(report.recordsWritten, 5);
  EXPECT_TRUE(report.Changed());
}

TEST_P(RepairTest, EveryRecordInOneMinuteLeavesTheFirst) {
  std::vector<Bytes> records;
  // Twenty records with seconds falling from 59 to 2. The one kept is the first in the file
  // although it is the latest in time, because order is judged by the minute and seconds play no
  // part.
  for (std::uint8_t second = 0; second < 60; second += 3) records.push_back(Rec(2, 12, 0, second, 59 - second));
  const Bytes output = Repair(FileOf(Kind(), records));
  EXPECT_EQ(RecordsOf(Kind(), output), records[0]);
  EXPECT_EQ(report.sameMinute.count, static_cast<std::int64_t>(records.size()) - 1);
  // The count covers all 19 dropped records, while the list of times stops at kShown.
  EXPECT_EQ(report.sameMinute.first.size(), ChangeCount::kShown);
}

TEST_P(RepairTest, ARepairedFileIsSoundAndASecondRepairChangesNothing) {
  const std::vector<Bytes> records = {Rec(1, 0, 10, 1), Rec(1, 0, 0, 2), Rec(1, 0, 5, 3), Rec(1, 0, 5, 4),
                                      Rec(1, 0, 15, 5)};
  const Bytes once = Repair(FileOf(Kind(), records));
  EXPECT_TRUE(report.Changed());
  ReportOptions now;
  now.nowUnixSeconds = 4'000'000'000;  // all records are in the past
  const HistoryReport info = ReadHistoryReport(outputPath, now);
  EXPECT_FALSE(info.HasProblems());
  EXPECT_EQ(info.recordCount, 4);

  // For 36-byte files this equality takes in the trailer, so the trailer of the first output must
  // already be what a rebuild would give.
  const Bytes twice = Repair(once);
  EXPECT_EQ(twice, once);
  EXPECT_FALSE(report.Changed());
}

// A file in order is copied as it stands, block by block; a doubled minute at its very end, or a
// record dropped, takes it back to the merge.
TEST_P(RepairTest, AFileInOrderOverManyBlocksComesOutAsItStands) {
  std::vector<Bytes> records;
  // 20,000 minutes are 13 days, 21 hours and 20 minutes, so the last record falls on day 14 at
  // 21:19.
  for (int minute = 0; minute < 20'000; ++minute)
    records.push_back(Rec(1 + minute / 1440, minute / 60 % 24, minute % 60, static_cast<std::uint8_t>(minute)));
  const Bytes inOrder = Concat(records);

  EXPECT_EQ(RecordsOf(Kind(), Repair(FileOf(Kind(), records))), inOrder);
  EXPECT_EQ(report.recordsWritten, 20'000);
  EXPECT_EQ(report.ascendingRuns, 1);
  if (Kind() == HistoryFormat::Records36) {
    const testing::TrailerFields fields = ReadTrailer(ReadFile(outputPath));
    EXPECT_EQ(fields.count, 20'000u);  // the fixture's trailer says otherwise: rebuilt
    EXPECT_EQ(fields.first, Stamp(2024, 3, 1));
    EXPECT_EQ(fields.last, Stamp(2024, 3, 14, 21, 19));
  }

  records.push_back(Rec(14, 21, 19, 0xEE, 30));  // the last minute again
  // The added record still leaves one ascending run, so being in order is not enough for a plain
  // copy: minutes must also be compared.
  EXPECT_EQ(RecordsOf(Kind(), Repair(FileOf(Kind(), records))), inOrder);
  EXPECT_EQ(report.sameMinute.count, 1);

  RepairOptions dropLast;
  // The limit is exclusive, so the record at exactly 21:19 goes. The doubled record is taken off
  // the list first, which leaves 19,999 of 20,000.
  dropLast.keepUntilMilliseconds = LocalMilliseconds(14, 21, 19);
  records.pop_back();
  EXPECT_EQ(RecordsOf(Kind(), Repair(FileOf(Kind(), records), dropLast)),
            Bytes(inOrder.begin(), inOrder.end() - static_cast<std::ptrdiff_t>(records.back().size())));
  EXPECT_EQ(report.recordsWritten, 19'999);
}

TEST_P(RepairTest, ShiftMovesOnlyTheTimeFieldOfTheSpanBeforeSorting) {
  // A clock ten minutes fast from 10:00 to 10:59: those records belong ten minutes earlier.
  const std::vector<Bytes> records = {Rec(1, 9, 45, 1), Rec(1, 9, 50, 2), Rec(1, 10, 0, 3),   // is 9:50
                                      Rec(1, 10, 10, 4), Rec(1, 10, 59, 5), Rec(1, 11, 0, 6)};  // 10:00, 10:49
  RepairOptions repair;
  // The span takes in 10:00 and leaves out 11:00, and the offset is in minutes: 10:00 becomes
  // 9:50, 10:10 becomes 10:00, 10:59 becomes 10:49, and 11:00 stays put.
  repair.shifts.push_back({LocalMilliseconds(1, 10, 0), LocalMilliseconds(1, 11, 0), -10});
  const Bytes output = Repair(FileOf(Kind(), records), repair);
  const std::vector<Bytes> expected = {Rec(1, 9, 45, 1), Rec(1, 9, 50, 2), Rec(1, 10, 0, 4), Rec(1, 10, 49, 5),
                                       Rec(1, 11, 0, 6)};  // the moved 9:50 is dropped as a doubled minute
  const Bytes written = RecordsOf(Kind(), output);
  ASSERT_EQ(written.size(), Concat(expected).size());
  const std::size_t length = RecordLength(Kind());
  // The time is compared apart from the other bytes, which must match exactly: a shift may touch
  // the time field and nothing else.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Bytes record(written.begin() + static_cast<std::ptrdiff_t>(i * length),
                       written.begin() + static_cast<std::ptrdiff_t>((i + 1) * length));
    EXPECT_EQ(TimeField(record), TimeField(expected[i])) << "record " << i;
    EXPECT_EQ(AllButTime(record), AllButTime(expected[i])) << "record " << i;
  }
  EXPECT_EQ(report.shifted.count, 3);
  // The list gives the time before the shift, 10:00 rather than 9:50.
  EXPECT_EQ(report.shifted.first.front(), LocalMilliseconds(1, 10, 0));
  // The unmoved 9:50 wins its minute because it stands earlier in the file than the record moved
  // onto it.
  EXPECT_EQ(report.sameMinute.count, 1);
}

TEST_P(RepairTest, DropsRecordsOutsideTheSpanKeptAndThoseAFilterRejects) {
  const std::vector<Bytes> records = {Rec(1, 0, 0, 1), Rec(2, 0, 0, 2), Rec(3, 0, 0, 3), Rec(4, 0, 0, 4),
                                      Rec(5, 0, 0, 5)};
  RepairOptions repair;
  // The start is inclusive and the end exclusive: midnight of day 2 stays, and midnight of day 5
  // is dropped as lying after the span.
  repair.keepFromMilliseconds = LocalMilliseconds(2, 0, 0);
  repair.keepUntilMilliseconds = LocalMilliseconds(5, 0, 0);
  const std::int64_t rejected = LocalMilliseconds(3, 0, 0);
  // A filter returns true to drop a record. The lambda holds `rejected` by reference, so that
  // variable must live until the repair has run.
  repair.filters.push_back(
      {"rejected", [&](std::span<const std::byte>, std::int64_t milliseconds) { return milliseconds == rejected; }});
  const Bytes output = Repair(FileOf(Kind(), records), repair);
  EXPECT_EQ(RecordsOf(Kind(), output), Concat({records[1], records[3]}));
  EXPECT_EQ(report.droppedBefore.count, 1);
  EXPECT_EQ(report.droppedAfter.count, 1);
  ASSERT_EQ(report.filtered.size(), 1u);
  EXPECT_EQ(report.filtered[0].first, std::vector{rejected});
}

TEST_P(RepairTest, ManyRunsTakeTheChunkRoadToTheSameBytes) {
  // 400 records in 100 descending runs of four, with doubled minutes across runs.
  std::vector<Bytes> records;
  for (int run = 0; run < 100; ++run)
    for (int i = 0; i < 4; ++i) records.push_back(Rec(1 + (99 - run) % 28, (run * 7) % 24, i * 5 + run % 3, static_cast<std::uint8_t>(run)));
  const Bytes source = FileOf(Kind(), records);
  const Bytes merged = Repair(source);
  // Copied, because the next Repair writes into the same report.
  const RepairReport mergedReport = report;
  EXPECT_EQ(mergedReport.scratchFiles, 0);

  // No fault is set; this file system is here to count the scratch files made and those still
  // alive.
  FaultyFileSystem files({});
  RepairOptions chunked;
  chunked.mostMergedRuns = 3;  // more runs than this: chunks; and chunks merged three at a time
  // The chunk size is in bytes, so it follows the record length to give 7 records for either kind:
  // 57 chunks hold 399 records and the last one holds a single record.
  chunked.chunkBytes = 7 * static_cast<std::int64_t>(RecordLength(Kind()));
  OperationOptions options;
  options.fileSystem = &files;
  EXPECT_EQ(Repair(source, chunked, options), merged);
  EXPECT_EQ(report.scratchFiles, 58);  // 400 records in chunks of 7
  EXPECT_EQ(report.sameMinute, mergedReport.sameMinute);
  EXPECT_EQ(report.outOfOrder, mergedReport.outOfOrder);
  // The report counts the chunks alone, while the file system also counts the files that merge
  // rounds write. Three at a time, 58 chunks need such rounds before the last merge.
  EXPECT_GT(files.ScratchFilesMade(), 58);  // merged in rounds
  EXPECT_EQ(files.ScratchFilesAlive(), 0);
  EXPECT_EQ(dir.Entries().size(), 2u);
}

// A dry run on the chunk road writes nothing, not even a scratch file, and answers as the run: the
// same counts, and room asked for the scratch files and the output together, as the run holds them.
TEST_P(RepairTest, ChunkRoadDryRunWritesNothingAndAsksForRoomAsTheRunNeedsIt) {
  // Minutes spread over the month, and two minutes of 30 records each, more than a pass holds.
  std::vector<Bytes> spread;
  for (int run = 0; run < 100; ++run)
    for (int i = 0; i < 4; ++i) spread.push_back(Rec(1 + (99 - run) % 28, (run * 7) % 24, i * 5 + run % 3, static_cast<std::uint8_t>(run)));
  std::vector<Bytes> twoMinutes;
  // Times alternate between 10:10 and 10:09, so the order breaks at every second record and there
  // are far more than three runs.
  for (int i = 0; i < 60; ++i) twoMinutes.push_back(Rec(2, 10, 10 - i % 2, static_cast<std::uint8_t>(i), i / 2));
  // Chunks of 7 merged 3 at a time: the largest round merge is 189 records of the first, 21 of the
  // second, which is more than its output of two.
  const struct {
    std::vector<Bytes> records;
    // Counted in records. In the first case 58 chunks of 7 become files of up to 21, then 63, then
    // 189, which leaves three for the final merge. In the second, 9 chunks become three files of
    // up to 21 in one round.
    std::int64_t largestRoundMerge;
  } cases[] = {{spread, 189}, {twoMinutes, 21}};
  for (const auto& [records, largestRoundMerge] : cases) {
    SCOPED_TRACE(records.size());
    const Bytes source = FileOf(Kind(), records);
    RepairOptions chunked;
    chunked.mostMergedRuns = 3;
    chunked.chunkBytes = 7 * static_cast<std::int64_t>(RecordLength(Kind()));
    chunked.shifts = {{LocalMilliseconds(10, 0, 0), LocalMilliseconds(15, 0, 0), -7}};  // new shared minutes
    OperationCounts ranCounts;
    OperationOptions running;
    running.counts = &ranCounts;
    const auto outputBytes = static_cast<std::int64_t>(Repair(source, chunked, running).size());
    // The real run comes first, and its report and counts are the yardstick for the dry runs
    // below.
    const RepairReport ran = report;
    ASSERT_GT(ran.scratchFiles, 0);
    // Removed so that the directory check at the end would show any output a dry run left.
    std::filesystem::remove(outputPath);
    // Every record kept is in a chunk until the final merge ends, beside the output or a round's merge.
    const auto length = static_cast<std::int64_t>(RecordLength(Kind()));
    // For the second case this is 60 records in chunks plus 21 being merged, 81 record lengths.
    // Doubled minutes are still present during the rounds, so the small output does not set the
    // figure.
    const std::int64_t needed =
        static_cast<std::int64_t>(records.size()) * length + std::max(outputBytes, largestRoundMerge * length);

    // Room for the output alone must be refused, and so must one byte too few, while the exact
    // amount must be enough.
    for (const std::int64_t room : {outputBytes, needed - 1, needed}) {
      SCOPED_TRACE(room);
      Faults faults;
      faults.roomLeft = room;
      FaultyFileSystem files(faults);
      OperationOptions options;
      options.fileSystem = &files;
      options.dryRun = true;
      OperationCounts counts;
      options.counts = &counts;
      // The Repair helper does not fit here, as it reads back an output that a dry run does not
      // make. The report is therefore attached by hand and cleared, so that the values checked
      // come from this run.
      chunked.report = &report;
      report = {};
      ResultText result;
      if (room < needed) {
        EXPECT_THROW(RepairHistoryFile(sourcePath, outputPath, chunked, result, options), NoRoomError);
      } else {
        RepairHistoryFile(sourcePath, outputPath, chunked, result, options);
        EXPECT_EQ(result, "");
        EXPECT_EQ(report.recordsWritten, ran.recordsWritten);
        EXPECT_EQ(report.sameMinute, ran.sameMinute);
        EXPECT_EQ(report.outOfOrder, ran.outOfOrder);
        EXPECT_EQ(report.trailerAfter, ran.trailerAfter);
        EXPECT_EQ(report.scratchFiles, ran.scratchFiles);
        EXPECT_EQ(counts.outputRecords, ranCounts.outputRecords);
        EXPECT_EQ(counts.outputBytes, outputBytes);
        EXPECT_EQ(counts.firstMilliseconds, ranCounts.firstMilliseconds);
        EXPECT_EQ(counts.lastMilliseconds, ranCounts.lastMilliseconds);
      }
      EXPECT_EQ(files.ScratchFilesMade(), 0);
      EXPECT_EQ(dir.Entries().size(), 1u);  // the source alone
    }
  }
}

// A day of records in a stray test: `minutes` records an hour apart from midnight, each written
// `copies` times (the copies a few seconds apart, in the same minute).
struct DayOfRecords {
  // `minutes` may be at most 24, because the test uses its index as the hour. Copies are five
  // seconds apart, so up to 12 of them stay in one minute.
  int year, month, day;
  int minutes = 24;
  int copies = 1;
};
// The record count includes doubled ones: 3 minutes written 4 times make 12.
struct ExpectedStray {
  int year, month, day;  // first day
  int lastYear, lastMonth, lastDay;
  std::int64_t records;
};

std::vector<DayOfRecords> March2024(int firstDay, int lastDay, int minutes = 24) {
  std::vector<DayOfRecords> days;
  for (int day = firstDay; day <= lastDay; ++day) days.push_back({2024, 3, day, minutes});
  return days;
}

std::vector<DayOfRecords> Joined(std::initializer_list<std::vector<DayOfRecords>> parts) {
  std::vector<DayOfRecords> days;
  for (const auto& part : parts) days.insert(days.end(), part.begin(), part.end());
  return days;
}

TEST_P(RepairTest, DropStraysDropsTheRunsFarFromTheRestAndListsThem) {
  struct Case {
    const char* what;
    std::vector<DayOfRecords> days;  // in file order
    std::vector<ExpectedStray> strays;
  };
  // Expected strays stand in time order, so 2005 precedes 2031 even where it comes last in the
  // file. A day without data need not split a run, as 1 and 3 June 2031 show; a span of three days
  // can go, one of four stays. In the last case the phantom has 12 records against 5 but only 3
  // minutes against 5, so it is the stray.
  const std::vector<Case> cases = {
      {"a phantom day years before, in the middle of the file",
       Joined({March2024(1, 5), {{2005, 2, 17, 3}}, March2024(6, 10)}),
       {{2005, 2, 17, 2005, 2, 17, 3}}},
      {"runs on both sides, one of three days",
       Joined({March2024(1, 10), {{2031, 6, 1, 2}, {2031, 6, 3, 1}}, {{2005, 2, 17, 2}}}),
       {{2005, 2, 17, 2005, 2, 17, 2}, {2031, 6, 1, 2031, 6, 3, 3}}},
      {"a run of four days is kept", Joined({March2024(1, 10), {{2031, 6, 1, 2}, {2031, 6, 4, 1}}}), {}},
      {"a run less than a year away belongs to the body", Joined({March2024(1, 10), {{2025, 1, 15, 2}}}), {}},
      {"of two far runs the larger is the body", {{2024, 3, 1, 10}, {2005, 2, 17, 5}},
       {{2005, 2, 17, 2005, 2, 17, 5}}},
      {"runs are weighed by their minutes, not their doubled records",
       Joined({March2024(1, 5, 1), {{2005, 2, 17, 3, 4}}}), {{2005, 2, 17, 2005, 2, 17, 12}}},
  };
  ReportOptions now;
  now.nowUnixSeconds = 4'000'000'000;  // all records are in the past
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Bytes> records;
    // Counts distinct minutes, since the copies of one minute leave a single record in the output.
    std::int64_t minutes = 0;
    for (const DayOfRecords& d : c.days) {
      for (int m = 0; m < d.minutes; ++m, ++minutes)
        for (int copy = 0; copy < d.copies; ++copy)
          records.push_back(When(Kind(), d.year, d.month, d.day, m, 0, static_cast<std::uint8_t>(m), copy * 5));
    }
    RepairOptions repair;
    repair.dropStrays = true;
    const Bytes once = Repair(FileOf(Kind(), records), repair);

    std::vector<DayCluster> expected;
    std::int64_t strayRecords = 0, strayMinutes = 0;
    for (const ExpectedStray& e : c.strays) {
      strayRecords += e.records;
      // The number of days with data starts at 0 and is counted up below from the input. For June
      // 2031 it ends at 2, though the span is three days long.
      expected.push_back({DayNumber(e.year, e.month, e.day), DayNumber(e.lastYear, e.lastMonth, e.lastDay), 0,
                          e.records});
      for (const DayOfRecords& d : c.days) {
        const std::int64_t day = DayNumber(d.year, d.month, d.day);
        if (day < expected.back().firstDay || day > expected.back().lastDay) continue;
        strayMinutes += d.minutes;
        ++expected.back().daysWithData;
      }
    }
    EXPECT_EQ(report.strays, expected);
    // The reason is listed even when no record was dropped for it, so filtered[0] can be read in
    // the cases without strays too.
    ASSERT_EQ(report.filterReasons, std::vector<std::string>{"far from the rest"});
    EXPECT_EQ(report.filtered[0].count, strayRecords);
    EXPECT_EQ(report.recordsWritten, minutes - strayMinutes);

    const HistoryReport info = ReadHistoryReport(outputPath, now);
    EXPECT_FALSE(info.HasProblems());
    // The output must hold no further strays, or the second repair below, run with the same
    // options, would drop more.
    EXPECT_EQ(StrayClusters(info.coverage), std::vector<DayCluster>{});
    EXPECT_EQ(Repair(once, repair), once);
    EXPECT_FALSE(report.Changed());
  }
}

TEST_P(RepairTest, DropNoDataDropsRecordsWithoutAnyReadingBeforeMinutesAreMatched) {
  const std::vector<Bytes> records = {
      Rec(1, 10, 0, 1),
      WithoutReadings(Rec(1, 10, 5, 2)),
      Rec(1, 10, 5, 3, 30),  // keeps its minute: the record before it says nothing
      WithoutReadings(Rec(1, 10, 10, 4)),
      Rec(1, 10, 15, 5),
      WithoutReadings(Rec(1, 9, 0, 6)),  // out of order too, but dropped first
  };
  RepairOptions repair;
  // Were minutes matched first, the empty record at 10:05 would win its minute and the one at
  // 10:05:30, which has readings, would be lost.
  repair.dropNoReadings = true;
  const Bytes output = Repair(FileOf(Kind(), records), repair);
  EXPECT_EQ(RecordsOf(Kind(), output), Concat({records[0], records[2], records[4]}));
  ASSERT_EQ(report.filterReasons, std::vector<std::string>{"every reading missing"});
  EXPECT_EQ(report.filtered[0].count, 3);
  // These times stand in file order, so 9:00 comes last.
  EXPECT_EQ(report.filtered[0].first,
            (std::vector{LocalMilliseconds(1, 10, 5), LocalMilliseconds(1, 10, 10), LocalMilliseconds(1, 9, 0)}));
  EXPECT_EQ(report.sameMinute.count, 0);
  EXPECT_EQ(report.outOfOrder.count, 0);

  // Now the empty 10:05 record takes its minute and records[2] is the one dropped, while 9:00
  // sorts to the front.
  EXPECT_EQ(RecordsOf(Kind(), Repair(FileOf(Kind(), records))),
            Concat({records[5], records[0], records[1], records[3], records[4]}))
      << "without the option, records without readings are records like any other";
}

// A console eight years ahead for a day, a phantom of 2005, and records without readings: the
// shifted day joins the body instead of being taken for a stray, and both roads agree.
TEST_P(RepairTest, StraysAreFoundAfterShiftsAndOtherDrops) {
  std::vector<Bytes> records;
  for (int day = 1; day <= 10; ++day) {
    for (int hour = 0; hour < 24; ++hour) {
      const Bytes record = When(Kind(), 2024, 3, day, hour, 0, static_cast<std::uint8_t>(hour));
      // Hours 5, 11, 17 and 23 lose their readings: 4 a day over 10 days make the 40 drops checked
      // below and leave 200 records in the body.
      records.push_back(hour % 6 == 5 ? WithoutReadings(record) : record);
    }
    if (day == 4) records.push_back(When(Kind(), 2005, 2, 17, 0, 0, 99));
    if (day == 5)
      for (int hour = 0; hour < 24; ++hour) records.push_back(When(Kind(), 2032, 3, 11, hour, 30, 77));
  }
  // 2922 days, with the leap days of 2028 and 2032 among them, which is 4,207,680 minutes, the
  // unit a shift takes.
  const std::int64_t eightYears = std::llround((Date(2032, 3, 11) - Date(2024, 3, 11)) * 1440.0);
  RepairOptions repair;
  repair.dropStrays = true;
  repair.dropNoReadings = true;
  const std::int64_t from = std::llround(Date(2032, 3, 11) * 86'400'000.0);
  // The 24 records of 11 March 2032 land on 11 March 2024, the day after the body ends. Left where
  // they were, they would be a one-day run years away with far fewer minutes than the body, and
  // would be dropped as strays.
  repair.shifts.push_back({from, from + 86'400'000, -eightYears});
  const Bytes source = FileOf(Kind(), records);
  const Bytes once = Repair(source, repair);

  EXPECT_EQ(report.shifted.count, 24);
  // The two reasons have fixed places, and filtered[0] and filtered[1] are read by the same
  // positions.
  EXPECT_EQ(report.filterReasons, (std::vector<std::string>{"every reading missing", "far from the rest"}));
  EXPECT_EQ(report.filtered[0].count, 40);
  EXPECT_EQ(report.strays, (std::vector<DayCluster>{{DayNumber(2005, 2, 17), DayNumber(2005, 2, 17), 1, 1}}));
  EXPECT_EQ(report.filtered[1].count, 1);
  EXPECT_EQ(report.recordsWritten, 200 + 24);
  const HistoryReport info = ReadHistoryReport(outputPath, {.nowUnixSeconds = 4'000'000'000});
  EXPECT_FALSE(info.HasProblems());
  ASSERT_TRUE(info.latest);
  // The last record of the shifted day is the latest of all, so no time of 2032 is left in the
  // output.
  EXPECT_EQ(info.latest->milliseconds, std::llround(Date(2024, 3, 11, 23, 30) * 86'400'000.0));

  FaultyFileSystem files({});
  RepairOptions chunked = repair;
  // With a limit of one run, a file whose order breaks takes the chunk road. Here it does: day 6
  // follows the moved day, which is the 11th.
  chunked.mostMergedRuns = 1;
  chunked.chunkBytes = 16 * static_cast<std::int64_t>(RecordLength(Kind()));
  OperationOptions options;
  options.fileSystem = &files;
  EXPECT_EQ(Repair(source, chunked, options), once);
  EXPECT_GT(report.scratchFiles, 0);
  EXPECT_EQ(files.ScratchFilesAlive(), 0);

  // The shift is left out, because the output already holds its result.
  RepairOptions again;
  again.dropStrays = true;
  again.dropNoReadings = true;
  EXPECT_EQ(Repair(once, again), once);
  EXPECT_FALSE(report.Changed());
}

// The name function makes test names end in Records36 or Records56 instead of an index.
INSTANTIATE_TEST_SUITE_P(BothKinds, RepairTest,
                         ::testing::Values(HistoryFormat::Records36, HistoryFormat::Records56),
                         [](const auto& info) { return info.param == HistoryFormat::Records36 ? "Records36" : "Records56"; });

// These tests choose the format themselves and run through TEST_F, so they have no parameter: they
// must not call Kind() or Rec(), which rely on GetParam().
class RepairRecordsTest : public RepairTest {};

TEST_F(RepairRecordsTest, Records56DropsTimesThatAreNoDate) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Bytes> records = {Record56(Date(2024, 3, 1), 1), Record56(nan, 2),
                                      Record56(std::numeric_limits<double>::infinity(), 3), Record56(1e300, 4),
                                      Record56(Date(2024, 3, 2), 5)};
  WriteFile(sourcePath, File56(records));
  RepairOptions repair;
  repair.report = &report;
  ResultText result;
  RepairHistoryFile(sourcePath, outputPath, repair, result);
  ASSERT_EQ(result, "");
  EXPECT_EQ(ReadFile(outputPath), Concat({records[0], records[4]}));
  EXPECT_EQ(report.notADate.count, 3);
  // Such a record has no time to show, so this list holds record numbers, counted from 1, where
  // the other lists hold milliseconds.
  EXPECT_EQ(report.notADate.first, (std::vector<std::int64_t>{2, 3, 4}));
  // Looks for a whole line among the summary lines, so wording and punctuation must match exactly.
  const auto says = [&](const RepairReport& repaired, const std::string& line) {
    const std::vector<std::string> lines = RepairSummaryLines(repaired, repair);
    EXPECT_NE(std::ranges::find(lines, line), lines.end()) << ::testing::PrintToString(lines);
  };
  says(report, "Dropped, time is no date: 3 records (records 2, 3, 4)");
  // Built by hand to reach the singular forms, which a count of 3 does not.
  RepairReport one;
  one.notADate.Note(201);
  says(one, "Dropped, time is no date: 1 record (record 201)");
}

TEST_F(RepairRecordsTest, Records36RebuildsTheTrailerFromTheRecordsWritten) {
  const Bytes trailer = Trailer(0x3C);
  const std::vector<Bytes> records = {Record36(Stamp(2024, 3, 1, 0, 10), 1), Record36(Stamp(2024, 3, 1), 2),
                                      Record36(Stamp(2024, 3, 1, 0, 10, 20), 3)};
  WriteFile(sourcePath, File36(records, trailer));
  RepairOptions repair;
  repair.report = &report;
  ResultText result;
  RepairHistoryFile(sourcePath, outputPath, repair, result);
  ASSERT_EQ(result, "");
  const Bytes output = ReadFile(outputPath);
  // The 16 bytes that start 28 before the end are carried over from the source's trailer
  // unchanged, while the count and the first and last stamps below must follow the records
  // written.
  EXPECT_EQ(Bytes(output.end() - 28, output.end() - 12), Bytes(trailer.begin(), trailer.begin() + 16));
  const testing::TrailerFields fields = ReadTrailer(output);
  EXPECT_EQ(fields.count, 2u);
  EXPECT_EQ(fields.first, Stamp(2024, 3, 1));
  EXPECT_EQ(fields.last, Stamp(2024, 3, 1, 0, 10));  // the dropped 0:10:20 does not count
  EXPECT_TRUE(report.TrailerRebuilt());
}

TEST_F(RepairRecordsTest, Records36ShiftOutOfTheStampRangeDropsTheRecord) {
  // Stamp 30 is half a minute after the start of 1900. One minute earlier would be -30 seconds,
  // which an unsigned stamp cannot hold.
  const std::vector<Bytes> records = {Record36(30, 1), Record36(Stamp(2024, 3, 1), 2)};
  WriteFile(sourcePath, File36(records));
  RepairOptions repair;
  repair.report = &report;
  // The span is open at the bottom and ends, exclusive, at the second record's own time, so that
  // record is not moved.
  repair.shifts.push_back({std::numeric_limits<std::int64_t>::min(), LocalMilliseconds(1, 0, 0), -1});
  ResultText result;
  RepairHistoryFile(sourcePath, outputPath, repair, result);
  ASSERT_EQ(result, "");
  EXPECT_EQ(RecordsOf(HistoryFormat::Records36, ReadFile(outputPath)), records[1]);
  EXPECT_EQ(report.notADate.count, 1);
}

TEST_F(RepairRecordsTest, RefusesToWriteOverItsSourceAndWhatIsNoHistoryFile) {
  WriteFile(sourcePath, File36({Record36(Stamp(2024, 3, 1), 1)}));
  ResultText result;
  // Both refusals come back as text in the result and not as an exception.
  RepairHistoryFile(sourcePath, sourcePath, {}, result);
  EXPECT_EQ(result, messages::kRepairOverSource);
  WriteFile(sourcePath, Bytes(40));
  RepairHistoryFile(sourcePath, outputPath, {}, result);
  EXPECT_EQ(result, messages::kNoData);
  // Only the source is there, so neither refused run left an output behind.
  EXPECT_EQ(dir.Entries().size(), 1u);
}

// Whatever stops a run on the chunk road, no scratch file stays and the output is not written.
TEST_F(RepairRecordsTest, NoScratchFileOutlivesACancelOrAFullDisk) {
  std::vector<Bytes> records;
  // 7919 shares no factor with 3000, so the records fall on 3000 different minutes. Each step goes
  // 1919 minutes ahead or 1081 back, which breaks the order far more often than the 4 runs
  // allowed.
  for (int i = 0; i < 3000; ++i) records.push_back(Record36(Stamp(2024, 3, 1) + static_cast<std::uint32_t>((i * 7919) % 3000) * 60, 1));
  WriteFile(sourcePath, File36(records));
  RepairOptions repair;
  repair.mostMergedRuns = 4;
  // 100 records of 36 bytes make 30 chunks, too many for one merge of 4, so there are rounds to
  // interrupt.
  repair.chunkBytes = 100 * 36;

  struct Stop {
    const char* what;
    Faults faults;
    int cancelAtPoll;  // 0: never
  };
  Faults scratchFull;
  scratchFull.scratchWriteFailsAfter = 50'000;
  const std::vector<Stop> stops = {{"cancelled while chunks are merged", {}, 6},
                                   {"scratch disk full", scratchFull, 0},
                                   {"output disk full", DiskFullAfter(1000), 0}};
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.what);
    FaultyFileSystem files(stop.faults);
    OperationOptions options;
    options.fileSystem = &files;
    int polls = 0;
    // Polls are counted only where a cancel is wanted. From the chosen poll on the answer stays
    // true, so a later poll cannot take the cancel back.
    options.cancelled = [&] { return stop.cancelAtPoll != 0 && ++polls >= stop.cancelAtPoll; };
    ResultText result;
    EXPECT_THROW(RepairHistoryFile(sourcePath, outputPath, repair, result, options), HistoryError);
    // Without this check, a run stopped before its first scratch file would pass the next one
    // without proving anything.
    EXPECT_GT(files.ScratchFilesMade(), 0);
    EXPECT_EQ(files.ScratchFilesAlive(), 0);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"history.dat"});
  }
}

#ifndef _WIN32
// A scratch file that cannot be made says why, and no room is no room (POSIX error numbers).
TEST_F(RepairRecordsTest, AScratchFileThatCannotBeMadeSaysWhy) {
  std::vector<Bytes> records;
  for (int i = 0; i < 3000; ++i) records.push_back(Record36(Stamp(2024, 3, 1) + static_cast<std::uint32_t>((i * 7919) % 3000) * 60, 1));
  WriteFile(sourcePath, File36(records));
  RepairOptions repair;
  repair.mostMergedRuns = 4;
  repair.chunkBytes = 100 * 36;
  // ENOSPC means no room and EMFILE too many open files: both must carry the system's text, but
  // only the first may arrive as NoRoomError.
  for (const long error : {long{ENOSPC}, long{EMFILE}}) {
    Faults faults;
    faults.scratchRefusedWith = error;
    FaultyFileSystem files(faults);
    OperationOptions options;
    options.fileSystem = &files;
    ResultText result;
    // Caught by hand because the message and the exact type are checked, not merely that something
    // is thrown.
    try {
      RepairHistoryFile(sourcePath, outputPath, repair, result, options);
      ADD_FAILURE() << "no failure";
    } catch (const IoError& failure) {
      EXPECT_NE(std::string(failure.what()).find(std::strerror(static_cast<int>(error))), std::string::npos)
          << failure.what();
      // NoRoomError is a kind of IoError, so one handler takes both and the cast tells them apart.
      EXPECT_EQ(dynamic_cast<const NoRoomError*>(&failure) != nullptr, error == ENOSPC) << failure.what();
    }
    // Confirms that the planned refusal was met, so the failure caught above is the one this test
    // set up.
    EXPECT_TRUE(files.Struck());
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"history.dat"});
  }
  Refusal refusal;
  // This uses the real file system: the directory `gone` was not made, so creation returns null
  // and the reason is put into the refusal.
  EXPECT_EQ(NativeFileSystem().CreateScratch(dir.Path("gone/out.dat"), &refusal), nullptr);
  EXPECT_EQ(refusal.reason, std::strerror(ENOENT));
}
#endif

}  // namespace
}  // namespace orvandel
