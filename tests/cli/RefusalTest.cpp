// What a refusal says on the command line: the result text word for word, then the file it
// concerns and the system's own reason, as the file system found it when it refused. An output
// that is its own source is refused, and a dry run refuses what the real run refuses.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>

#include "CliRun.h"
#include "core/operations/Messages.h"

namespace orvandel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The lines on standard error, each without the program's name that starts it.
std::vector<std::string> UnprefixedLines(const std::string& text) {
  constexpr std::string_view kProgram = "orvandel-cli: ";
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    EXPECT_TRUE(line.starts_with(kProgram)) << line;
    if (line.starts_with(kProgram)) line.erase(0, kProgram.size());
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> WithDryRun(std::vector<std::string> call) {
  call.insert(call.begin() + 1, "--dry-run");
  return call;
}

class CliRefusals : public ::testing::Test {
 protected:
  TempDir dir;
  std::string source = dir.Path("history.dat");
  Bytes sourceBytes = File36({Record36(Stamp(2023, 12, 30), 1), Record36(Stamp(2024, 6, 1), 2),
                              Record36(Stamp(2025, 1, 1, 12), 3)});

  void SetUp() override { WriteFile(source, sourceBytes); }

  // The call refuses with `first` and `second` as its two lines, and so does its dry run;
  // neither leaves anything behind nor changes the source.
  void ExpectRefused(const std::vector<std::string>& call, std::string_view first, const std::string& second) {
    for (const auto& words : {call, WithDryRun(call)}) {
      SCOPED_TRACE(::testing::PrintToString(words));
      const auto before = dir.Entries();
      const CliRun run = RunCli(words);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(UnprefixedLines(run.err), (std::vector<std::string>{std::string(first), second})) << run.err;
      EXPECT_EQ(dir.Entries(), before);
      EXPECT_EQ(ReadFile(source), sourceBytes);
    }
  }
};

// The reasons a guess from outside got wrong: each is the error the system gave for the file.
TEST_F(CliRefusals, TheSystemsReasonForTheFileItConcerns) {
#ifdef _WIN32
  GTEST_SKIP() << "these are a POSIX system's reasons (symbolic link loops, /dev/full); Windows's own are "
                  "checked in tests/core/WindowsFilesTest.cpp";
#endif
  const std::string longName = dir.Path(std::string(256, 'n') + ".dat");
  fs::create_symlink("loop.dat", dir.Path("loop.dat"));
  WriteFile(dir.Path("plain"), Bytes(3));
  fs::create_directories(dir.Path("out/history2024.dat"));
  const auto extract = [&](const std::string& output, bool force) {
    std::vector<std::string> call = {"extract", "-y", "2024", "-o", output, source};
    if (force) call.insert(call.begin() + 1, "-f");
    return call;
  };
  for (const bool force : {false, true}) {
    ExpectRefused(extract(longName, force), messages::kExtractOutputFailed, longName + ": File name too long");
    ExpectRefused(extract(dir.Path("no/x.dat"), force), messages::kExtractOutputFailed,
                  dir.Path("no/x.dat") + ": No such file or directory");
    ExpectRefused(extract(dir.Path("plain/x.dat"), force), messages::kExtractOutputFailed,
                  dir.Path("plain/x.dat") + ": Not a directory");
  }
  ExpectRefused(extract(dir.Path("loop.dat"), true), messages::kExtractOutputFailed,
                dir.Path("loop.dat") + ": Too many levels of symbolic links");
  ExpectRefused(extract(dir.Path("out"), true), messages::kExtractOutputFailed,
                dir.Path("out") + ": a folder, not a file: name a file inside it");
  ExpectRefused({"concat", "-f", "-o", longName, source, source}, messages::kConcatOutputFailed,
                longName + ": File name too long");
  // The year file in the way is named, not its folder.
  ExpectRefused({"split", "-f", "-o", dir.Path("out"), source}, messages::kExtractOutputFailed,
                dir.Path("out/history2024.dat") + ": a folder, not a file: name a file inside it");
  ExpectRefused({"split", "-o", "/dev/full", source}, messages::kExtractOutputFailed,
                "/dev/full/history2023.dat: Not a directory");
  ExpectRefused({"extract", "-f", "-y", "2024", "-o", "/dev/full", source}, messages::kExtractOutputFailed,
                "/dev/full: not a regular file");
}

TEST_F(CliRefusals, AFolderWithoutPermission) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permission bits; Windows's read-only attribute is checked in tests/core/WindowsFilesTest.cpp";
#else
  if (::geteuid() == 0) GTEST_SKIP() << "root may write in any folder; see the other refusals for root";
  fs::create_directory(dir.Path("closed"));
  fs::permissions(dir.Path("closed"), fs::perms::owner_read | fs::perms::owner_exec);
  ExpectRefused({"extract", "-y", "2024", "-o", dir.Path("closed/x.dat"), source}, messages::kExtractOutputFailed,
                dir.Path("closed/x.dat") + ": Permission denied");
  fs::permissions(dir.Path("closed"), fs::perms::owner_all);
#endif
}

// Out of file descriptors part-way through the years: the year that could not be opened is
// named, with the system's reason, and nothing is written.
TEST_F(CliRefusals, RunningOutOfFileDescriptors) {
#ifdef _WIN32
  GTEST_SKIP() << "the limit on open files is set with POSIX's ulimit";
#endif
#ifdef ORVANDEL_SANITIZED
  GTEST_SKIP() << "the undefined-behaviour checker needs a free descriptor (a pipe) to check each virtual "
                  "call, so it reports every one once they run out; the plain build runs this case";
#endif
  std::vector<Bytes> records;
  for (int year = 2000; year < 2040; ++year) records.push_back(Record36(Stamp(year, 6, 1)));
  sourceBytes = File36(records);
  WriteFile(source, sourceBytes);
  fs::create_directory(dir.Path("out"));
  const CliRun run = RunProgram({"/bin/sh", "-c", "ulimit -n 20 && exec \"$0\" \"$@\"", ORVANDEL_CLI_PATH,
                                 "split", "-o", dir.Path("out"), source},
                                "CET-1");
  EXPECT_EQ(run.status, 1);
  const auto lines = UnprefixedLines(run.err);
  ASSERT_EQ(lines.size(), 2u) << run.err;
  EXPECT_EQ(lines[0], messages::kExtractOutputFailed);
  EXPECT_TRUE(lines[1].starts_with(dir.Path("out/history20"))) << lines[1];
  EXPECT_TRUE(lines[1].ends_with(".dat: Too many open files")) << lines[1];
  EXPECT_TRUE(fs::is_empty(dir.Path("out")));
}

// extract and split never replace their own source, however it is reached; concat may, as it
// keeps every record of it.
TEST_F(CliRefusals, AnOutputThatIsItsOwnSource) {
  const bool linked = MadeSymlink("history.dat", dir.Path("link.dat"));  // not on every Windows
  std::vector<std::string> outputs = {source, dir.Path("./history.dat")};
  if (linked) outputs.push_back(dir.Path("link.dat"));
  const std::string sameSource = ": the same file as the source " + source + ", which it would replace";
  for (const bool force : {false, true}) {
    for (const std::string& output : outputs) {
      std::vector<std::string> call = {"extract", "-y", "2024", "-o", output, source};
      if (force) call.insert(call.begin() + 1, "-f");
      ExpectRefused(call, messages::kExtractOutputFailed, output + sameSource);
    }
  }
  // A year name that reaches the source.
  if (!MadeSymlink("history.dat", dir.Path("history2024.dat")))
    fs::create_hard_link(FsPath(source), FsPath(dir.Path("history2024.dat")));
  ExpectRefused({"split", "-f", source}, messages::kExtractOutputFailed, dir.Path("history2024.dat") + sameSource);
  fs::remove(dir.Path("history2024.dat"));

  const CliRun concat = RunCli({"concat", "-f", "-o", source, source, linked ? dir.Path("link.dat") : source});
  EXPECT_EQ(concat.status, 0) << concat.err;
  EXPECT_EQ(ReadFile(source).size(), sourceBytes.size());  // every record kept, none doubled
  EXPECT_NE(RunCli({"concat", "--help"}).out.find("one of the sources (with --force)"), std::string::npos);
}

// Two year names that reach one file would have the later year replace the earlier one's file.
TEST_F(CliRefusals, TwoYearNamesThatReachOneFile) {
  const Bytes shared(70, std::byte{9});
  WriteFile(dir.Path("x.dat"), shared);
  // Symbolic links where the system makes them, hard links elsewhere.
  for (const std::string year : {"2023", "2024"}) {
    const std::string name = dir.Path("history" + year + ".dat");
    if (!MadeSymlink("x.dat", name)) fs::create_hard_link(FsPath(dir.Path("x.dat")), FsPath(name));
  }
  ExpectRefused({"split", "-f", source}, messages::kExtractOutputFailed,
                dir.Path("history2024.dat") + ": the same file as " + dir.Path("history2023.dat") +
                    ", the file of 2023; each year needs a file of its own");
  EXPECT_EQ(ReadFile(dir.Path("x.dat")), shared);
}

}  // namespace
}  // namespace orvandel
