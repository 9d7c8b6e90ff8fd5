// End-to-end runs of the orvandel-cli binary, each under a chosen TZ.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "Messages.h"
#include "support/HistoryFixtures.h"

extern char** environ;

namespace orvandel {
namespace {

using namespace testing;

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

CliRun RunCli(const std::vector<std::string>& arguments, const std::string& tz = "CET-1") {
  TempDir io;
  std::vector<std::string> words = {ORVANDEL_CLI_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string tzEntry = "TZ=" + tz;
  std::vector<char*> envp = {tzEntry.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, io.Path("out").c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, io.Path("err").c_str(), O_WRONLY | O_CREAT, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " ORVANDEL_CLI_PATH);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(io.Path("out")), Slurp(io.Path("err"))};
}

class CliTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string source = dir.Path("history.dat");
  std::string output = dir.Path("out.dat");
};

struct ZoneCase {
  const char* tz;
  std::uint32_t stamp;
  int yearSelected;
};

// The standard offset of TZ is applied, daylight saving never.
TEST_F(CliTest, ExtractUsesTheStandardOffsetOfTZ) {
  const ZoneCase cases[] = {
      {"CET-1", Stamp(2023, 12, 31, 23, 30), 2024},
      {"UTC0", Stamp(2023, 12, 31, 23, 30), 2023},
      {"EST5", Stamp(2024, 1, 1, 3, 0), 2023},
      {"CET-1CEST,M3.5.0,M10.5.0/3", Stamp(2023, 12, 31, 23, 30), 2024},
      // Summer time is in force on 31 December down under; it must not move the record into 2025.
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", Stamp(2024, 12, 31, 13, 30), 2024},
  };
  for (const ZoneCase& c : cases) {
    const Bytes record = Record36(c.stamp, 9);
    WriteFile(source, File36({record, Record36(Stamp(2010, 1, 1))}));
    for (const int year : {c.yearSelected, c.yearSelected + 1}) {
      const CliRun run =
          RunCli({"extract", "--force", "-y", std::to_string(year), "-o", output, source}, c.tz);
      ASSERT_EQ(run.status, 0) << c.tz << run.err;
      EXPECT_EQ(run.out, messages::SuccessText(output) + "\n");
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(ReadFile(output).size(), year == c.yearSelected ? 64u : 28u) << c.tz << " " << year;
    }
  }
}

TEST_F(CliTest, ConcatMergesTwoArchives) {
  const auto at = [](int day, std::uint8_t tag) { return Record56(Date(2024, 3, day), tag); };
  WriteFile(source, File56({at(1, 1), at(2, 2), at(3, 3)}));
  WriteFile(dir.Path("newer.dat"), File56({at(3, 101), at(4, 102)}));
  const CliRun run = RunCli({"concat", "-o", output, source, dir.Path("newer.dat")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, messages::SuccessText(output) + "\n");
  EXPECT_EQ(run.err, "");  // no progress on a stderr that is not a terminal
  EXPECT_EQ(ReadFile(output), File56({at(1, 1), at(2, 2), at(3, 3), at(4, 102)}));
}

TEST_F(CliTest, RefusalsAndErrorsExitWithOneAndTheirText) {
  const CliRun missing = RunCli({"extract", "-y", "2024", "-o", output, dir.Path("none.dat")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, std::string(messages::kSourceOpenFailed) + "\n");
  EXPECT_EQ(missing.out, "");

  WriteFile(source, File36({Record36(1)}));
  WriteFile(dir.Path("b.dat"), File56({Record56(1.0), Record56(2.0)}));
  const CliRun mixed = RunCli({"concat", "-o", output, source, dir.Path("b.dat")});
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(mixed.err, std::string(messages::kNotCompatible) + "\n");

  WriteFile(dir.Path("b.dat"), File56({Record56(std::numeric_limits<double>::quiet_NaN()), Record56(2.0)}));
  const CliRun damaged = RunCli({"extract", "-y", "2024", "-o", output, dir.Path("b.dat")});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("Invalid record time"), std::string::npos) << damaged.err;
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(CliTest, ExistingOutputNeedsForce) {
  WriteFile(source, File36({Record36(Stamp(2024, 1, 1))}));
  const Bytes old{std::byte{1}, std::byte{2}};
  WriteFile(output, old);
  const CliRun refused = RunCli({"extract", "-y", "2024", "-o", output, source});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("--force"), std::string::npos);
  EXPECT_EQ(ReadFile(output), old);

  const CliRun forced = RunCli({"extract", "--year=2024", "--output=" + output, "-f", source});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(ReadFile(output).size(), 64u);
}

TEST_F(CliTest, UsageErrorsExitWithTwoAndAOneLineHint) {
  const std::vector<std::vector<std::string>> calls = {
      {},
      {"merge"},
      {"extract", "-y", "20x4", "-o", output, source},
      {"extract", "-y", "99999999999", "-o", output, source},
      {"extract", "-y", "", "-o", output, source},
      {"extract", "-o", output, source},
      {"extract", "-y", "2024", source},
      {"extract", "-y", "2024", "-o", output},
      {"extract", "-y", "2024", "-o", output, source, source},
      {"extract", "--colour", "-y", "2024", "-o", output, source},
      {"concat", "-o", output, source},
      {"concat", "-o"},
      {"concat", "--force=yes", "-o", output, source, source},
  };
  for (const auto& call : calls) {
    const CliRun run = RunCli(call);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(call);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

TEST(Cli, HelpAndVersion) {
  const CliRun help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("orvandel-cli extract"), std::string::npos);
  EXPECT_NE(help.out.find("orvandel-cli concat"), std::string::npos);
  const CliRun version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("orvandel-cli ", 0), 0u);
}

}  // namespace
}  // namespace orvandel
