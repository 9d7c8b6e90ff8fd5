#pragma once
// The help of orvandel-cli and of each verb, fitted to the terminal (or to 80 columns where the help
// goes elsewhere): every text wrapped at word boundaries, and each usage line made from the options the verb declares, so that it
// cannot drift from them. A verb's help shows its own usage line only.

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace orvandel::cli {

// The widest line of help written anywhere but a terminal, in characters: one less than 80
// columns, which some terminals would break early at.
inline constexpr std::size_t kHelpWidth = 79;

// Words laid out in lines of at most `width` characters: the first line starts with `indent`,
// the others with `hangingIndent`. A word longer than a line gets a line of its own.
std::string WrapWords(const std::vector<std::string>& words, std::size_t width, std::string_view indent,
                      std::string_view hangingIndent);
// Text wrapped at its spaces; each line break in it starts a new paragraph line.
std::string WrapText(std::string_view text, std::size_t width, std::string_view indent,
                     std::string_view hangingIndent);

// "orvandel-cli extract [-f] [-q] [--dry-run] ... SOURCE": the verb's path, then each option
// (optional ones in brackets) and the operands, as the verb declares them.
std::vector<std::string> UsageWords(const CLI::App& verb);

class HelpFormatter final : public CLI::Formatter {
 public:
  // `width`: the widest line, in characters.
  explicit HelpFormatter(std::size_t width = kHelpWidth);

  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;
  std::string make_description(const CLI::App* app) const override;
  std::string make_usage(const CLI::App* app, std::string name) const override;
  std::string make_footer(const CLI::App* app) const override;
  std::string make_subcommand(const CLI::App* verb) const override;
  std::string make_option(const CLI::Option* option, bool isPositional) const override;
  std::string make_option_name(const CLI::Option* option, bool isPositional) const override;
  std::string make_option_opts(const CLI::Option* option) const override;

 private:
  // A name in the left column, its description wrapped in the right one.
  std::string Entry(const std::string& name, const std::string& description) const;

  std::size_t width_;
};

}  // namespace orvandel::cli
