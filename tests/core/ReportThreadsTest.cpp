// info on two threads: the times' pass on one, the readings' (the rain ledger, the intervals, the
// lanes) on the other, each over every block in file order. The report must be the one a single
// thread gives, field by field and as info prints it, whatever lies where the blocks meet.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <sstream>

#include "core/Errors.h"
#include "core/files/RecordStream.h"
#include "core/format/ByteOrder.h"
#include "core/readings/Reading.h"
#include "core/report/HistoryReport.h"
#include "core/report/ReportRows.h"
#include "support/FaultyFileSystem.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

constexpr std::int64_t kNow = 1'735'689'600;  // 2025-01-01 00:00 UTC

HistoryReport Report(const std::string& path, ReportThreads threads, FileSystem* files = nullptr) {
  ReportOptions options;
  options.fileSystem = files;
  options.nowUnixSeconds = kNow;
  options.threads = threads;
  return ReadHistoryReport(path, options);
}

void StoreF32(Bytes& record, std::size_t offset, float value) {
  StoreU32(record, offset, std::bit_cast<std::uint32_t>(value));
}

void Put(std::ostream& out, const std::optional<RecordPlace>& place) {
  if (place) out << place->number << '@' << place->offset;
  out << ';';
}
void Put(std::ostream& out, const std::optional<PlacedTime>& time) {
  if (time) out << time->place.number << '@' << time->place.offset << '=' << time->milliseconds;
  out << ';';
}
void Put(std::ostream& out, const Occurrences& what) {
  out << what.count << ':';
  Put(out, what.first);
  out << what.firstMilliseconds.value_or(-1) << ';';
}
void Put(std::ostream& out, const std::optional<ReadingAt>& at) {
  if (at) out << std::bit_cast<std::uint32_t>(at->value) << '#' << at->record << '=' << at->milliseconds;
  out << ';';
}
void Put(std::ostream& out, const ImplausibleReadings& what) {
  out << what.count << ':';
  Put(out, what.first);
}

// Every field of the report, one a line, so that a difference names the field.
std::string Fields(const HistoryReport& report) {
  std::ostringstream out;
  out << "kind " << static_cast<int>(report.format) << " size " << report.size << " records " << report.recordCount
      << "\nfirst ";
  Put(out, report.first);
  out << "\nlast ";
  Put(out, report.last);
  out << "\nearliest ";
  Put(out, report.earliest);
  out << "\nlatest ";
  Put(out, report.latest);
  out << "\nyears ";
  for (const auto& [year, count] : report.recordsPerYear) out << year << ':' << count << ' ';
  out << report.recordsInOtherYears << "\nout of order ";
  Put(out, report.outOfOrder);
  out << "\nsame minute ";
  Put(out, report.sameMinutePairs);
  out << "\ndoubled ";
  Put(out, report.doubledMinutes);
  out << "\nin the future ";
  Put(out, report.inTheFuture);
  out << "\nno date ";
  Put(out, report.notADate);
  out << "\nusual interval " << report.usualIntervalMinutes.value_or(-1) << " first " << report.firstIntervalMinutes
      << " changes " << report.intervalChangeCount << ':';
  for (const IntervalChange& change : report.intervalChanges)
    out << ' ' << change.untilMinute << '-' << change.fromMinute << ' ' << change.beforeMinutes << '>'
        << change.afterMinutes;
  out << "\nrain faults " << report.rainFaultCounts.jumps << '/' << report.rainFaultCounts.glitches << '/'
      << report.rainFaultCounts.resets << ':';
  for (const RainFault& fault : report.rainFaults)
    out << ' ' << static_cast<int>(fault.kind) << '#' << fault.record << '=' << fault.milliseconds << ' '
        << std::bit_cast<std::uint32_t>(fault.beforeMm) << ' ' << std::bit_cast<std::uint32_t>(fault.atMm) << ' '
        << std::bit_cast<std::uint32_t>(fault.bookedMm);
  out << "\ngaps " << report.gapCount << ':';
  for (const CoverageGap& gap : report.largestGaps) out << ' ' << gap.lastMinute << '-' << gap.nextMinute;
  out << "\ncoverage";
  for (const auto& [day, coverage] : report.coverage.Days()) {
    out << ' ' << day << ':' << coverage.records << '/' << coverage.doubled << '/' << coverage.outOfOrder;
    for (const std::uint64_t word : coverage.minutes) out << ',' << word;
  }
  if (report.trailer)
    out << "\ntrailer " << report.trailer->expectedCount << ' ' << report.trailer->expectedFirst << ' '
        << report.trailer->expectedLast;
  out << "\nreadings";
  for (std::size_t reading = 0; reading < kReadingCount; ++reading) {
    const ReadingSummary summary = report.readings[static_cast<Reading>(reading)];
    out << "\n  " << reading << ' ' << summary.missing << ' ';
    Put(out, summary.lowest);
    Put(out, summary.highest);
  }
  out << "\ntemperature ";
  Put(out, report.readings.temperatureOutOfRange);
  out << " wind ";
  Put(out, report.readings.windAbove75);
  out << " flag ";
  Put(out, report.readings.otherFlag);
  return out.str();
}

// The report as info prints it: its rows, every gap listed.
std::string Printed(const HistoryReport& report) {
  std::string text;
  for (const ReportRow& row : ReportRows(report, {60, 1'000'000}))
    text += row.label + " | " + row.value + " | " + std::to_string(static_cast<int>(row.severity)) + '\n';
  return text + report.ReadingProblemsText();
}

// Where a fault is put: next to where two blocks meet, or anywhere.
enum class Seam { LastOfABlock, FirstOfABlock, Anywhere };

// Random records of either kind over several blocks: steps of the interval in force, which
// changes now and then, gaps, doubled minutes (the same minute again, or one far back), records
// out of order, rain that rises, glitches, jumps and resets, readings missing or out of range,
// and (56-byte) times that are no date. `seam` puts one of each fault at a block's edge.
std::vector<Bytes> RandomRecords(HistoryFormat kind, std::uint32_t seed, Seam seam) {
  const bool is36 = kind == HistoryFormat::Records36;
  const std::size_t length = RecordLength(kind);
  const std::size_t perBlock = kBlockBytes / length;
  const std::size_t count = perBlock * 3 + perBlock / 2;
  std::mt19937 random(seed);
  const auto oneIn = [&](std::uint32_t n) { return random() % n == 0; };
  const std::array<float, 8> values = {0.0f, 12.5f, -3.0f, 99.0f, 1'013.0f, 80.0f, -60.0f, 250.0f};
  // The records at the edges of blocks, where this round puts its faults.
  const auto atSeam = [&](std::size_t index) {
    const std::size_t within = index % perBlock;
    if (seam == Seam::LastOfABlock) return index > 0 && within == perBlock - 1;
    if (seam == Seam::FirstOfABlock) return index > perBlock && within == 0;
    return false;
  };
  std::int64_t seconds = 0, interval = 300;
  float total = 100.0f;
  std::vector<std::int64_t> earlier;  // times already used, for minutes doubled far back
  std::vector<Bytes> records;
  for (std::size_t i = 0; i < count; ++i) {
    const bool edge = atSeam(i);
    // At the edges, each round another fault: over the rounds every one meets every edge.
    const std::uint32_t fault =
        edge ? (static_cast<std::uint32_t>(i / perBlock) + seed) % 5 : static_cast<std::uint32_t>(random() % 400);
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

TEST(ReportThreads, TwoThreadsReportWhatOneDoes) {
  const ScopedBias bias(-60);
  const std::array<Seam, 3> seams = {Seam::LastOfABlock, Seam::FirstOfABlock, Seam::Anywhere};
  for (const HistoryFormat kind : {HistoryFormat::Records36, HistoryFormat::Records56}) {
    for (std::uint32_t round = 0; round < 6; ++round) {
      const Seam seam = seams[round % seams.size()];
      const std::vector<Bytes> records = RandomRecords(kind, 100 + round, seam);
      TempDir dir;
      WriteFile(dir.Path("h.dat"), kind == HistoryFormat::Records36 ? File36(records) : File56(records));
      const HistoryReport one = Report(dir.Path("h.dat"), ReportThreads::One);
      const HistoryReport two = Report(dir.Path("h.dat"), ReportThreads::Two);
      SCOPED_TRACE(::testing::Message() << (kind == HistoryFormat::Records36 ? "36" : "56") << "-byte, round "
                                        << round);
      // What a random file must hold for the comparison to mean anything.
      ASSERT_GT(one.outOfOrder.count, 0);
      ASSERT_GT(one.doubledMinutes.count, one.sameMinutePairs.count);
      ASSERT_GT(one.gapCount, 0);
      ASSERT_GT(one.intervalChangeCount, 0);
      ASSERT_GT(one.rainFaultCounts.glitches, 0);
      EXPECT_EQ(Fields(two), Fields(one));
      EXPECT_EQ(Printed(two), Printed(one));
    }
  }
}

// A small file and an empty one: the second thread has one block, or none.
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
    EXPECT_EQ(Fields(two), Fields(one)) << name;
  }
}

// A read that fails part-way ends both threads and is thrown, at any block.
TEST(ReportThreads, AFailedReadIsThrownFromTwoThreads) {
  TempDir dir;
  std::vector<Bytes> records(40'000, Record36(Stamp(2024, 1, 1)));
  WriteFile(dir.Path("h.dat"), File36(records));
  for (const std::int64_t at : {100, 300'000, 1'400'000}) {
    FaultyFileSystem files(ReadFailsAt(at));
    EXPECT_THROW(Report(dir.Path("h.dat"), ReportThreads::Two, &files), IoError) << at;
    EXPECT_TRUE(files.Struck());
  }
}

}  // namespace
}  // namespace orvandel
