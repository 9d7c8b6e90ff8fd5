#pragma once
// Runs the orvandel-cli binary with a chosen TZ and collects its exit status and output.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/HistoryFixtures.h"

namespace orvandel::testing {

struct CliRun {
  int status;  // -1 when a signal ended it
  std::string out;
  std::string err;
  int signal;  // the signal that ended it, or 0
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs orvandel-cli with its output streams in files (fully buffered, as in a pipe), and sends it
// SIGINT after `interruptAfter` if given.
inline CliRun RunCli(const std::vector<std::string>& arguments, const std::string& tz = "CET-1",
                     std::optional<std::chrono::nanoseconds> interruptAfter = std::nullopt) {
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
  if (interruptAfter) {
    std::this_thread::sleep_for(*interruptAfter);
    ::kill(pid, SIGINT);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(io.Path("out")), Slurp(io.Path("err")),
          WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

}  // namespace orvandel::testing
