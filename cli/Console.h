#pragma once
// Where the program's text goes. The program works in UTF-8; a Windows console is written in
// UTF-16, so that names with letters beyond ASCII show as they are, while a pipe or a file gets
// the UTF-8 bytes unchanged, as on Linux.

namespace orvandel::cli {

// Routes std::cout and std::cerr as above (nothing to do on POSIX systems). Call once, first.
void SetUpConsoleOutput();

// Whether standard error is shown to a person, so that progress is worth drawing.
bool ErrorOutputIsTerminal();

}  // namespace orvandel::cli
