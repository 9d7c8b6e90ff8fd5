/*
 * Merges small history files in a temporary folder with ConcatenateHistoryFiles and checks the
 * output's bytes, its trailer and the result text. An empty result means success, a refusal leaves
 * a message there, and a damaged time that gets compared is thrown as a TimeError. A table of
 * merges runs for both record formats, with the expected bytes rebuilt from the same rows as the
 * sources. The tests after it cover identical sources, an output that names a source, refusals,
 * stamps of 0 and damaged times.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <optional>

#include "core/operations/FileIO.h"
#include "core/format/RecordClock.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

// Records named by minute and source: {minute, second, tag}. Tags 1.. are source 1, 101.. source 2.
struct At {
  // Minute and second within the hour from 10:00 on 1 May 2024. Make36 and Make56 build the same
  // moment, so one table serves both formats.
  int minute;
  int second;
  std::uint8_t tag;
};

Bytes Make36(At at) { return Record36(Stamp(2024, 5, 1, 10, at.minute, at.second), at.tag); }
Bytes Make56(At at) { return Record56(Date(2024, 5, 1, 10, at.minute, at.second), at.tag); }

struct MergeCase {
  const char* name;
  std::vector<At> source1;
  std::vector<At> source2;
  // The order counts too. Within a case no tag may appear twice, or the lookup in the test would
  // add more than one record for it.
  std::vector<std::uint8_t> expectedTags;  // the output's records, by tag
};

// Records meet by minute, seconds ignored, and source 1 wins. In "overlapping", 101 and 102 meet 2
// and 3 and are dropped, which leaves 1, 2, 3, 103. In "a collapse drops one record only", 1 meets
// 101 and both are used up, so 102 has nothing left to meet and is kept although it shares their
// minute.
const MergeCase kMergeCases[] = {
    {"source 2 later", {{1, 0, 1}, {2, 0, 2}}, {{3, 0, 101}, {4, 0, 102}}, {1, 2, 101, 102}},
    {"source 2 earlier", {{3, 0, 1}, {4, 0, 2}}, {{1, 0, 101}, {2, 0, 102}}, {101, 102, 1, 2}},
    {"interleaved", {{1, 0, 1}, {5, 0, 2}}, {{3, 0, 101}, {4, 0, 102}}, {1, 101, 102, 2}},
    {"overlapping",
     {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}},
     {{2, 0, 101}, {3, 0, 102}, {4, 0, 103}},
     {1, 2, 3, 103}},
    {"one each, different minutes", {{7, 0, 1}}, {{6, 0, 101}}, {101, 1}},
    {"one each, same minute", {{7, 10, 1}}, {{7, 50, 101}}, {1}},
    {"same minute, source 2 earlier second", {{7, 50, 1}}, {{7, 10, 101}}, {1}},
    // Records of one source are never reordered; only records that meet in the slots collapse.
    {"unsorted source 1", {{5, 0, 1}, {1, 0, 2}}, {{3, 0, 101}}, {101, 1, 2}},
    {"same minute twice in one source", {{2, 0, 1}, {2, 30, 2}}, {{2, 10, 101}}, {1, 2}},
    {"a collapse drops one record only", {{1, 0, 1}}, {{1, 0, 101}, {1, 5, 102}}, {1, 102}},
};

class Merge : public ::testing::TestWithParam<std::tuple<MergeCase, HistoryFormat>> {};

// GoogleTest takes only letters, digits and underscores in these names and needs them unique.
// "source 2 later" becomes "source_2_later_36" or "source_2_later_56"; the suffix keeps the two
// formats of a case apart.
std::string MergeCaseName(const ::testing::TestParamInfo<Merge::ParamType>& info) {
  std::string name = std::get<0>(info.param).name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name + (std::get<1>(info.param) == HistoryFormat::Records36 ? "_36" : "_56");
}

TEST_P(Merge, ByMinutePreferringSource1) {
  const auto& [c, format] = GetParam();
  // Set before the first record is built, so that building, merging and reading the stamps back
  // all happen under the same bias.
  const ScopedBias bias(-60);
  const bool is36 = format == HistoryFormat::Records36;
  const auto make = is36 ? Make36 : Make56;
  std::vector<Bytes> records1, records2, expected;
  for (const At& at : c.source1) records1.push_back(make(at));
  for (const At& at : c.source2) records2.push_back(make(at));
  for (const std::uint8_t tag : c.expectedTags) {
    for (const At& at : c.source1)
      if (at.tag == tag) expected.push_back(make(at));
    for (const At& at : c.source2)
      if (at.tag == tag) expected.push_back(make(at));
  }

  TempDir dir;
  // The two trailers differ so that the output shows which source its trailer came from. The
  // 56-byte format has none.
  WriteFile(dir.Path("a.dat"), is36 ? File36(records1, Trailer(0x11)) : File56(records1));
  WriteFile(dir.Path("b.dat"), is36 ? File36(records2, Trailer(0x77)) : File56(records2));
  ResultText result;
  ConcatenateHistoryFiles(dir.Path("a.dat"), dir.Path("b.dat"), dir.Path("out.dat"), result);
  // A single 56-byte record is below the smallest history file.
  if (!is36 && records1.size() < 2) {
    EXPECT_EQ(result, messages::kCouldNotOpenFile1) << c.name;
    return;
  }
  // Reached only when source 1 has passed, as it is judged first. "unsorted source 1" ends here
  // with two records against one; the "one each" cases have already ended at the message for file
  // 1.
  if (!is36 && records2.size() < 2) {
    EXPECT_EQ(result, messages::kCouldNotOpenFile2) << c.name;
    return;
  }
  ASSERT_EQ(result, "") << c.name;

  const Bytes output = ReadFile(dir.Path("out.dat"));
  if (!is36) {
    EXPECT_EQ(output, Concat(expected)) << c.name;
    return;
  }
  // "overlapping" keeps four records: 4 * 36 + 28 = 172 bytes. A wrong size has to stop the test
  // here, because the checks below count back 28 bytes from the end.
  ASSERT_EQ(output.size(), expected.size() * 36 + 28) << c.name;
  EXPECT_EQ(Bytes(output.begin(), output.end() - 28), Concat(expected)) << c.name;
  const Bytes trailer1 = Trailer(0x11);
  // Only the first 16 bytes of the trailer must be those of source 1. The count and the stamps
  // belong to the output and are checked as fields below.
  EXPECT_TRUE(std::equal(trailer1.begin(), trailer1.begin() + 16, output.end() - 28)) << c.name;
  // First and last span every record read, also the dropped ones.
  std::uint32_t first = 0, last = 0;
  for (const auto& records : {records1, records2}) {
    for (const Bytes& record : records) {
      const std::uint32_t stamp = RecordStamp(record);
      // 0 can stand for "none yet" because no record of the table is stamped 0.
      if (first == 0 || stamp < first) first = stamp;
      last = std::max(last, stamp);
    }
  }
  // In "same minute, source 2 earlier second" the record at 7:10 is dropped, yet it still gives
  // the first stamp, while the count is 1.
  const TrailerFields fields = ReadTrailer(output);
  EXPECT_EQ(fields.count, expected.size()) << c.name;
  EXPECT_EQ(fields.first, first) << c.name;
  EXPECT_EQ(fields.last, last) << c.name;
}

// Ten cases in two formats make 20 tests.
INSTANTIATE_TEST_SUITE_P(Table, Merge,
                         ::testing::Combine(::testing::ValuesIn(kMergeCases),
                                            ::testing::Values(HistoryFormat::Records36,
                                                              HistoryFormat::Records56)),
                         MergeCaseName);

TEST(Concatenate, AFileWithItselfOrAnIdenticalCopyGivesItBack) {
  const ScopedBias bias(0);
  TempDir dir;
  std::vector<Bytes> records;
  // Fifty different minutes: each record meets its own twin and no other, so 50 records come out
  // and not 100.
  for (int minute = 0; minute < 50; ++minute)
    records.push_back(Make36({minute, minute % 60, static_cast<std::uint8_t>(minute)}));
  const Bytes source = File36(records);
  WriteFile(dir.Path("a.dat"), source);
  WriteFile(dir.Path("copy.dat"), source);
  for (const char* second : {"a.dat", "copy.dat"}) {
    ResultText result;
    ConcatenateHistoryFiles(dir.Path("a.dat"), dir.Path(second), dir.Path("out.dat"), result);
    ASSERT_EQ(result, "");
    const Bytes output = ReadFile(dir.Path("out.dat"));
    ASSERT_EQ(output.size(), source.size());
    // Of 50 * 36 + 28 = 1828 bytes, 1816 must match. The last 12 are left to the field checks,
    // since the fixture's trailer need not hold the merged values.
    EXPECT_TRUE(std::equal(source.begin(), source.end() - 12, output.begin()));  // records and trailer head
    const TrailerFields fields = ReadTrailer(output);
    EXPECT_EQ(fields.count, 50u);
    EXPECT_EQ(fields.first, RecordStamp(records.front()));
    EXPECT_EQ(fields.last, RecordStamp(records.back()));
  }
}

// An output that names a source is written in full before it replaces that source.
TEST(Concatenate, OutputNamingASourceIsSafe) {
  const ScopedBias bias(0);
  for (const char* target : {"a.dat", "b.dat"}) {
    // A new folder for each target, because the run before replaced one of the sources.
    TempDir dir;
    WriteFile(dir.Path("a.dat"), File56({Make56({1, 0, 1}), Make56({3, 0, 2})}));
    WriteFile(dir.Path("b.dat"), File56({Make56({2, 0, 101}), Make56({4, 0, 102})}));
    ResultText result;
    ConcatenateHistoryFiles(dir.Path("a.dat"), dir.Path("b.dat"), dir.Path(target), result);
    ASSERT_EQ(result, "");
    // The result alternates between the sources, so a source cut short before it was read to its
    // end would show as missing records.
    EXPECT_EQ(ReadFile(dir.Path(target)),
              File56({Make56({1, 0, 1}), Make56({2, 0, 101}), Make56({3, 0, 2}), Make56({4, 0, 102})}));
  }
}

TEST(Concatenate, RefusalsInOrderLeaveTheOutputAsItWas) {
  const Bytes a36 = File36({Make36({1, 0, 1})});
  const Bytes a56 = File56({Make56({1, 0, 1}), Make56({2, 0, 2})});
  struct Case {
    const char* name;
    // Without a value the file is not created.
    std::optional<Bytes> source1, source2;
    const char* output;
    std::string_view expected;
  };
  // "source 1 too small" lacks source 2 as well, and still the message is about source 1. One
  // 36-byte record with its trailer takes 64 bytes, so 63 is just too short. 65 fits neither
  // format's length. 112 is the length of two 56-byte records, the same as a56, so there the zero
  // content is what gets refused.
  const Case cases[] = {
      {"source 1 missing", std::nullopt, a36, "out.dat", messages::kCouldNotOpenFile1},
      {"source 1 too small", Bytes(63), std::nullopt, "out.dat", messages::kCouldNotOpenFile1},
      {"source 1 of neither kind", Bytes(65), a36, "out.dat", messages::kCouldNotOpenFile1},
      {"source 2 missing", a36, std::nullopt, "out.dat", messages::kCouldNotOpenFile2},
      {"source 2 of neither kind", a36, Bytes(112), "out.dat", messages::kCouldNotOpenFile2},
      {"kinds differ", a36, a56, "out.dat", messages::kNotCompatible},
      {"output folder missing", a36, a36, "missing/out.dat", messages::kConcatOutputFailed},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.source1) WriteFile(dir.Path("a.dat"), *c.source1);
    if (c.source2) WriteFile(dir.Path("b.dat"), *c.source2);
    const Bytes before{std::byte{42}};
    WriteFile(dir.Path("out.dat"), before);
    // Listed after the set-up, so a temporary file left behind by a refused run would show as an
    // extra entry.
    const auto entries = dir.Entries();
    ResultText result;
    ConcatenateHistoryFiles(dir.Path("a.dat"), dir.Path("b.dat"), dir.Path(c.output), result);
    EXPECT_EQ(result, c.expected) << c.name;
    EXPECT_EQ(ReadFile(dir.Path("out.dat")), before) << c.name;
    EXPECT_EQ(dir.Entries(), entries) << c.name;
  }
}

TEST(Concatenate, OutputThatIsAFolderIsRefused) {
  TempDir dir;
  WriteFile(dir.Path("a.dat"), File36({Make36({1, 0, 1})}));
  std::filesystem::create_directory(dir.Path("out.dat"));
  ResultText result;
  // The source is valid and may be given twice, which leaves the output as the only ground for
  // refusal.
  ConcatenateHistoryFiles(dir.Path("a.dat"), dir.Path("a.dat"), dir.Path("out.dat"), result);
  EXPECT_EQ(result, messages::kConcatOutputFailed);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("out.dat")));
}

// The trailer's first stamp treats 0 as "none yet": a record stamped 0 clears it, and the next
// record read sets it again. Every record read counts, in the order the merge reads them.
TEST(Concatenate, TrailerFirstStampTakesZeroAsNoneYet) {
  const ScopedBias bias(0);
  const std::uint32_t feb = Stamp(2024, 2, 1), mar = Stamp(2024, 3, 1), apr = Stamp(2024, 4, 1);
  const struct {
    const char* name;
    std::vector<std::uint32_t> source1;
    std::uint32_t first, last;
  } cases[] = {
      {"no zero", {feb, mar}, feb, apr},
      {"zero first", {0, mar}, mar, apr},
      {"zero between", {feb, 0, mar}, mar, apr},
      {"zero read last", {feb, mar, 0}, 0, apr},
  };
  // In "zero between", feb is cleared by 0 and mar then sets the stamp. In "zero read last" it
  // ends as 0: apr was read before that record to be compared with mar, so nothing read later sets
  // the stamp again. The last stamp is a plain maximum and is apr throughout.
  for (const auto& c : cases) {
    TempDir dir;
    std::vector<Bytes> records;
    for (const std::uint32_t stamp : c.source1) records.push_back(Record36(stamp));
    WriteFile(dir.Path("a.dat"), File36(records));
    WriteFile(dir.Path("b.dat"), File36({Record36(apr)}));
    ResultText result;
    ConcatenateHistoryFiles(dir.Path("a.dat"), dir.Path("b.dat"), dir.Path("out.dat"), result);
    ASSERT_EQ(result, "") << c.name;
    const TrailerFields fields = ReadTrailer(ReadFile(dir.Path("out.dat")));
    EXPECT_EQ(fields.first, c.first) << c.name;
    EXPECT_EQ(fields.last, c.last) << c.name;
  }
}

// A time is built only when two records are compared: a damaged time that is compared ends the run
// with the old output intact; one that is never compared is copied like any other record.
TEST(Concatenate, DamagedTimesFailOnlyWhenCompared) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TempDir dir;
  WriteFile(dir.Path("a.dat"), File56({Make56({1, 0, 1}), Make56({2, 0, 2})}));
  // The damaged record comes first, so the very first comparison meets it.
  WriteFile(dir.Path("bad.dat"), File56({Record56(nan, 101), Make56({9, 0, 102})}));
  WriteFile(dir.Path("out.dat"), Bytes{std::byte{42}});
  ResultText result;
  // The message names the source and the record of it, whichever source it is in.
  const std::string inBad = "Invalid record time in " + dir.Path("bad.dat") + ", record 1: nan is not a date";
  for (const bool badIsSource1 : {false, true}) {
    const std::string source1 = dir.Path(badIsSource1 ? "bad.dat" : "a.dat");
    const std::string source2 = dir.Path(badIsSource1 ? "a.dat" : "bad.dat");
    try {
      ConcatenateHistoryFiles(source1, source2, dir.Path("out.dat"), result);
      // Not fatal, so the output and the folder are still checked for this order of sources.
      ADD_FAILURE() << "no TimeError";
    } catch (const TimeError& error) {
      EXPECT_EQ(error.what(), inBad);
    }
    EXPECT_EQ(ReadFile(dir.Path("out.dat")), Bytes{std::byte{42}});
    // The exact listing also rules out a temporary file left by the run that threw.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.dat", "bad.dat", "out.dat"}));
  }
  // Later in a source, after records of both were compared.
  WriteFile(dir.Path("late.dat"), File56({Make56({1, 30, 101}), Make56({1, 40, 102}), Record56(1e300, 103)}));
  // 1:00 meets 1:30 and drops it, 1:40 goes out before 2:00, and then 2:00 is compared with record
  // 3, whose time cannot be built.
  try {
    ConcatenateHistoryFiles(dir.Path("a.dat"), dir.Path("late.dat"), dir.Path("out.dat"), result);
    ADD_FAILURE() << "no TimeError";
  } catch (const TimeError& error) {
    EXPECT_EQ(error.what(),
              "Invalid record time in " + dir.Path("late.dat") + ", record 3: 1e+300 is not a date");
  }

  // Once 1:00, 2:00 and 3:00 are out, one.dat is used up. The record at 5:00 and the damaged one
  // after it are copied with nothing to compare them to, which makes five records.
  WriteFile(dir.Path("tail.dat"), File56({Make56({1, 0, 1}), Make56({5, 0, 2}), Record56(nan, 3)}));
  WriteFile(dir.Path("one.dat"), File56({Make56({2, 0, 101}), Make56({3, 0, 102})}));
  ConcatenateHistoryFiles(dir.Path("tail.dat"), dir.Path("one.dat"), dir.Path("out.dat"), result);
  EXPECT_EQ(result, "");
  EXPECT_EQ(ReadFile(dir.Path("out.dat")).size(), 5u * 56);
}

}  // namespace
}  // namespace orvandel
