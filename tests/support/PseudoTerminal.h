#pragma once
// A pseudo-terminal for tests of what a program draws on a terminal: the program writes to the
// terminal side, the test reads every byte from the other side and sees what a screen would show.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvandel::testing {

class PseudoTerminal {
 public:
  // A terminal `columns` wide, with the usual line settings (a newline goes out as "\r\n").
  explicit PseudoTerminal(unsigned short columns);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The terminal side, for a program's stdout and stderr.
  int terminal() const { return terminal_; }
  // Closes this process's hold on the terminal side; call it once the writers have theirs.
  void CloseTerminal();
  // Everything written, once every holder of the terminal side has closed it.
  std::string ReadAll();

 private:
  int controller_ = -1;
  int terminal_ = -1;
};

// The rows a terminal `columns` wide shows after the bytes, without trailing blanks; a row that is
// full wraps on its next character. Throws std::runtime_error for a control byte other than "\r"
// and "\n": nothing here should be drawing with escape sequences.
std::vector<std::string> ShownOnTerminal(std::string_view bytes, std::size_t columns);

struct TerminalRun {
  std::string bytes;  // everything the program wrote on the terminal
  int status = -1;    // its exit status, or -1 where it did not exit
};

// Runs `words` (a program and its arguments) with TZ=UTC0 in `folder`, standard input from
// `input`, and stdout and stderr on a terminal `columns` wide.
TerminalRun RunOnTerminal(const std::vector<std::string>& words, unsigned short columns,
                          const std::string& folder = ".", const std::string& input = "/dev/null");

}  // namespace orvandel::testing
