#pragma once
// Where the program's text goes. The program works in UTF-8; a Windows console is written in
// UTF-16, so that names with letters beyond ASCII show as they are, while a pipe or a file gets
// the UTF-8 bytes unchanged, as on Linux.

#include <cstddef>
#include <string_view>

namespace orvandel::cli {

// Routes std::cout and std::cerr as above (nothing to do on POSIX systems). Call once, first.
void SetUpConsoleOutput();

// Whether the file descriptor (2 for standard error) is shown to a person, so that progress is
// worth drawing there; and how many columns it has (0 when it cannot tell).
bool IsTerminal(int fd);
std::size_t TerminalColumns(int fd);
// Writes all of `bytes` to the terminal; what does not reach it is dropped.
void WriteToTerminal(int fd, std::string_view bytes);

}  // namespace orvandel::cli
