#pragma once
// The command line, read by the parser alone, and every mistake it finds said in this program's
// own words: an unknown verb or option with the nearest known one, a value refused with what the
// option takes, a value missing, an operand too many or too few, an option given twice. The
// parser's own phrasing never reaches the user; what it cannot name is a fault of this program.

#include <CLI/CLI.hpp>
#include <functional>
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
};

// Adds "help VERB" and --version after every verb to `program`, once its verbs are defined.
void DefineProgramWords(CLI::App& program);

// Throws UsageError. `program` holds the verbs as subcommands, and DefineProgramWords was called;
// `words` are the arguments after the program's name.
Invocation ReadCommandLine(CLI::App& program, std::span<const std::string_view> words);

// A check of an option's value that, when it fails, says what the option takes: with
// Takes("metric or us", ...) a refused "imperial" reads "--units takes metric or us, not 'imperial'".
CLI::Validator Takes(std::string what, std::function<bool(const std::string&)> accepts);
// The same for a value that is one of a few words: "metric or us".
CLI::Validator TakesOneOf(std::vector<std::string> words);

// The help of the program or of one verb, as --help prints it.
std::string HelpText(const CLI::App& app);

// The verbs, as the help lists them ("help" is not one of them).
std::vector<CLI::App*> Verbs(CLI::App& program);
// The options of a verb, as the user may name them: "--force", "-f", "--help" and "--version"
// included, the operands left out.
std::vector<std::string> OptionNames(const CLI::App& verb);

}  // namespace orvandel::cli
