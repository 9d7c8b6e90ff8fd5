// orvandel-cli under a file size limit (ulimit -f): the write that crosses it is reported as an
// error, the run ends with status 1 and leaves no temporary file, and the old output stays.
#include <gtest/gtest.h>

#ifdef _WIN32
TEST(CliFileSizeLimit, IsReportedAndLeavesNoTrace) {
  GTEST_SKIP() << "Windows has no file size limit to set for a program";
}
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

// Runs the command line with a file size limit, as a shell's `ulimit -f` would set it; the
// signal for crossing it keeps its default action, which ends a program that does not ignore it.
int RunCliWithFileSizeLimit(const std::vector<std::string>& arguments, rlim_t limit, const std::string& outPath,
                            const std::string& errPath) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    std::vector<std::string> words = {ORVANDEL_CLI_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit fileSize{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &fileSize);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(CliFileSizeLimit, IsReportedAndLeavesNoTrace) {
  TempDir dir;
  std::vector<Bytes> records;
  for (std::uint32_t minute = 0; minute < 100'000; ++minute)
    records.push_back(Record36(Stamp(2024, 1, 1) + 60 * minute));
  const Bytes source = File36(records);
  const Bytes oldOutput(100, std::byte{0x5A});
  WriteFile(dir.Path("history.dat"), source);
  WriteFile(dir.Path("out.dat"), oldOutput);
  TempDir io;  // stderr goes elsewhere, so that the folder holds only what the program leaves
  const auto entries = dir.Entries();

  const int status = RunCliWithFileSizeLimit(
      {"extract", "--json", "--force", "--year", "2024", "--output", dir.Path("out.dat"), dir.Path("history.dat")},
      1 << 20, io.Path("out"), io.Path("err"));
  EXPECT_EQ(status, 1);
  std::ifstream err(io.Path("err"));
  std::stringstream text;
  text << err.rdbuf();
  EXPECT_NE(text.str().find("File too large"), std::string::npos) << text.str();
  // For a script, the limit is a want of room like a full disk.
  std::ifstream out(io.Path("out"));
  std::stringstream document;
  document << out.rdbuf();
  EXPECT_NE(document.str().find("\"result\": \"failed\""), std::string::npos) << document.str();
  EXPECT_NE(document.str().find("\"code\": \"no_room\""), std::string::npos) << document.str();
  EXPECT_EQ(dir.Entries(), entries);
  EXPECT_EQ(ReadFile(dir.Path("out.dat")), oldOutput);
  EXPECT_EQ(ReadFile(dir.Path("history.dat")), source);
}

}  // namespace
}  // namespace orvandel
#endif
