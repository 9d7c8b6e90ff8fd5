/*
 * Answers questions about a terminal and writes raw bytes to it through POSIX calls on a file
 * descriptor.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "Console.h"

namespace orvandel::cli {

void SetUpConsoleOutput() {}

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

std::size_t TerminalColumns(int fd) {
  winsize size{};
  // 0 stands for an unknown width, as when fd is not a terminal.
  return ::ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

void WriteToTerminal(int fd, std::string_view bytes) {
  // write may take only part of the bytes, so the loop goes on with the rest. A call interrupted
  // by a signal is repeated; on any other failure the remaining bytes are dropped silently.
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace orvandel::cli
