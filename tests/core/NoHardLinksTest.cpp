// Replacing year files where the file system makes no hard links (FAT on a memory stick refuses
// link() with EPERM): the old file is kept aside by a rename instead, and put back the same way.
// And new files where it has no no-replace rename either (FAT through FUSE, some shares): the
// name is taken by an exclusive create. The refusals are injected here: this program's link() and
// renameat2() refuse while a test asks them to.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "core/Errors.h"
#include "core/files/OutputNames.h"
#include "core/operations/ExtractHistoryYear.h"
#include "core/operations/SplitHistoryYears.h"
#include "support/FaultyFileSystem.h"
#include "support/HistoryFixtures.h"

namespace {
std::atomic<bool> linksRefused{false};
}

// Takes the place of the C library's link() in this program.
extern "C" int link(const char* from, const char* to) noexcept {
  if (linksRefused) {
    errno = EPERM;
    return -1;
  }
  return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

namespace {
std::atomic<bool> noReplaceRenameRefused{false};
}

// Takes the place of the C library's renameat2(): with flags it answers as a file system without
// them does.
extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept {
  if (noReplaceRenameRefused && flags != 0) {
    errno = EINVAL;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

namespace orvandel {
namespace {

using namespace testing;

class NoHardLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    linksRefused = true;
    WriteFile(source, File56({Record56(Date(2020, 6, 1), 1), Record56(Date(2021, 6, 1), 2),
                              Record56(Date(2022, 6, 1), 3)}));
    for (const int year : {2020, 2021, 2022}) WriteFile(YearPath(year), old);
  }
  void TearDown() override { linksRefused = false; }

  std::string YearPath(std::int64_t year) const { return dir.Path(YearFileName(source, year)); }

  ResultText Split(FileSystem* files) {
    SplitOptions options;
    options.operation.fileSystem = files;
    options.pathOfYear = [this](std::int64_t year) { return YearPath(year); };
    ResultText result;
    SplitHistoryYears(source, result, options);
    return result;
  }

  TempDir dir;
  std::string source = dir.Path("history.dat");
  const Bytes old{std::byte{7}, std::byte{8}};
};

TEST_F(NoHardLinks, YearFilesAreReplaced) {
  const auto before = dir.Entries();
  EXPECT_EQ(Split(nullptr), "");
  EXPECT_EQ(dir.Entries(), before);  // no old file left aside
  for (const int year : {2020, 2021, 2022}) EXPECT_NE(ReadFile(YearPath(year)), old) << year;
}

TEST_F(NoHardLinks, AFailedMoveFindsEveryOldFileBack) {
  const auto before = dir.Entries();
  for (const int failing : {1, 2, 3}) {
    SCOPED_TRACE("move " + std::to_string(failing) + " fails");
    Faults faults;
    faults.commitFailsAt = failing;
    FaultyFileSystem files(faults);
    EXPECT_THROW(Split(&files), IoError);
    EXPECT_TRUE(files.Struck());
    EXPECT_EQ(dir.Entries(), before);
    for (const int year : {2020, 2021, 2022}) EXPECT_EQ(ReadFile(YearPath(year)), old) << year;
  }
}

TEST_F(NoHardLinks, ADoubleFaultKeepsTheOldFiles) {
  Faults faults;
  faults.commitFailsAt = 3;
  faults.revertFails = true;
  FaultyFileSystem files(faults);
  EXPECT_THROW(Split(&files), IoError);
  int kept = 0;
  for (const std::string& name : dir.Entries()) {
    if (!name.ends_with(".old")) continue;
    EXPECT_EQ(ReadFile(dir.Path(name)), old) << name;
    ++kept;
  }
  EXPECT_EQ(kept, 2);  // 2020's and 2021's; 2022's was never moved
  EXPECT_EQ(ReadFile(YearPath(2022)), old);
}

// Neither call: every verb's new file without leave to replace (the default) still takes its place,
// and still never replaces what is at its name.
class NoReplaceRenameNorLinks : public NoHardLinks {
 protected:
  void SetUp() override {
    NoHardLinks::SetUp();
    noReplaceRenameRefused = true;
    for (const int year : {2020, 2021, 2022}) std::filesystem::remove(YearPath(year));
  }
  void TearDown() override {
    noReplaceRenameRefused = false;
    NoHardLinks::TearDown();
  }

  ResultText SplitWithoutReplacing() {
    SplitOptions options;
    options.operation.replaceExisting = false;
    options.pathOfYear = [this](std::int64_t year) { return YearPath(year); };
    ResultText result;
    SplitHistoryYears(source, result, options);
    return result;
  }
  ResultText Extract(const std::string& output) {
    OperationOptions options;
    options.replaceExisting = false;
    ResultText result;
    ExtractHistoryYear(source, output, 2021, result, options);
    return result;
  }
};

TEST_F(NoReplaceRenameNorLinks, NewFilesTakeTheirPlace) {
  EXPECT_EQ(SplitWithoutReplacing(), "");
  EXPECT_EQ(Extract(dir.Path("2021.dat")), "");
  EXPECT_EQ(ReadFile(dir.Path("2021.dat")), ReadFile(YearPath(2021)));
  EXPECT_EQ(dir.Entries().size(), 5u);  // the source, three years, one extraction: nothing else
}

TEST_F(NoReplaceRenameNorLinks, WhatIsAtTheNameStays) {
  const std::string taken = dir.Path("taken.dat");
  WriteFile(taken, old);
  std::filesystem::create_symlink("elsewhere.dat", dir.Path("dangling.dat"));
  for (const std::string& name : {std::string("taken.dat"), std::string("dangling.dat")}) {
    SCOPED_TRACE(name);
    const auto before = dir.Entries();
    EXPECT_THROW(Extract(dir.Path(name)), OutputExists);
    EXPECT_EQ(dir.Entries(), before);
  }
  EXPECT_EQ(ReadFile(taken), old);
}

}  // namespace
}  // namespace orvandel
#endif
