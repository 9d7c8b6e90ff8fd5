// The files of one run never land on each other, whatever their names: two year files behind
// dangling links to one file, an export and its weewx configuration behind links. And the export
// and its configuration are placed together or not at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <utility>

#include "core/Errors.h"
#include "core/files/OutputNames.h"
#include "core/files/OutputPlaces.h"
#include "core/operations/SplitHistoryYears.h"
#include "core/export/ReadingsExport.h"
#include "core/repair/RepairHistoryFile.h"
#include "support/FaultyFileSystem.h"
#include "support/HistoryFixtures.h"
#include "support/WeatherRecords.h"

namespace orvandel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::string Text(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

class OneRunOutputs : public ::testing::Test {
 protected:
  TempDir dir;
  std::string source = dir.Path("history.dat");

  void Link(const std::string& target, const std::string& name) { fs::create_symlink(FsPath(target), FsPath(dir.Path(name))); }
};

TEST_F(OneRunOutputs, NamesWhereNothingIsYetAreOneFileThroughLinksAndSpellings) {
  fs::create_directory(FsPath(dir.Path("a")));
  Link("a", "folder-link");
  Link("a/x.csv", "dangling.conf");
  NativeFileSystem files;
  EXPECT_TRUE(OneFile(files, dir.Path("a/x.csv"), dir.Path("dangling.conf")));
  EXPECT_TRUE(OneFile(files, dir.Path("a/x.csv"), dir.Path("folder-link/x.csv")));
  EXPECT_TRUE(OneFile(files, dir.Path("a/x.csv"), dir.Path("a/../a/./x.csv")));
  EXPECT_FALSE(OneFile(files, dir.Path("a/x.csv"), dir.Path("a/y.csv")));
  EXPECT_FALSE(OneFile(files, dir.Path("a/x.csv"), dir.Path("x.csv")));
}

// Two years behind dangling links to one file: the second would replace the first, losing a year.
TEST_F(OneRunOutputs, SplitRefusesTwoYearNamesThatLeadToOneNewFile) {
  WriteFile(source, File36({Record36(Stamp(2024, 6, 1), 1), Record36(Stamp(2025, 6, 1), 2)}));
  Link("t.dat", YearFileName(source, 2024));
  Link("t.dat", YearFileName(source, 2025));
  {
    const bool replace = true;  // without it, the first link is refused as a file in the way
    SplitOptions options;
    options.operation.replaceExisting = replace;
    options.pathOfYear = [this](std::int64_t year) { return dir.Path(YearFileName(source, year)); };
    Refusal refusal;
    options.operation.refusal = &refusal;
    ResultText result;
    SplitHistoryYears(source, result, options);
    EXPECT_NE(result, "") << replace;
    EXPECT_EQ(refusal.kind, RefusalKind::TwoNamesOneFile) << replace;
    EXPECT_FALSE(fs::exists(FsPath(dir.Path("t.dat")))) << replace;
  }
}

class ExportAndConfig : public OneRunOutputs {
 protected:
  std::string csv = dir.Path("out.csv");
  std::string config = dir.Path("import.conf");

  void SetUp() override { WriteFile(source, File36({Weather36(Stamp(2024, 3, 1, 12)), Weather36(Stamp(2024, 3, 1, 12, 5))})); }

  ResultText Export(const std::string& configPath, OperationOptions options = {}) {
    ExportSettings settings;
    settings.weewxConfigPath = configPath;
    settings.csvAbsolutePath = csv;
    ExportOutcome outcome;
    ResultText result;
    ExportReadings(source, csv, settings, outcome, result, options);
    return result;
  }
};

TEST_F(ExportAndConfig, AConfigurationBehindALinkToTheExportIsRefused) {
  fs::create_directory(FsPath(dir.Path("a")));
  Link("a", "folder-link");
  csv = dir.Path("a/out.csv");
  for (const std::string& name : {std::string("dangling.conf"), std::string("folder-link/out.csv")}) {
    if (name == "dangling.conf") Link("a/out.csv", name);
    OperationOptions options;
    options.replaceExisting = true;
    EXPECT_EQ(Export(dir.Path(name), options), kWeewxConfigFailed) << name;
    EXPECT_FALSE(fs::exists(FsPath(csv))) << name;
  }
}

// The configuration's move fails, or a file turns up at its name during the run: the export is
// taken back, the old one restored, and nothing else is left.
TEST_F(ExportAndConfig, TheExportIsTakenBackWhenItsConfigurationCannotBePlaced) {
  struct Case {
    const char* what;
    bool oldCsv;
    bool configAppears;  // otherwise the second move fails
  };
  for (const Case c : {Case{"second move fails", false, false}, Case{"second move fails, old export", true, false},
                       Case{"configuration appears during the run", false, true}}) {
    fs::remove(FsPath(csv));
    fs::remove(FsPath(config));
    if (c.oldCsv) WriteFile(csv, {std::byte{'o'}, std::byte{'l'}, std::byte{'d'}});
    Faults faults;
    if (c.configAppears) {
      faults.afterSync = [&] {
        if (!fs::exists(FsPath(config))) WriteFile(config, {std::byte{'x'}});
      };
    } else {
      faults.commitFailsAt = 2;  // the configuration is moved last
    }
    FaultyFileSystem files(faults);
    OperationOptions options;
    options.fileSystem = &files;
    options.replaceExisting = !c.configAppears;
    EXPECT_ANY_THROW(Export(config, options)) << c.what;
    if (c.oldCsv) {
      EXPECT_EQ(Text(ReadFile(csv)), "old") << c.what;
    } else {
      EXPECT_FALSE(fs::exists(FsPath(csv))) << c.what;
    }
    const std::vector<std::string> expected =
        c.configAppears ? std::vector<std::string>{"history.dat", "import.conf"}
                        : (c.oldCsv ? std::vector<std::string>{"history.dat", "out.csv"}
                                    : std::vector<std::string>{"history.dat"});
    EXPECT_EQ(dir.Entries(), expected) << c.what;
  }
}

// A station that appends a record while the file is read writes it over the trailer's bytes: the
// new files keep the trailer's first bytes as they were when the source was measured.
TEST_F(OneRunOutputs, TheTrailerIsReadFromTheSizeMeasuredAtTheStart) {
  std::vector<Bytes> records;
  for (int i = 0; i < 10'000; ++i) records.push_back(Record36(Stamp(2024, 1, 1) + static_cast<std::uint32_t>(i) * 60, 1));
  Bytes file = File36(records);
  for (std::size_t i = 0; i < kTrailerCountOffset; ++i) file[file.size() - kTrailerLength + i] = std::byte{0x5A};
  const auto appendRecord = [this] {
    std::FILE* stream = std::fopen(source.c_str(), "r+b");
    ASSERT_NE(stream, nullptr);
    std::fseek(stream, -static_cast<long>(kTrailerLength), SEEK_END);
    const Bytes appended(kRecords36Length + kTrailerLength, std::byte{0xEE});
    std::fwrite(appended.data(), 1, appended.size(), stream);
    std::fclose(stream);
  };
  const auto trailerHead = [](const Bytes& bytes) {
    return Bytes(bytes.end() - kTrailerLength, bytes.end() - kTrailerLength + kTrailerCountOffset);
  };
  const Bytes expected(kTrailerCountOffset, std::byte{0x5A});
  for (const bool split : {false, true}) {
    WriteFile(source, file);
    bool appended = false;
    OperationOptions options;
    options.progress = [&](std::int64_t, std::int64_t) {
      if (!std::exchange(appended, true)) appendRecord();
    };
    ResultText result;
    std::string output;
    if (split) {
      SplitOptions splitting;
      splitting.operation = options;
      splitting.pathOfYear = [this](std::int64_t year) { return dir.Path(YearFileName(source, year)); };
      SplitHistoryYears(source, result, splitting);
      output = dir.Path(YearFileName(source, 2024));
    } else {
      output = dir.Path("repaired.dat");
      RepairHistoryFile(source, output, RepairOptions{}, result, options);
    }
    ASSERT_EQ(result, "") << split;
    EXPECT_TRUE(appended) << split;
    EXPECT_EQ(trailerHead(ReadFile(output)), expected) << split;
    fs::remove(FsPath(output));
  }
}

}  // namespace
}  // namespace orvandel
