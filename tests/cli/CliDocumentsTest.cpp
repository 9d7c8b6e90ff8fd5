// The completions and the man page against the parser's own definitions: every option of every
// verb is offered by both shells' completions and told of in the man page.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "CommandLine.h"
#include "Program.h"

namespace orvandel {
namespace {

std::string ReadText(const std::string& name) {
  std::ifstream in(std::string(ORVANDEL_SOURCE_DIR) + "/data/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

// From the first line that starts with `start` to the first `end` after it.
std::string Section(const std::string& text, const std::string& start, const std::string& end) {
  const std::size_t from = text.find("\n" + start);
  if (from == std::string::npos) return {};
  const std::size_t to = text.find(end, from + 1 + start.size());
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// `name` as a word of its own: "--output" is not in "--output-dir".
bool Names(const std::string& text, const std::string& name) {
  const std::regex word("(^|[^-a-z])" + name + "([^-a-z]|$)");
  return std::regex_search(text, word);
}

// The options a user may give a verb, the hidden --version among them.
std::vector<std::string> OptionsOf(const CLI::App& verb) { return cli::OptionNames(verb); }

TEST(CliDocuments, CompletionsAndTheManPageNameEveryOptionOfEveryVerb) {
  cli::Program program("0", 80);
  const std::string bash = ReadText("completions/orvandel-cli.bash");
  const std::string zsh = ReadText("completions/_orvandel-cli");
  const std::string man = ReadText("man/orvandel-cli.1.scd");
  const std::string zshCommon = Section(zsh, "  common=(", "\n  )");
  const std::string manCommon = Section(man, "# OPTIONS", "\n# ");
  std::vector<std::string> verbs;
  for (const CLI::App* verb : cli::Verbs(program.Parser())) {
    const std::string name = verb->get_name();
    verbs.push_back(name);
    const std::string bashVerb = Section(bash, "    " + name + ")", ";;");
    const std::string zshVerb = Section(zsh, "        " + name + ")", ";;");
    const std::string manVerb = Section(man, "## " + name, "\n#");
    ASSERT_FALSE(bashVerb.empty() || zshVerb.empty() || manVerb.empty()) << name;
    const bool zshShares = zshVerb.find("$common") != std::string::npos;
    for (const std::string& option : OptionsOf(*verb)) {
      if (option == "--version") continue;  // the program's own, accepted after a verb too
      SCOPED_TRACE(name + " " + option);
      EXPECT_TRUE(Names(bashVerb, option));
      EXPECT_TRUE(Names(zshVerb, option) || (zshShares && Names(zshCommon, option)));
      EXPECT_TRUE(Names(manVerb, "\\*" + option + "\\*") || Names(manCommon, "\\*" + option + "\\*"));
    }
  }
  // Every verb, and help, is offered in place of one.
  verbs.emplace_back("help");
  const std::string bashVerbs = Section(bash, "  local verbs=", "\n");
  for (const std::string& verb : verbs) {
    EXPECT_TRUE(Names(bashVerbs, verb)) << verb;
    EXPECT_NE(zsh.find("'" + verb + ":"), std::string::npos) << verb;
  }
}

}  // namespace
}  // namespace orvandel
