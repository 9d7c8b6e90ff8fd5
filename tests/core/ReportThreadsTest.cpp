// info on two threads: each reads its part of the file, and the second part's report is joined to
// the first's. The report must be the one a single thread gives, field by field and as info prints
// it, wherever the file is cut and whatever lies at the cut: a doubled minute, a record out of
// order, a gap, a rain fault or a change of interval that spans it.
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <random>
#include <set>

#include "core/Errors.h"
#include "core/files/RecordStream.h"
#include "core/format/ByteOrder.h"
#include "core/readings/Reading.h"
#include "core/report/HistoryReport.h"
#include "support/FaultyFileSystem.h"
#include "support/HistoryFixtures.h"
#include "support/ReportFields.h"

namespace orvandel {
namespace {

using namespace testing;

constexpr std::int64_t kNow = 1'735'689'600;  // 2025-01-01 00:00 UTC

HistoryReport Report(const std::string& path, ReportThreads threads, FileSystem* files = nullptr,
                     std::optional<std::int64_t> cut = std::nullopt) {
  ReportOptions options;
  options.fileSystem = files;
  options.nowUnixSeconds = kNow;
  options.threads = threads;
  options.secondThreadFrom = cut;
  return ReadHistoryReport(path, options);
}

// The report of the file cut at each of `cuts` (records the first thread reads) against the one
// of a single thread.
void ExpectSameWhereverCut(const std::string& path, const std::set<std::int64_t>& cuts) {
  const HistoryReport one = Report(path, ReportThreads::One);
  for (const std::int64_t cut : cuts) {
    const HistoryReport two = Report(path, ReportThreads::Two, nullptr, cut);
    EXPECT_EQ(ReportFields(two), ReportFields(one)) << "cut after record " << cut;
    EXPECT_EQ(PrintedReport(two), PrintedReport(one)) << "cut after record " << cut;
  }
}

// Every cut from `from` to `to`, and the ends of the file.
std::set<std::int64_t> CutsAround(std::int64_t from, std::int64_t to, std::int64_t records) {
  std::set<std::int64_t> cuts = {0, records};
  for (std::int64_t cut = std::max<std::int64_t>(from, 0); cut <= std::min(to, records); ++cut) cuts.insert(cut);
  return cuts;
}

void StoreF32(Bytes& record, std::size_t offset, float value) {
  StoreU32(record, offset, std::bit_cast<std::uint32_t>(value));
}

// Random records of either kind over several blocks: steps of the interval in force, which
// changes now and then, gaps, doubled minutes (the same minute again, or one far back), records
// out of order, rain that rises, glitches, jumps and resets, readings missing or out of range,
// and (56-byte) times that are no date.
std::vector<Bytes> RandomRecords(HistoryFormat kind, std::uint32_t seed) {
  const bool is36 = kind == HistoryFormat::Records36;
  const std::size_t length = RecordLength(kind);
  const std::size_t perBlock = kBlockBytes / length;
  const std::size_t count = perBlock * 3 + perBlock / 2;
  std::mt19937 random(seed);
  const auto oneIn = [&](std::uint32_t n) { return random() % n == 0; };
  const std::array<float, 8> values = {0.0f, 12.5f, -3.0f, 99.0f, 1'013.0f, 80.0f, -60.0f, 250.0f};
  std::int64_t seconds = 0, interval = 300;
  float total = 100.0f;
  std::vector<std::int64_t> earlier;  // times already used, for minutes doubled far back
  std::vector<Bytes> records;
  for (std::size_t i = 0; i < count; ++i) {
    const auto fault = static_cast<std::uint32_t>(random() % 400);
    std::int64_t at = seconds + interval;
    if (oneIn(3'000)) interval = std::array<std::int64_t, 4>{60, 300, 600, 1'800}[random() % 4];
    if (i == count / 3) interval = interval == 60 ? 600 : 60;  // one change at least
    if (fault == 0) at = seconds + 20;                                               // the same minute
    if (fault == 1 && !earlier.empty()) at = earlier[random() % earlier.size()];     // a minute doubled far back
    if (fault == 2) at = seconds - interval * (1 + random() % 30);                   // out of order
    if (fault == 3) at = seconds + interval * (4 + random() % 200);                  // a gap
    seconds = std::max(seconds, at);
    if (i % 64 == 0) earlier.push_back(at);
    if (oneIn(40)) total += 0.3f;
    float stored = total;
    if (fault == 4 || oneIn(5'000)) stored = 0.0f;  // a glitch
    if (oneIn(6'000)) total = stored = total + 150.0f;  // a jump
    if (oneIn(6'000)) total = stored = 0.5f;            // a reset
    if (oneIn(700)) stored = kMissing;
    const std::int64_t from2024 = 86'400 * 365 * 4;
    Bytes record = is36 ? Record36(Stamp(2020, 1, 1) + static_cast<std::uint32_t>(at))
                        : Record56(Date(2020, 1, 1) + static_cast<double>(at) / 86'400.0);
    if (i < 16) {  // plain records first, for the file to be known for what it is
      records.push_back(record);
      continue;
    }
    if (!is36 && oneIn(9'000)) StoreF64(record, kDateTimeOffset, std::numeric_limits<double>::quiet_NaN());
    if (!is36 && at > from2024 && oneIn(2'000)) StoreF64(record, kDateTimeOffset, Date(2031, 1, 1));  // the future
    // Readings from a few values, so that the lowest and highest occur again and again: the first
    // of each must be found.
    for (std::size_t offset = 8; offset + 4 <= (is36 ? 32 : length); offset += 4)
      StoreF32(record, offset, values[random() % values.size()]);
    if (is36) {
      for (std::size_t offset = 32; offset < 36; ++offset) record[offset] = std::byte(random() % 120);
      StoreU32(record, 0, oneIn(5'000) ? 2 : 1);
    } else {
      StoreU32(record, 24, static_cast<std::uint32_t>(random() % 20));
    }
    StoreF32(record, is36 ? 20 : 28, stored);
    records.push_back(record);
  }
  return records;
}

// Random files cut at random, at their ends, and at and around the first of each fault.
TEST(ReportThreads, TwoThreadsReportWhatOneDoesWhereverTheFileIsCut) {
  const ScopedBias bias(-60);
  for (const HistoryFormat kind : {HistoryFormat::Records36, HistoryFormat::Records56}) {
    for (std::uint32_t round = 0; round < 4; ++round) {
      const std::vector<Bytes> records = RandomRecords(kind, 100 + round);
      const auto count = static_cast<std::int64_t>(records.size());
      TempDir dir;
      WriteFile(dir.Path("h.dat"), kind == HistoryFormat::Records36 ? File36(records) : File56(records));
      const HistoryReport one = Report(dir.Path("h.dat"), ReportThreads::One);
      SCOPED_TRACE(::testing::Message() << (kind == HistoryFormat::Records36 ? "36" : "56") << "-byte, round "
                                        << round);
      // What a random file must hold for the comparison to mean anything.
      ASSERT_GT(one.outOfOrder.count, 0);
      ASSERT_GT(one.doubledMinutes.count, one.sameMinutePairs.count);
      ASSERT_GT(one.gapCount, 0);
      ASSERT_GT(one.intervalChangeCount, 0);
      ASSERT_GT(one.rainFaultCounts.glitches, 0);
      std::set<std::int64_t> cuts = {0, 1, count / 2, count - 1, count};
      std::mt19937 random(round);
      for (int i = 0; i < 6; ++i) cuts.insert(static_cast<std::int64_t>(random() % static_cast<std::uint32_t>(count)));
      // The first of each fault on either side of the cut, and as the second part's first record.
      for (const Occurrences* occurrences : {&one.outOfOrder, &one.sameMinutePairs, &one.doubledMinutes})
        for (const std::int64_t off : {-2, -1, 0}) cuts.insert(occurrences->first->number + off);
      for (std::size_t fault = 0; fault < 3; ++fault)
        for (const std::int64_t off : {-3, -2, -1, 0}) cuts.insert(one.rainFaults[fault].record + off);
      ExpectSameWhereverCut(dir.Path("h.dat"), cuts);
    }
  }
}

// Steady records `stepSeconds` apart, the rain total rising now and then.
std::vector<Bytes> Steady36(std::uint32_t from, int count, int stepSeconds) {
  std::vector<Bytes> records;
  for (int i = 0; i < count; ++i) {
    Bytes record = Record36(from + static_cast<std::uint32_t>(i * stepSeconds));
    StoreF32(record, 20, 100.0f + 0.3f * static_cast<float>(i / 7));
    records.push_back(record);
  }
  return records;
}

// What lies at the cut, file by file, each cut at every record near the faults: what only the two
// parts together show must show as it does on one thread.
TEST(ReportThreads, WhatSpansTheCutIsToldAsOnOneThread) {
  const ScopedBias bias(0);
  const std::uint32_t start = Stamp(2024, 5, 1);
  struct Case {
    const char* name;
    std::vector<Bytes> records;
    std::int64_t from, to;  // the cuts tried besides the ends
  };
  std::vector<Case> cases;
  {
    // A file joined to itself: the second part doubles every minute of the first, and holds none
    // twice on its own; its first record steps back.
    std::vector<Bytes> records = Steady36(start, 300, 300);
    const std::vector<Bytes> again = records;
    records.insert(records.end(), again.begin(), again.end());
    cases.push_back({"a file twice", records, 295, 305});
  }
  {
    // One later record doubles an early minute, and later ones double each other after it, or
    // before it.
    std::vector<Bytes> records = Steady36(start, 400, 300);
    records[300] = Record36(start + 5 * 300);
    records[260] = records[250];
    cases.push_back({"doubled far back, and near", records, 240, 310});
    std::vector<Bytes> later = Steady36(start, 400, 300);
    later[300] = Record36(start + 5 * 300);
    later[350] = later[349];
    cases.push_back({"doubled far back, then near", later, 290, 355});
  }
  {
    // The same minute, a step back, and a gap of hours, each as the second part's first record.
    std::vector<Bytes> records = Steady36(start, 120, 60);
    records[40] = Record36(start + 39 * 60 + 20);
    records[80] = Record36(start + 70 * 60);
    for (std::size_t i = 100; i < records.size(); ++i) StoreU32(records[i], 4, start + static_cast<std::uint32_t>(i) * 60 + 6 * 3600);
    cases.push_back({"same minute, step back, gap", records, 35, 105});
  }
  {
    // Rain: a glitch, a jump and a reset at the cut; the interval changes there.
    std::vector<Bytes> records = Steady36(start, 200, 300);
    StoreF32(records[50], 20, 1.0f);    // a glitch: back at the next record
    StoreF32(records[90], 20, 900.0f);  // a jump, and the new total stays
    for (std::size_t i = 91; i < 200; ++i) StoreF32(records[i], 20, 900.0f);
    for (std::size_t i = 130; i < 200; ++i) StoreF32(records[i], 20, 2.0f);  // a reset
    for (std::size_t i = 160; i < 200; ++i) StoreU32(records[i], 4, start + 159 * 300 + static_cast<std::uint32_t>(i - 159) * 60);
    cases.push_back({"rain faults, interval change", records, 45, 170});
  }
  {
    // The rain total missing in the second part: the ledgers of the parts never stand alike.
    // Past the few thousand records the ledger takes one by one, it takes the rest as one part.
    std::vector<Bytes> records = Steady36(start, 10'000, 300);
    for (std::size_t i = 5'000; i < records.size(); ++i) StoreF32(records[i], 20, kMissing);
    cases.push_back({"no rain total later", records, 4'998, 5'002});
  }
  {
    // More glitches than are kept, on both sides of the cut.
    std::vector<Bytes> records = Steady36(start, 5'000, 60);
    for (std::size_t i = 1; i < records.size(); i += 2) StoreF32(records[i], 20, 0.0f);
    cases.push_back({"glitches past the list", records, 2'498, 2'502});
    std::vector<Bytes> late = Steady36(start, 5'000, 60);
    for (std::size_t i = 2'001; i < late.size(); i += 2) StoreF32(late[i], 20, 0.0f);
    cases.push_back({"glitches past the list, all later", late, 1'990, 2'010});
  }
  {
    // A stamp of 0 starts the trailer's range again, in either part.
    std::vector<Bytes> records = Steady36(start, 60, 300);
    records[10] = Record36(0);
    records[45] = Record36(0);
    cases.push_back({"stamps of 0", records, 8, 48});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.Path("h.dat"), File36(c.records));
    ExpectSameWhereverCut(dir.Path("h.dat"), CutsAround(c.from, c.to, static_cast<std::int64_t>(c.records.size())));
  }
}

// 56-byte records: times that are no date at the cut, and more years than are kept one by one
// (the parts are then read again on one thread).
TEST(ReportThreads, NoDatesAndCountlessYearsAtTheCut) {
  const ScopedBias bias(0);
  std::vector<Bytes> records;
  for (int i = 0; i < 40; ++i) records.push_back(Record56(Date(2024, 1, 1) + i * 300 / 86'400.0));
  for (int i = 15; i < 25; ++i) StoreF64(records[static_cast<std::size_t>(i)], kDateTimeOffset, std::numeric_limits<double>::quiet_NaN());
  std::vector<Bytes> years;
  for (int i = 0; i < 2'400; ++i) years.push_back(Record56(Date(2024, 1, 1) + (i % 2 == 0 ? 1 : -1) * i * 183.0));
  TempDir dir;
  WriteFile(dir.Path("dates.dat"), File56(records));
  WriteFile(dir.Path("years.dat"), File56(years));
  ExpectSameWhereverCut(dir.Path("dates.dat"), CutsAround(13, 27, 40));
  ASSERT_GT(Report(dir.Path("years.dat"), ReportThreads::One).recordsInOtherYears, 0);
  ExpectSameWhereverCut(dir.Path("years.dat"), {0, 700, 1'200, 2'400});
}

// A small file and an empty one.
TEST(ReportThreads, OneBlockAndNoneAreTheSame) {
  const ScopedBias bias(0);
  TempDir dir;
  std::vector<Bytes> records;
  for (std::uint32_t i = 0; i < 50; ++i) records.push_back(Record56(Date(2024, 1, 1) + i * 300 / 86'400.0));
  WriteFile(dir.Path("some.dat"), File56(records));
  WriteFile(dir.Path("none.dat"), File36({}));
  for (const std::string name : {"some.dat", "none.dat"}) {
    const HistoryReport one = Report(dir.Path(name), ReportThreads::One);
    const HistoryReport two = Report(dir.Path(name), ReportThreads::Two);
    EXPECT_EQ(ReportFields(two), ReportFields(one)) << name;
  }
}

// A read that fails, or a file that ends early, in either part ends both threads and is thrown.
TEST(ReportThreads, AFailedReadIsThrownFromTwoThreads) {
  TempDir dir;
  std::vector<Bytes> records(40'000, Record36(Stamp(2024, 1, 1)));
  WriteFile(dir.Path("h.dat"), File36(records));
  // The second part starts at byte 720,000.
  for (const std::int64_t at : {100, 300'000, 719'990, 1'400'000}) {
    FaultyFileSystem failing(ReadFailsAt(at));
    EXPECT_THROW(Report(dir.Path("h.dat"), ReportThreads::Two, &failing), IoError) << at;
    EXPECT_TRUE(failing.Struck());
    FaultyFileSystem ending(SourceEndsAt(at));
    try {
      Report(dir.Path("h.dat"), ReportThreads::Two, &ending);
      ADD_FAILURE() << "no error where the file ends at " << at;
    } catch (const IoError& error) {
      EXPECT_STREQ(error.what(), SourceEndedEarly(dir.Path("h.dat")).what()) << at;
    }
  }
}

}  // namespace
}  // namespace orvandel
