#pragma once
// Runs the orvandel-cli binary with a chosen TZ and collects its exit status and output; the
// folder most command-line tests work in.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/HistoryFixtures.h"
#include "support/Programs.h"

namespace orvandel::testing {

using CliRun = ProgramRun;

// Runs orvandel-cli with its output streams in files (fully buffered, as in a pipe), and sends it
// SIGINT after `interruptAfter` if given. On Windows the program reads no TZ: its zone is the
// system's (under Wine, that of the test program; see tests/CMakeLists.txt), and a test that
// needs another zone gives the offset with --utc-offset.
inline CliRun RunCli(const std::vector<std::string>& arguments, const std::string& tz = "CET-1",
                     std::optional<std::chrono::nanoseconds> interruptAfter = std::nullopt) {
  std::vector<std::string> words = {ORVANDEL_CLI_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return RunProgram(words, tz, interruptAfter);
}

// A folder with a source and an output name in it, and the three years most command-line tests
// split, extract and merge: 2023 to 2025 in Central European time, a record a day around New Year.
class CliFolder : public ::testing::Test {
 protected:
  TempDir dir;
  std::string source = dir.Path("history.dat");
  std::string output = dir.Path("out.dat");

  void WriteThreeYears() {
    WriteFile(source, File36({Record36(Stamp(2023, 12, 30), 1), Record36(Stamp(2023, 12, 31, 23, 30), 2),
                              Record36(Stamp(2024, 6, 1), 3), Record36(Stamp(2025, 1, 1, 12), 4)}));
  }
};

// Makes `link` a symbolic link to `target`; false where the system makes none (Windows grants it
// only to some users, Wine to none), and the test then does without.
inline bool MadeSymlink(const std::string& target, const std::string& link) {
  std::error_code error;
  std::filesystem::create_symlink(FsPath(target), FsPath(link), error);
  return !error;
}

// A line that names `file` and the system's reason: POSIX's words here. Windows words its reasons
// in the user's language (and Wine in its own), so there the line must name the file and give
// some reason.
inline void ExpectFileAndSystemsReason(const std::string& line, const std::string& file,
                                       const std::string& posixReason) {
#ifdef _WIN32
  EXPECT_TRUE(line.starts_with(file + ": ") && line.size() > file.size() + 2) << line;
  (void)posixReason;
#else
  EXPECT_EQ(line, file + ": " + posixReason);
#endif
}

// The lines of a program's output, each without its newline; an unfinished last line is left out.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

}  // namespace orvandel::testing
