#pragma once
// A command line this program cannot run: said in the program's own words, with the help to read.
// Thrown while the words are read and while a verb checks its values; main prints it on one line
// and ends with exit status 2.

#include <stdexcept>
#include <string>

namespace orvandel::cli {

class UsageError : public std::runtime_error {
 public:
  // `helpCommand`: the help that tells how to do it right, "orvandel-cli extract --help".
  UsageError(const std::string& sentence, std::string helpCommand = "orvandel-cli --help")
      : std::runtime_error(sentence), helpCommand_(std::move(helpCommand)) {}
  const std::string& HelpCommand() const { return helpCommand_; }

 private:
  std::string helpCommand_;
};

// The help command of a verb: "orvandel-cli extract --help".
std::string HelpCommandOf(const std::string& verb);

// A word "-" where a file is wanted that this verb cannot read from standard input or write to
// standard output: refused, with how to name a file called "-".
void RefuseStandardStream(const std::string& path, const std::string& operand, const std::string& verb);

}  // namespace orvandel::cli
