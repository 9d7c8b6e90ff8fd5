/*
 * Starts a program with posix_spawn, waits for it to end and returns its exit status or signal
 * with what it wrote. Output goes to two files in a temporary folder, which are read back after
 * waitpid; unlike pipes, they cannot fill up and block the program while nobody reads.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "HistoryFixtures.h"
#include "Programs.h"

namespace orvandel::testing {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& tz,
                      std::optional<std::chrono::nanoseconds> interruptAfter) {
  TempDir io;
  // argv needs writable char pointers, so they point into this copy, which must not change until
  // the program is spawned.
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string tzEntry = "TZ=" + tz;
  // TZ is the whole environment: PATH, HOME and the locale settings of the test runner are not
  // passed on.
  std::vector<char*> envp = {tzEntry.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, io.Path("out").c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, io.Path("err").c_str(), O_WRONLY | O_CREAT, 0600);
  // The program starts with default signal handling and nothing blocked, whatever the test runner
  // inherited: started from a background job, SIGINT would otherwise be ignored and an
  // interruption test would never interrupt.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  // The attributes hold their own copy of the empty mask by now, so the same set can be reused.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  // Without these flags the mask and the default set above would be ignored.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + arguments[0]);
  // The child is not reaped until waitpid, so its pid stays valid here even if it has already
  // ended.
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
