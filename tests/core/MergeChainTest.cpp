// Three or more sources merged at once: byte for byte the fold of two-way merges ((1+2)+3)...,
// also where sources are out of order, share minutes, or carry stamps of 0.
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "core/format/ByteOrder.h"
#include "core/operations/FileIO.h"
#include "core/format/Trailer.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

// The fold itself, through files: merge the first two, then the result with the next.
Bytes FoldThroughFiles(const TempDir& dir, const std::vector<std::string>& sources) {
  std::string merged = sources[0];
  for (std::size_t i = 1; i < sources.size(); ++i) {
    const std::string next = dir.Path("fold" + std::to_string(i) + ".dat");
    ResultText result;
    ConcatenateHistoryFiles(merged, sources[i], next, result);
    if (!result.empty()) throw std::runtime_error(result);
    merged = next;
  }
  return ReadFile(merged);
}

Bytes RunChain(const std::vector<std::string>& sources, const std::string& output,
               OperationCounts* counts = nullptr) {
  OperationOptions options;
  options.counts = counts;
  ResultText result;
  ConcatenateHistoryFiles(sources, output, result, options);
  if (!result.empty()) throw std::runtime_error(result);
  return ReadFile(output);
}

// Small sources of random minutes within a few hours: often out of order, often sharing minutes
// within and across sources; now and then a stamp of 0, which the trailer's fold treats apart.
Bytes RandomSource(std::mt19937& random, HistoryFormat format, std::uint8_t tagBase) {
  std::uniform_int_distribution<int> count(format == HistoryFormat::Records36 ? 1 : 2, 9);
  std::uniform_int_distribution<int> minute(0, 20);
  std::uniform_int_distribution<int> second(0, 59);
  std::uniform_int_distribution<int> oneIn(0, 15);
  std::vector<Bytes> records;
  const int n = count(random);
  int at = minute(random);
  for (int i = 0; i < n; ++i) {
    at = oneIn(random) < 4 ? minute(random) : at + oneIn(random) % 3;  // mostly forward, sometimes back
    const auto tag = static_cast<std::uint8_t>(tagBase + i);
    if (format == HistoryFormat::Records36) {
      const std::uint32_t stamp = oneIn(random) == 0 ? 0 : Stamp(2024, 3, 1, 10, at, second(random));
      records.push_back(Record36(stamp, tag));
    } else {
      records.push_back(Record56(Date(2024, 3, 1, 10, at, second(random)), tag));
    }
  }
  return format == HistoryFormat::Records36 ? File36(records, Trailer(tagBase)) : File56(records);
}

TEST(MergeChain, EqualsTheLeftFoldOnRandomSources) {
  const ScopedBias bias(-60);
  std::mt19937 random(20240301);
  for (const HistoryFormat format : {HistoryFormat::Records36, HistoryFormat::Records56}) {
    for (int round = 0; round < 80; ++round) {
      TempDir dir;
      std::vector<std::string> sources;
      const int n = 3 + round % 4;
      for (int i = 0; i < n; ++i) {
        sources.push_back(dir.Path("s" + std::to_string(i) + ".dat"));
        WriteFile(sources.back(), RandomSource(random, format, static_cast<std::uint8_t>(40 * i)));
      }
      SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(n) + " sources");
      ASSERT_EQ(RunChain(sources, dir.Path("out.dat")), FoldThroughFiles(dir, sources));
    }
  }
}

// An earlier source wins a shared minute; the trailer is source 1's with the last merge's count,
// first and last.
TEST(MergeChain, KeepsTheEarlierSourcesMinutesAndCountsWhatEachKept) {
  const ScopedBias bias(0);
  TempDir dir;
  const auto at = [](int minute, std::uint8_t tag) { return Record36(Stamp(2024, 1, 1, 0, minute), tag); };
  WriteFile(dir.Path("1.dat"), File36({at(1, 1), at(2, 2)}));
  WriteFile(dir.Path("2.dat"), File36({at(2, 21), at(3, 22)}));
  WriteFile(dir.Path("3.dat"), File36({at(1, 31), at(3, 32), at(4, 33)}));
  OperationCounts counts;
  const Bytes output =
      RunChain({dir.Path("1.dat"), dir.Path("2.dat"), dir.Path("3.dat")}, dir.Path("out.dat"), &counts);
  const auto trailer = MakeTrailer(Trailer(), 4, {Stamp(2024, 1, 1, 0, 1), Stamp(2024, 1, 1, 0, 4)});
  EXPECT_EQ(output,
            File36({at(1, 1), at(2, 2), at(3, 22), at(4, 33)}, Bytes(trailer.begin(), trailer.end())));
  EXPECT_EQ(counts.recordsRead, (std::vector<std::int64_t>{2, 2, 3}));
  EXPECT_EQ(counts.recordsKept, (std::vector<std::int64_t>{2, 1, 1}));
  EXPECT_EQ(counts.Dropped(2), 2);
  EXPECT_EQ(counts.outputRecords, 4);
  EXPECT_EQ(counts.outputBytes, 4 * 36 + 28);
}

// The results in between are never written, so they are never recognised again: a first merge of
// seven 36-byte records (280 bytes, also a multiple of 56) whose first record holds 1000.0 at byte
// 12 would read back as 56-byte records. Merged by hand the next step refuses; the chain goes on.
TEST(MergeChain, KeepsTheSourcesKindWhereAResultInBetweenWouldReadAsTheOther) {
  TempDir dir;
  const auto record = [](int minute) {
    Bytes bytes = Record36(Stamp(2024, 3, 1, 10, minute));
    const float reading = 1000.0f;
    StoreU32(bytes, kProbeFloatOffset, std::bit_cast<std::uint32_t>(reading));
    return bytes;
  };
  WriteFile(dir.Path("a.dat"), File36({record(0), record(2), record(4), record(6)}));
  WriteFile(dir.Path("b.dat"), File36({record(1), record(3), record(5)}));
  WriteFile(dir.Path("c.dat"), File36({record(7)}));
  const std::vector<std::string> sources = {dir.Path("a.dat"), dir.Path("b.dat"), dir.Path("c.dat")};
  try {
    FoldThroughFiles(dir, sources);
    ADD_FAILURE() << "the fold through files went on";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), std::string(messages::kNotCompatible));
  }
  const Bytes chained = RunChain(sources, dir.Path("out.dat"));
  ASSERT_EQ(chained.size(), 8u * 36 + 28);
  for (int minute = 0; minute < 8; ++minute)
    EXPECT_EQ(Bytes(chained.begin() + minute * 36, chained.begin() + minute * 36 + 36), record(minute));
}

TEST(MergeChain, RefusesLikeTheTwoWayMerge) {
  TempDir dir;
  WriteFile(dir.Path("a.dat"), File36({Record36(Stamp(2024, 1, 1))}));
  WriteFile(dir.Path("b.dat"), File36({Record36(Stamp(2024, 1, 2))}));
  WriteFile(dir.Path("c.dat"), File56({Record56(Date(2024, 1, 1)), Record56(Date(2024, 1, 2))}));
  const std::string output = dir.Path("out.dat");
  const struct {
    std::vector<std::string> sources;
    std::string result;
  } cases[] = {
      {{dir.Path("a.dat"), dir.Path("b.dat"), dir.Path("none.dat")}, "Could not Open File #3"},
      {{dir.Path("a.dat"), dir.Path("b.dat"), dir.Path("b.dat"), dir.Path("none.dat")},
       "Could not Open File #4"},
      {{dir.Path("a.dat"), dir.Path("b.dat"), dir.Path("c.dat")}, std::string(messages::kNotCompatible)},
  };
  for (const auto& c : cases) {
    ResultText result;
    ConcatenateHistoryFiles(c.sources, output, result);
    EXPECT_EQ(result, c.result);
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

}  // namespace
}  // namespace orvandel
