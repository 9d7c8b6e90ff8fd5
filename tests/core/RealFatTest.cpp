// Every verb's new file, and a replaced one, on a real FAT file system: a loop-mounted image of
// a few MiB. Needs root, mkfs.vfat and a kernel that mounts vfat; skipped, saying which is
// missing, otherwise (the injected refusals of NoHardLinksTest run everywhere).
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Errors.h"
#include "core/operations/ConcatenateHistoryFiles.h"
#include "core/operations/ExtractHistoryYear.h"
#include "core/operations/SplitHistoryYears.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

// The kernel lists one file system per line with its name last, some after "nodev", so comparing
// the end of the line is enough. A driver built as a module is listed once it is loaded. If the
// list cannot be opened, the loop ends at once and the answer is no.
bool KernelMountsVfat() {
  std::ifstream known("/proc/filesystems");
  for (std::string line; std::getline(known, line);)
    if (line.ends_with("vfat")) return true;
  return false;
}

int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

class RealFat : public ::testing::Test {
 protected:
  // Each step needs the one before it. GTEST_SKIP returns from here and keeps the test body from
  // running, but TearDown still runs.
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "a loop mount needs root";
    if (Shell("command -v mkfs.vfat") != 0) GTEST_SKIP() << "no mkfs.vfat (dosfstools)";
    if (!KernelMountsVfat()) GTEST_SKIP() << "this kernel mounts no vfat";
    std::filesystem::create_directory(mountPoint);
    // -C creates the image file itself, with 8192 blocks of 1 KiB, which is 8 MiB.
    if (Shell("mkfs.vfat -C '" + image + "' 8192") != 0) GTEST_SKIP() << "mkfs.vfat could not make an image";
    if (Shell("mount -o loop '" + image + "' '" + mountPoint + "'") != 0) GTEST_SKIP() << "the image does not mount";
    mounted = true;
  }
  void TearDown() override {
    // The flag keeps a skipped run from unmounting what was never mounted. The unmount has to
    // happen here, before dir is destroyed, since a mounted directory cannot be removed.
    if (mounted) Shell("umount '" + mountPoint + "'");
  }

  std::string OnFat(const std::string& name) const { return mountPoint + "/" + name; }

  TempDir dir;
  std::string image = dir.Path("fat.img");
  std::string mountPoint = dir.Path("fat");
  bool mounted = false;
};

TEST_F(RealFat, NewAndReplacedFilesTakeTheirPlace) {
  const ScopedBias bias(0);
  const std::string source = dir.Path("history.dat");
  const Bytes history =
      File56({Record56(Date(2020, 6, 1), 1), Record56(Date(2021, 6, 1), 2), Record56(Date(2021, 7, 1), 3)});
  WriteFile(source, history);
  OperationOptions options;
  options.replaceExisting = false;
  ResultText result;
  ExtractHistoryYear(source, OnFat("Y2021.DAT"), 2021, result, options);
  EXPECT_EQ(result, "");
  EXPECT_THROW(ExtractHistoryYear(source, OnFat("Y2021.DAT"), 2020, result, options), OutputExists);
  // Both records of 2021 are in each input, yet the result must equal the history, so duplicates
  // are merged.
  ConcatenateHistoryFiles(source, OnFat("Y2021.DAT"), OnFat("MERGED.DAT"), result, options);
  EXPECT_EQ(result, "");
  EXPECT_EQ(ReadFile(OnFat("MERGED.DAT")), history);

  SplitOptions split;
  split.pathOfYear = [this](std::int64_t year) { return OnFat("S" + std::to_string(year) + ".DAT"); };
  // The order matters: the first round creates the files without permission to replace, the second
  // finds them there and replaces them.
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace);
    split.operation.replaceExisting = replace;
    SplitHistoryYears(source, result, split);
    EXPECT_EQ(result, "");
  }
  EXPECT_EQ(ReadFile(OnFat("S2021.DAT")), ReadFile(OnFat("Y2021.DAT")));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(mountPoint)) ++entries;
  // Y2021, MERGED, S2020 and S2021.
  EXPECT_EQ(entries, 4u);  // no temporary or old file left
}

}  // namespace
}  // namespace orvandel
#endif
