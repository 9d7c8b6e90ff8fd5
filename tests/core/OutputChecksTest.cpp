// What a dry run checks of an output without creating it: the same refusals as creating it, and
// room for its bytes where the file system tells.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <limits>

#include "core/operations/FileIO.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

TEST(CheckReplacement, RefusesWhatCreatingRefuses) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("folder"));
  NativeFileSystem files;
  std::vector<std::string> paths = {dir.Path("none/x.dat"), dir.Path("folder")};
#ifndef _WIN32
  // Wine takes names longer than Windows' 255 characters; Linux refuses them.
  paths.push_back(dir.Path(std::string(256, 'n')));
#endif
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    Refusal created;
    EXPECT_EQ(files.CreateReplacement(path, &created), nullptr);
    const Refusal checked = files.CheckReplacement(path, 0);
    EXPECT_TRUE(checked.refused());
    EXPECT_EQ(checked.path, created.path);
    EXPECT_EQ(checked.code, created.code);
    EXPECT_EQ(checked.reason, created.reason);
  }
  const auto before = dir.Entries();
  EXPECT_FALSE(files.CheckReplacement(dir.Path("new.dat"), 1000).refused());
  EXPECT_EQ(dir.Entries(), before);  // nothing was created to find out
}

#ifndef _WIN32
TEST(CheckReplacement, NoRoomForTheOutput) {
  TempDir dir;
  NativeFileSystem files;
  const Refusal refusal = files.CheckReplacement(dir.Path("x.dat"), std::numeric_limits<std::int64_t>::max() / 2);
  EXPECT_EQ(refusal.code, ENOSPC);
  EXPECT_EQ(refusal.kind, RefusalKind::NoRoom);
  EXPECT_EQ(refusal.path, dir.Path("x.dat"));

  // The dry run's output fails to save as the real one's write would.
  OperationOptions options;
  options.dryRun = true;
  const auto output = CreateOutput(files, dir.Path("x.dat"), options);
  ASSERT_NE(output, nullptr);
  const Bytes block(1 << 20);
  for (int i = 0; i < 8; ++i) output->WriteAll(block);
  EXPECT_NO_THROW(output->Sync());
}
#endif

// The operations hand out the file system's refusal beside their result text.
TEST(Refusal, ComesOutBesideTheResultText) {
  TempDir dir;
  Refusal refusal;
  OperationOptions options;
  options.refusal = &refusal;
  ResultText result;
  ExtractHistoryYear(dir.Path("none.dat"), dir.Path("out.dat"), 2024, result, options);
  EXPECT_EQ(result, messages::kSourceOpenFailed);
  EXPECT_EQ(refusal.path, dir.Path("none.dat"));
  EXPECT_EQ(refusal.code, ENOENT);
  EXPECT_FALSE(refusal.reason.empty());
  EXPECT_EQ(refusal.kind, RefusalKind::SourceUnreadable);
}

}  // namespace
}  // namespace orvandel
