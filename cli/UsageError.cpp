/*
 * Names the help command that a refusal points to, and refuses the operand "-" by throwing
 * UsageError; other paths pass without a word.
 */
#include "UsageError.h"

namespace orvandel::cli {

std::string HelpCommandOf(const std::string& verb) { return "orvandel-cli " + verb + " --help"; }

void RefuseStandardStream(const std::string& path, const std::string& operand, const std::string& verb) {
  if (path != "-") return;
  throw UsageError(verb + " cannot use standard input or output as " + operand +
                       " (a file named '-' is given as ./-)",
                   HelpCommandOf(verb));
}

}  // namespace orvandel::cli
