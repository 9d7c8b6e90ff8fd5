// Every year of a source into a file of its own, in one pass: each file equals the year
// extraction's, and the run writes all of them or none.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/operations/FileIO.h"
#include "core/files/OutputNames.h"
#include "core/operations/SplitHistoryYears.h"
#include "support/FaultyFileSystem.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

// Splits a source holding several years and checks the year files, their counts and, after a
// refusal or a failure, what is left in the folder. SplitTest gives each test a temporary folder:
// Options names the year files beside the source and has the run report into written, Split runs
// it, and Extracted supplies the expected bytes from a separate extraction of one year. Failures
// come from a FaultyFileSystem set in the options. Tests that compare the whole folder do so
// before they call Extracted, which leaves extract.dat there.
class SplitTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Built from dir, so dir must stay declared above it: members are initialised in the order of
  // their declaration.
  std::string source = dir.Path("history.dat");

  SplitOptions Options(FileSystem* files = nullptr) {
    SplitOptions options;
    options.operation.fileSystem = files;
    options.operation.replaceExisting = false;
    // The lambda reads source through this, and the options also point at written, so they must
    // not outlive the fixture.
    options.pathOfYear = [this](std::int64_t year) { return dir.Path(YearFileName(source, year)); };
    options.written = &written;
    return options;
  }

  ResultText Split(const SplitOptions& options) {
    ResultText result;
    SplitHistoryYears(source, result, options);
    return result;
  }

  // The expected bytes depend on the bias in force, so a test must hold the same ScopedBias for
  // the split and for this call. Each call writes to the same extract.dat.
  Bytes Extracted(std::int32_t year) {
    ResultText result;
    ExtractHistoryYear(source, dir.Path("extract.dat"), year, result);
    EXPECT_EQ(result, "");
    return ReadFile(dir.Path("extract.dat"));
  }

  // Holds the years of the latest run alone: the repeated splits below each expect a total of 16
  // records, which would grow if runs added up.
  std::vector<YearFile> written;
};

// Years on both sides of New Year in local standard time, out of order, with same minutes.
Bytes ManyYears(HistoryFormat format) {
  // Two records for each entry, 16 in all. At a bias of 0 that gives 2019 four records, 2020 six,
  // 2021 two and 2023 four, and no file for 2022.
  const int years[] = {2019, 2020, 2020, 2021, 2019, 2023, 2023, 2020};
  std::vector<Bytes> records;
  // A new tag for each record makes records of the same minute differ, so a swapped or repeated
  // one shows in the byte comparison.
  std::uint8_t tag = 1;
  for (const int year : years) {
    if (format == HistoryFormat::Records36) {
      records.push_back(Record36(Stamp(year, 12, 31, 23, 30), tag++));  // the next year at a bias of -60
      records.push_back(Record36(Stamp(year, 6, 1, 12, 0), tag++));
    } else {
      records.push_back(Record56(Date(year, 12, 31, 23, 59, 59), tag++));
      records.push_back(Record56(Date(year, 6, 1, 12, 0), tag++));
    }
  }
  return format == HistoryFormat::Records36 ? File36(records) : File56(records);
}

TEST_F(SplitTest, EachYearFileEqualsTheExtraction) {
  // At -60 the 36-byte records of 31 December 23:30 move into the next year, so 2022 and 2024 get
  // files too: 2, 5, 4, 1, 2 and 2 records from 2019 to 2024.
  for (const int bias : {0, -60, 300}) {
    for (const HistoryFormat format : {HistoryFormat::Records36, HistoryFormat::Records56}) {
      SCOPED_TRACE("bias " + std::to_string(bias) + (format == HistoryFormat::Records36 ? ", 36" : ", 56"));
      const ScopedBias scoped(bias);
      WriteFile(source, ManyYears(format));
      SplitOptions options = Options();
      options.operation.replaceExisting = true;
      ASSERT_EQ(Split(options), "");
      ASSERT_FALSE(written.empty());
      std::int64_t total = 0;
      for (const YearFile& file : written) {
        EXPECT_EQ(ReadFile(file.path), Extracted(static_cast<std::int32_t>(file.year))) << file.year;
        EXPECT_EQ(file.path, dir.Path("history" + std::to_string(file.year) + ".dat"));
        total += file.counts.outputRecords;
      }
      EXPECT_EQ(total, 16);
      // No file for a year without records.
      const auto entries = dir.Entries();
      EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                              [](const std::string& name) { return name.starts_with("history2"); }),
                static_cast<std::ptrdiff_t>(written.size()));
      // The next round may have fewer years. A 2022 or 2024 file left from the bias of -60 would
      // spoil its count of files.
      for (const YearFile& file : written) std::filesystem::remove(file.path);
    }
  }
}

TEST_F(SplitTest, ExistingYearFilesAreRefusedUnlessReplacing) {
  const ScopedBias bias(0);
  WriteFile(source, ManyYears(HistoryFormat::Records36));
  const Bytes old{std::byte{7}};
  WriteFile(dir.Path("history2021.dat"), old);
  const auto before = dir.Entries();
  // Only 2021 is in the way, yet the whole run is refused, the years without a file included.
  EXPECT_THROW(Split(Options()), OutputExists);
  EXPECT_EQ(dir.Entries(), before);  // not one file made, no temporary left
  EXPECT_EQ(ReadFile(dir.Path("history2021.dat")), old);

  SplitOptions replacing = Options();
  replacing.operation.replaceExisting = true;
  EXPECT_EQ(Split(replacing), "");
  EXPECT_EQ(ReadFile(dir.Path("history2021.dat")), Extracted(2021));
}

// The third of five moves into place fails: the two made are taken back, the replaced file is
// as it was, and nothing of the run is left.
TEST_F(SplitTest, AFailedMoveTakesBackTheOnesMade) {
#ifdef _WIN32
  GTEST_SKIP() << "taking back moves already made is not built for Windows yet (see the README)";
#endif
  const ScopedBias bias(0);
  WriteFile(source, ManyYears(HistoryFormat::Records56));  // 2019, 2020, 2021 and 2023
  const Bytes old{std::byte{7}, std::byte{8}};
  WriteFile(dir.Path("history2019.dat"), old);
  const auto before = dir.Entries();
  // Each of the four moves fails in turn: at 1 nothing has been moved yet, at 4 three files must
  // be taken back. Every round must restore the folder, as the next one starts from it.
  for (const int failing : {1, 2, 3, 4}) {
    SCOPED_TRACE("move " + std::to_string(failing) + " fails");
    Faults faults;
    faults.commitFailsAt = failing;
    FaultyFileSystem files(faults);
    SplitOptions options = Options(&files);
    options.operation.replaceExisting = true;
    EXPECT_THROW(Split(options), IoError);
    // Shows that the planned fault did occur, so the IoError is not from some other cause.
    EXPECT_TRUE(files.Struck());
    EXPECT_EQ(dir.Entries(), before);
    EXPECT_EQ(ReadFile(dir.Path("history2019.dat")), old);
  }
}

#ifndef _WIN32
// A move fails, and putting back the files already moved fails too: every old file stays, under
// its second name, and the error says which years hold new data and where each old file is.
TEST_F(SplitTest, ADoubleFaultKeepsEveryOldFileAndSaysWhere) {
  const ScopedBias bias(0);
  WriteFile(source, ManyYears(HistoryFormat::Records56));  // 2019, 2020, 2021 and 2023
  const Bytes old2019{std::byte{7}, std::byte{8}};
  WriteFile(dir.Path("history2019.dat"), old2019);
  Faults faults;
  faults.commitFailsAt = 3;  // 2021's
  faults.revertFails = true;
  FaultyFileSystem files(faults);
  SplitOptions options = Options(&files);
  options.operation.replaceExisting = true;
  // Stays empty if nothing is thrown, and the searches in it below then fail.
  std::string message;
  try {
    Split(options);
  } catch (const IoError& error) {
    message = error.what();
  }
  ASSERT_TRUE(files.Struck());
  EXPECT_NE(message.find("Could not replace output"), std::string::npos) << message;
  EXPECT_EQ(ReadFile(dir.Path("history2019.dat")), Extracted(2019));
  EXPECT_EQ(ReadFile(dir.Path("history2020.dat")), Extracted(2020));
  std::vector<std::string> kept;
  for (const std::string& name : dir.Entries())
    if (name.ends_with(".old")) kept.push_back(name);
  // Only 2019 had an old file to keep: 2020 was new, and the move of 2021 did not happen.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].starts_with(".history2019.dat.")) << kept[0];
  EXPECT_EQ(ReadFile(dir.Path(kept[0])), old2019);
  EXPECT_NE(message.find(dir.Path("history2019.dat") + " holds the new data of 2019; its old file is kept as " +
                         dir.Path(kept[0])),
            std::string::npos)
      << message;
  EXPECT_NE(message.find(dir.Path("history2020.dat") + " holds the new data of 2020 (there was no file before)"),
            std::string::npos)
      << message;
  EXPECT_FALSE(std::filesystem::exists(dir.Path("history2021.dat")));
}
#endif

TEST_F(SplitTest, DryRunWritesNothingAndCountsEveryYear) {
  const ScopedBias bias(0);
  WriteFile(source, ManyYears(HistoryFormat::Records36));
  const auto before = dir.Entries();
  SplitOptions options = Options();
  options.operation.dryRun = true;
  ASSERT_EQ(Split(options), "");
  EXPECT_EQ(dir.Entries(), before);
  // The years come in ascending order, though the source has them mixed, and 2022 has no entry, so
  // index 3 is 2023.
  ASSERT_EQ(written.size(), 4u);  // 2019, 2020, 2021, 2023
  EXPECT_EQ(written[0].year, 2019);
  EXPECT_EQ(written[0].counts.outputRecords, 4);
  // Four 36-byte records and the file's own 28-byte trailer: 172 bytes.
  EXPECT_EQ(written[0].counts.outputBytes, 4 * 36 + 28);
  EXPECT_EQ(written[3].year, 2023);
}

// Every year's file is on the disk at once before they take their places: room for each alone
// is not enough.
TEST_F(SplitTest, DryRunAsksForRoomForEveryYearTogether) {
  const ScopedBias bias(0);
  WriteFile(source, ManyYears(HistoryFormat::Records36));
  SplitOptions options = Options();
  options.operation.dryRun = true;
  ASSERT_EQ(Split(options), "");
  std::int64_t total = 0;
  std::int64_t largest = 0;
  for (const YearFile& year : written) {
    total += year.counts.outputBytes;
    largest = std::max(largest, year.counts.outputBytes);
  }
  ASSERT_GT(total, largest);
  // The four files take 172 + 244 + 100 + 172 = 688 bytes, the largest 244. Room for 244 would
  // pass a check of each file alone, 687 is one byte short, and exactly 688 must do.
  for (const std::int64_t room : {largest, total - 1, total}) {
    SCOPED_TRACE(room);
    Faults faults;
    faults.roomLeft = room;
    FaultyFileSystem files(faults);
    // Lives for this round only, so the pointer in options is set anew each time.
    options.operation.fileSystem = &files;
    if (room < total) {
      EXPECT_THROW(Split(options), NoRoomError);
    } else {
      EXPECT_EQ(Split(options), "");
    }
  }
}

TEST_F(SplitTest, RefusalsAreTheExtractionsAndWriteNothing) {
  const struct {
    Bytes bytes;
    std::string_view result;
  } cases[] = {
      {Bytes(40), messages::kNoData},
      {Bytes(65), messages::kWrongFormat},
  };
  for (const auto& c : cases) {
    WriteFile(source, c.bytes);
    const auto before = dir.Entries();
    EXPECT_EQ(Split(Options()), c.result);
    EXPECT_EQ(dir.Entries(), before);
  }
  std::filesystem::remove(source);
  EXPECT_EQ(Split(Options()), messages::kSourceOpenFailed);
}

TEST_F(SplitTest, ABadTimePartWayLeavesNothing) {
  // The bad time comes last, after records of two good years, so whatever the run began for 2020
  // and 2021 must be gone as well.
  WriteFile(source, File56({Record56(Date(2020, 1, 1)), Record56(Date(2021, 1, 1)),
                            Record56(std::numeric_limits<double>::quiet_NaN())}));
  const auto before = dir.Entries();
  EXPECT_THROW(Split(Options()), TimeError);
  EXPECT_EQ(dir.Entries(), before);
}

TEST(OutputNames, AreTheWindowsProposals) {
  const struct {
    const char* path;
    const char* base;
  } cases[] = {
      {"/data/history.dat", "history"},
      {"history", "history"},
      {"my.history.dat", "my.history"},
#ifdef _WIN32
      {"a\\b.dat", "b"},  // "\\" and ":" separate folders only on Windows
      {"C:h.dat", "h"},
#else
      {"a\\b.dat", "a\\b"},
      {"C:h.dat", "C:h"},
#endif
      {"/data.d/history", "history"},
      {".dat", ""},
      {"/a/b/", ""},
  };
  // The folder goes first, then the last dot and what follows it: a dot in a folder's name does
  // not count, "my.history.dat" keeps its first dot, and ".dat" leaves nothing.
  for (const auto& c : cases) EXPECT_EQ(BaseName(c.path), c.base) << c.path;
  EXPECT_EQ(YearFileName("/data/history.dat", 2024), "history2024.dat");
}

}  // namespace
}  // namespace orvandel
