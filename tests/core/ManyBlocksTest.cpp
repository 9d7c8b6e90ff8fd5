// Files of many read blocks: both operations give exactly what the record-by-record rules give,
// however runs of selected records, merged pairs and the trailer fall across block boundaries.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "core/time/CalendarYear.h"
#include "core/operations/FileIO.h"
#include "core/files/RecordStream.h"
#include "support/HistoryFixtures.h"
#include "support/Reference.h"

namespace orvandel {
namespace {

using namespace testing;

constexpr std::size_t kSourceBytes = 5 * kBlockBytes + 12'345;

// Record times that mostly move forward by a minute or so, sometimes jump ahead by days and now
// and then step back (a year and a half in all), so that years start and end mid-block and two
// sources overlap in places.
std::vector<std::uint32_t> Stamps(std::size_t count, std::uint32_t start, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::discrete_distribution<int> kind({700, 200, 60, 3, 1});
  std::vector<std::uint32_t> stamps;
  std::uint32_t stamp = start;
  for (std::size_t i = 0; i < count; ++i) {
    switch (kind(random)) {
      case 0:
        stamp += 60;
        break;
      case 1:
        stamp += static_cast<std::uint32_t>(random() % 120);
        break;  // sometimes the same minute again
      case 2:
        stamp += 3600;
        break;
      case 3:
        stamp += static_cast<std::uint32_t>(86'400 * (random() % 10));
        break;
      default:
        stamp -= static_cast<std::uint32_t>(86'400 * (random() % 5));
        break;
    }
    stamps.push_back(stamp);
  }
  return stamps;
}

std::vector<Bytes> Records(HistoryFormat format, const std::vector<std::uint32_t>& stamps) {
  std::vector<Bytes> records;
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    const auto tag = static_cast<std::uint8_t>(i * 7);
    records.push_back(format == HistoryFormat::Records36 ? Record36(stamps[i], tag)
                                                         : Record56(SecondsToLocalDateTime(stamps[i]), tag));
  }
  return records;
}

Bytes FileOf(HistoryFormat format, const std::vector<Bytes>& records, std::uint8_t trailerTag) {
  return format == HistoryFormat::Records36 ? File36(records, Trailer(trailerTag)) : File56(records);
}

DateTime TimeOf(HistoryFormat format, const Bytes& record) { return ReferenceTime(format, record); }

// What the record-by-record reference writes for these sources.
Bytes ExpectedYear(const Bytes& source, std::int64_t year) {
  const Expected expected = ReferenceExtract(source, static_cast<std::int32_t>(year));
  EXPECT_EQ(expected.outcome, Expected::Outcome::Written);
  return expected.output;
}

Bytes ExpectedMerge(const Bytes& source1, const Bytes& source2) {
  const Expected expected = ReferenceConcat(source1, source2);
  EXPECT_EQ(expected.outcome, Expected::Outcome::Written);
  return expected.output;
}

class ManyBlocks : public ::testing::TestWithParam<HistoryFormat> {
 protected:
  std::size_t RecordCount() const {
    return kSourceBytes / (GetParam() == HistoryFormat::Records36 ? kRecords36Length : kRecords56Length);
  }

  TempDir dir;
  ScopedBias bias{-60};
};

TEST_P(ManyBlocks, ExtractGivesWhatTheRulesGive) {
  const HistoryFormat format = GetParam();
  const std::vector<Bytes> records = Records(format, Stamps(RecordCount(), Stamp(2018, 10, 1), 1));
  const Bytes source = FileOf(format, records, 0x31);
  WriteFile(dir.Path("history.dat"), source);
  const auto yearOf = [&](std::size_t index) { return YearOf(TimeOf(format, records[index])); };
  // The first record's year, a middle one, the last one's, and a year without records.
  for (const std::int64_t year :
       {yearOf(0), yearOf(records.size() / 2), yearOf(records.size() - 1), std::int64_t{2035}}) {
    ResultText result;
    ExtractHistoryYear(dir.Path("history.dat"), dir.Path("year.dat"), static_cast<std::int32_t>(year),
                       result);
    ASSERT_EQ(result, "") << year;
    EXPECT_EQ(ReadFile(dir.Path("year.dat")), ExpectedYear(source, year)) << year;
  }
}

TEST_P(ManyBlocks, EveryRecordInTheYearIsCopiedWhole) {
  const HistoryFormat format = GetParam();
  std::vector<std::uint32_t> minutes;
  for (std::size_t i = 0; i < RecordCount(); ++i)
    minutes.push_back(Stamp(2024, 1, 1) + static_cast<std::uint32_t>(i * 60));
  const std::vector<Bytes> inYear = Records(format, minutes);
  ASSERT_EQ(YearOf(TimeOf(format, inYear.back())), 2024) << "the generated times left the year";
  const Bytes source = FileOf(format, inYear, 0x31);
  WriteFile(dir.Path("history.dat"), source);
  ResultText result;
  ExtractHistoryYear(dir.Path("history.dat"), dir.Path("year.dat"), 2024, result);
  ASSERT_EQ(result, "");
  EXPECT_EQ(ReadFile(dir.Path("year.dat")), ExpectedYear(source, 2024));
}

TEST_P(ManyBlocks, ConcatGivesWhatTheRulesGive) {
  const HistoryFormat format = GetParam();
  const std::vector<Bytes> records1 = Records(format, Stamps(RecordCount(), Stamp(2019, 3, 1), 3));
  const std::vector<Bytes> records2 =
      Records(format, Stamps(RecordCount() - 1000, Stamp(2019, 3, 1, 0, 30), 4));
  const Bytes source1 = FileOf(format, records1, 0x31);
  const Bytes source2 = FileOf(format, records2, 0x77);
  WriteFile(dir.Path("a.dat"), source1);
  WriteFile(dir.Path("b.dat"), source2);
  ResultText result;
  ConcatenateHistoryFiles(dir.Path("a.dat"), dir.Path("b.dat"), dir.Path("out.dat"), result);
  ASSERT_EQ(result, "");
  EXPECT_EQ(ReadFile(dir.Path("out.dat")), ExpectedMerge(source1, source2));

  ConcatenateHistoryFiles(dir.Path("b.dat"), dir.Path("a.dat"), dir.Path("out.dat"), result);
  ASSERT_EQ(result, "");
  EXPECT_EQ(ReadFile(dir.Path("out.dat")), ExpectedMerge(source2, source1));
}

// A large output goes to the disk while it is written, not all at the final sync: the writer has
// the file start writing out every few megabytes. Records of 36 bytes do not divide a megabyte, so
// the starts fall where the count crosses each step, wherever a flush ends.
TEST(OutputWriterTest, LargeOutputStartsGoingToDiskWhileWritten) {
  class RecordingFile final : public ReplacementFile {
   public:
    void WriteAll(std::span<const std::byte> bytes) override { written += static_cast<std::int64_t>(bytes.size()); }
    void StartSync() override { startedAt.push_back(written); }
    void Sync() override { synced = true; }
    void Commit(bool) override {}
    std::int64_t written = 0;
    std::vector<std::int64_t> startedAt;
    bool synced = false;
  } file;
  constexpr std::int64_t kMiB = 1 << 20;
  OutputWriter writer(file);
  const std::array<std::byte, 36> record{};
  for (std::int64_t i = 0; i < 20 * kMiB / 36; ++i) writer.Write(std::span(record));
  writer.Flush();
  ASSERT_EQ(file.startedAt.size(), 2U);
  EXPECT_GE(file.startedAt[0], 8 * kMiB);
  EXPECT_LT(file.startedAt[0], 8 * kMiB + static_cast<std::int64_t>(kBlockBytes));
  EXPECT_GE(file.startedAt[1] - file.startedAt[0], 8 * kMiB);
  EXPECT_FALSE(file.synced);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ManyBlocks,
                         ::testing::Values(HistoryFormat::Records36, HistoryFormat::Records56),
                         [](const auto& info) {
                           return info.param == HistoryFormat::Records36 ? "Records36" : "Records56";
                         });

}  // namespace
}  // namespace orvandel
