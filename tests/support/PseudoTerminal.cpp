/*
 * Runs a program with its output on a pseudo-terminal and works out what the screen would show.
 * RunOnTerminal opens a PseudoTerminal, spawns the program on its terminal side, reads the
 * controller side to the end and then collects the exit status. ShownOnTerminal separately replays
 * captured bytes as a cursor moving over rows of text.
 */
#include "PseudoTerminal.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace orvandel::testing {
namespace {

[[noreturn]] void ThrowSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

PseudoTerminal::PseudoTerminal(unsigned short columns) {
  // O_NOCTTY keeps the test from acquiring a controlling terminal, and O_CLOEXEC keeps the
  // descriptor out of the spawned program, which gets the terminal through dup2 copies.
  controller_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (controller_ < 0) ThrowSystemError("posix_openpt");
  if (::grantpt(controller_) != 0 || ::unlockpt(controller_) != 0) ThrowSystemError("unlockpt");
  const char* name = ::ptsname(controller_);
  if (name == nullptr) ThrowSystemError("ptsname");
  terminal_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal_ < 0) ThrowSystemError("open terminal side");
  const winsize size{.ws_row = 24, .ws_col = columns, .ws_xpixel = 0, .ws_ypixel = 0};
  if (::ioctl(terminal_, TIOCSWINSZ, &size) != 0) ThrowSystemError("TIOCSWINSZ");
}

PseudoTerminal::~PseudoTerminal() {
  CloseTerminal();
  ::close(controller_);
}

void PseudoTerminal::CloseTerminal() {
  if (terminal_ >= 0) ::close(terminal_);
  // The -1 makes a second call harmless, as when the destructor follows ReadAll.
  terminal_ = -1;
}

std::string PseudoTerminal::ReadAll() {
  // While this process holds the terminal side open, the read below would wait for ever instead of
  // reporting the end.
  CloseTerminal();
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(controller_, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    // EIO: the terminal side is closed everywhere and everything written has been read.
    if (count <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

// With 3 columns, "abcd" gives the rows "abc" and "d", while "abc\rx" gives "xbc".
std::vector<std::string> ShownOnTerminal(std::string_view bytes, std::size_t columns) {
  std::vector<std::string> lines(1);
  std::size_t row = 0, column = 0;
  for (const char c : bytes) {
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      if (++row == lines.size()) lines.emplace_back();
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      throw std::runtime_error("control byte " + std::to_string(static_cast<int>(c)) + " on the terminal");
    } else {
      // Past the last column the next character wraps; "\r" before it stays on the row.
      if (column == columns) {
        column = 0;
        if (++row == lines.size()) lines.emplace_back();
      }
      std::string& line = lines[row];
      // Fills the gap with blanks after a newline that came without "\r": "ab\nc" shows c in the
      // third column.
      if (line.size() <= column) line.resize(column + 1, ' ');
      line[column++] = c;
    }
  }
  // For a blank row find_last_not_of returns npos, and npos + 1 is 0, so the whole row is erased.
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

TerminalRun RunOnTerminal(const std::vector<std::string>& words, unsigned short columns, const std::string& folder,
                          const std::string& input) {
  PseudoTerminal terminal(columns);
  std::vector<std::string> arguments = words;
  std::vector<char*> argv;
  for (std::string& word : arguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string tz = "TZ=UTC0";
  char* envp[] = {tz.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Actions run in order, so a relative input path is looked up in the new folder.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, terminal.terminal(), 1);
  posix_spawn_file_actions_adddup2(&actions, terminal.terminal(), 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::system_error(spawned, std::generic_category(), "cannot start " + words.at(0));
  // Reading comes before waitpid: a program that fills the terminal's buffer blocks until it is
  // read, so waiting first could never end.
  TerminalRun run{terminal.ReadAll()};  // until the program has closed the terminal
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

}  // namespace orvandel::testing
