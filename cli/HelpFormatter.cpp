/*
 * Lays out the command-line help as wrapped text in place of CLI11's own layout. CLI11 calls
 * make_help, which joins the parts in order; the overrides below it send names and descriptions to
 * Entry, and paragraphs to WrapText. WrapText splits lines into words and passes them to
 * WrapWords, where the lines are broken. UsageWords builds the usage line from the options a verb
 * has declared, so options must be added before help is asked for.
 */
#include "HelpFormatter.h"

#include <algorithm>
#include <sstream>

namespace orvandel::cli {
namespace {

// Characters, not bytes: the continuation bytes of UTF-8 take no column of their own.
std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  // Counts the bytes that are not of the form 10xxxxxx. "°C" has three bytes, of which the second
  // is a continuation byte, so it counts two.
  for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < line.size()) {
    const std::size_t end = std::min(line.find(' ', start), line.size());
    // A run of spaces gives empty pieces, which are dropped here, so spaces used for alignment in
    // a text do not survive wrapping.
    if (end > start) words.emplace_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// The words by which the usage line names an option; optional ones are bracketed there.
std::string UsageWord(const CLI::Option& option) {
  // An option with both a positional and a dashed name is treated as a dashed one, here and in
  // UsageWords.
  if (option.get_positional() && !option.nonpositional()) {
    if (!option.get_option_text().empty()) return option.get_option_text();
    return option.get_name(true, false) + (option.get_expected_max() > 1 ? "..." : "");
  }
  // The short name is preferred to keep the line brief: "-o,--output" with the text OUTPUT becomes
  // "-o OUTPUT". An option needs at least one dashed name to come this far, so front() has
  // something to return.
  std::string word =
      option.get_snames().empty() ? "--" + option.get_lnames().front() : "-" + option.get_snames().front();
  if (option.get_expected_max() != 0) {  // not a flag
    word += " " + (option.get_option_text().empty() ? option.get_type_name() : option.get_option_text());
  }
  return word;
}

// Climbs to the root and joins the names on the way back, so a verb is shown as it is typed, after
// its program.
std::string CommandPath(const CLI::App& app) {
  const CLI::App* parent = app.get_parent();
  return parent ? CommandPath(*parent) + " " + app.get_name() : app.get_name();
}

}  // namespace

std::string WrapWords(const std::vector<std::string>& words, std::size_t width, std::string_view indent,
                      std::string_view hangingIndent) {
  std::string text(indent);
  std::size_t column = Columns(indent);
  bool lineEmpty = true;
  for (const std::string& word : words) {
    // The 1 is the space before the word. At width 10, "hello" leaves column 5, and "world" would
    // need 5 + 1 + 5 = 11, so it moves to the next line. lineEmpty keeps a word that is too long
    // from causing an endless row of empty lines.
    if (!lineEmpty && column + 1 + Columns(word) > width) {
      text += '\n';
      text += hangingIndent;
      column = Columns(hangingIndent);
      lineEmpty = true;
    }
    if (!lineEmpty) {
      text += ' ';
      ++column;
    }
    text += word;
    column += Columns(word);
    lineEmpty = false;
  }
  return text;
}

std::string WrapText(std::string_view text, std::size_t width, std::string_view indent,
                     std::string_view hangingIndent) {
  std::string wrapped;
  std::size_t start = 0;
  bool first = true;
  // "<=" lets an empty text, or one ending in a line break, have its last empty line; after the
  // last line, start is size + 1 and the loop ends.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::vector<std::string> words = SplitWords(text.substr(start, end - start));
    if (!first) wrapped += '\n';
    // A blank line stays blank, without trailing spaces.
    if (!words.empty()) wrapped += WrapWords(words, width, first ? indent : hangingIndent, hangingIndent);
    first = false;
    start = end + 1;
  }
  return wrapped;
}

std::vector<std::string> UsageWords(const CLI::App& verb) {
  std::vector<std::string> words = {CommandPath(verb)};
  std::vector<std::string> operands;
  for (const CLI::Option* option : verb.get_options()) {
    // Help and version options are left out, as are options in the empty group, which CLI11 uses
    // for hidden ones.
    if (option == verb.get_help_ptr() || option == verb.get_help_all_ptr() ||
        option == verb.get_version_ptr() || option->get_group().empty())
      continue;
    const std::string word = UsageWord(*option);
    const std::string shown = option->get_required() ? word : "[" + word + "]";
    (option->nonpositional() ? words : operands).push_back(shown);
  }
  // Operands go last whatever the order of declaration, while each of the two lists keeps its own
  // order.
  words.insert(words.end(), operands.begin(), operands.end());
  return words;
}

HelpFormatter::HelpFormatter(std::size_t width) : width_(width) {
  // Sets the base class's column_width_, which Entry reads as the place where descriptions start.
  column_width(27);
  label("Positionals", "Arguments");
}

std::string HelpFormatter::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const {
  // CLI11 asks for Sub mode when a verb is shown inside its parent's help; that goes to the base
  // class's expanded form.
  if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
  std::ostringstream out;
  out << make_description(app) << '\n' << make_usage(app, name) << make_positionals(app);
  out << make_groups(app, mode) << make_subcommands(app, mode);
  const std::string footer = make_footer(app);
  // The blank line belongs to the footer, so a verb without one does not end in an empty line.
  if (!footer.empty()) out << '\n' << footer;
  return out.str();
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
  const std::string& description = app->get_description();
  return description.empty() ? std::string() : WrapText(description, width_, "", "") + "\n";
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string) const {
  std::string usage = get_label("Usage") + ":\n";
  const auto line = [&](const CLI::App& verb) {
    usage += WrapWords(UsageWords(verb), width_, "  ", "      ") + "\n";
  };
  // "help" is in the group of none, and has a line of its own.
  const std::vector<const CLI::App*> verbs =
      app->get_subcommands([](const CLI::App* verb) { return !verb->get_group().empty(); });
  // A verb has no verbs below it, so it shows its own line and stops.
  if (verbs.empty()) {
    line(*app);
    return usage;
  }
  // The program's own help: every verb's usage line, and how to learn more of one.
  for (const CLI::App* verb : verbs) line(*verb);
  usage += "  " + CommandPath(*app) + " VERB --help\n";
  usage += "  " + CommandPath(*app) + " help [VERB]\n";
  return usage;
}

std::string HelpFormatter::make_footer(const CLI::App* app) const {
  const std::string footer = app->get_footer();
  return footer.empty() ? std::string() : WrapText(footer, width_, "", "") + "\n";
}

std::string HelpFormatter::make_subcommand(const CLI::App* verb) const {
  return Entry(verb->get_name(), verb->get_description());
}

std::string HelpFormatter::make_option(const CLI::Option* option, bool isPositional) const {
  return Entry(make_option_name(option, isPositional) + make_option_opts(option), make_option_desc(option));
}

std::string HelpFormatter::make_option_name(const CLI::Option* option, bool isPositional) const {
  // UsageWord already gives the complete text of an operand, which is why make_option_opts returns
  // nothing for one; otherwise the text would appear twice.
  if (isPositional) return UsageWord(*option);
  std::string names;
  for (const std::string& name : option->get_snames()) names += (names.empty() ? "-" : ", -") + name;
  for (const std::string& name : option->get_lnames()) names += (names.empty() ? "--" : ", --") + name;
  return names;
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
  if (option->get_positional() && !option->nonpositional()) return "";
  if (option->get_expected_max() == 0) return "";  // a flag
  return " " + (option->get_option_text().empty() ? option->get_type_name() : option->get_option_text());
}

std::string HelpFormatter::Entry(const std::string& name, const std::string& description) const {
  // On a narrow terminal the descriptions keep half the width.
  const std::size_t column = std::min(column_width_, width_ / 2);
  const std::string pad(column, ' ');
  const std::string left = "  " + name;
  std::string text = WrapText(description, width_, pad, pad);
  // The description starts beside the name, or under it where the name reaches its column.
  if (Columns(left) < column) {
    // The text starts with column spaces of one byte each, so as many bytes as left has columns
    // are replaced. "  extract" takes the place of 9 of 27 spaces, and the description stays at
    // column 27. Replacing left.size() bytes would shift it for a name that is not ASCII.
    text.replace(0, Columns(left), left);
  } else {
    text = left + "\n" + text;
  }
  return text + "\n";
}

}  // namespace orvandel::cli
