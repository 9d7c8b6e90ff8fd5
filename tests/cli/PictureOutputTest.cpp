// The calendar picture is an output like any other: never over a source or the run's own output
// (links and other spellings included, with --force and --dry-run too), its place checked before
// anything is written, one JSON document with it, and nothing said of it under -q.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace orvandel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class PictureOutput : public CliFolder {
 protected:
  std::string second = dir.Path("b.dat");

  void SetUp() override {
    WriteThreeYears();
    WriteFile(second, File36({Record36(Stamp(2024, 7, 1), 9)}));
  }
};

TEST_F(PictureOutput, APictureNeverReplacesASourceOrTheRunsOutput) {
  fs::create_symlink(FsPath(source), FsPath(dir.Path("link.svg")));
  fs::create_symlink(FsPath(output), FsPath(dir.Path("dangling.svg")));
  const Bytes sourceBefore = ReadFile(source);
  const Bytes secondBefore = ReadFile(second);
  struct Case {
    std::vector<std::string> call;
    int status;
  };
  const std::string other = dir.Path("./x/../history.dat");
  fs::create_directory(FsPath(dir.Path("x")));
  const Case cases[] = {
      {{"info", "-f", "--plot", source, source}, 4},
      {{"info", "-f", "--plot", dir.Path("link.svg"), source}, 4},
      {{"info", "-f", "--plot", other, source}, 4},
      {{"concat", "-f", "-o", output, "--plot", second, source, second}, 1},
      {{"concat", "-f", "--dry-run", "-o", output, "--plot", second, source, second}, 1},
      {{"concat", "-f", "-o", output, "--plot", output, source, second}, 1},
      {{"concat", "-f", "-o", output, "--plot", dir.Path("dangling.svg"), source, second}, 1},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.call);
    EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.call) << run.out << run.err;
    EXPECT_NE(run.err.find("The calendar cannot be written to"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(source), sourceBefore);
    EXPECT_EQ(ReadFile(second), secondBefore);
    EXPECT_FALSE(fs::exists(FsPath(output))) << ::testing::PrintToString(c.call);
  }
}

// A picture that cannot be placed is refused before the merge is written; a name for a PNG is
// refused, as the picture is SVG.
TEST_F(PictureOutput, ThePicturesPlaceIsCheckedBeforeAnythingIsWritten) {
  const CliRun concat = RunCli({"concat", "--json", "-o", output, "--plot", dir.Path("nodir/p.svg"), source, second});
  EXPECT_EQ(concat.status, 1);
  EXPECT_EQ(concat.out.find("\"success\""), std::string::npos) << concat.out;
  EXPECT_FALSE(fs::exists(FsPath(output)));
  const CliRun png = RunCli({"info", "--plot", dir.Path("x.png"), source});
  EXPECT_EQ(png.status, 4);
  EXPECT_NE(png.err.find(".svg"), std::string::npos) << png.err;
  EXPECT_FALSE(fs::exists(FsPath(dir.Path("x.png"))));
  EXPECT_EQ(RunCli({"concat", "-o", output, "--plot", dir.Path("x.PNG"), source, second}).status, 1);
  EXPECT_FALSE(fs::exists(FsPath(output)));
}

TEST_F(PictureOutput, ConcatWithJsonPrintsOneDocumentAndQuietSaysNothingOfThePicture) {
  const std::string picture = dir.Path("p.svg");
  const CliRun json = RunCli({"concat", "--json", "-o", output, "--plot", picture, source, second});
  EXPECT_EQ(json.status, 0) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out);  // throws on anything after it
  EXPECT_EQ(document["picture"], picture);
  EXPECT_TRUE(fs::exists(FsPath(picture)));

  const CliRun quiet = RunCli({"concat", "-q", "-f", "-o", output, "--plot", picture, source, second});
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.out.find("Calendar"), std::string::npos) << quiet.out;
}

}  // namespace
}  // namespace orvandel
