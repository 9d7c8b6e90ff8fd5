#pragma once
// The words of the command line read against the verbs and options the parser declares, before
// the parser binds them: every mistake is found here and named in this program's own words
// (an unknown verb or option with the nearest known one, a value that is missing, an operand too
// many or too few, an option given twice), so that the parser's own phrasing never reaches the user.
// The parser then binds words that are known to be right.

#include <CLI/CLI.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvandel::cli {

struct Invocation {
  enum class Action { Run, Help, Version };
  Action action = Action::Run;
  // The verb to run or to show the help of; null for the program's own help.
  CLI::App* verb = nullptr;
  // The words for the parser, the verb first ("help extract" becomes "extract --help").
  std::vector<std::string> words;
};

// Throws UsageError. `program` holds the verbs as subcommands; `words` are the arguments after the
// program's name.
Invocation ReadCommandLine(CLI::App& program, std::span<const std::string_view> words);

}  // namespace orvandel::cli
