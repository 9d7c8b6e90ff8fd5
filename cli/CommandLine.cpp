/*
 * Checks the words of a command line against the options CLI11 already holds, without binding
 * anything. ReadCommandLine deals with the words before the verb and with "help", finds the verb
 * among the subcommands, and gives the words after it to a VerbReader. The reader sorts them into
 * options and operands in one pass, then checks what only the whole line can show: required
 * options and the number of operands. A mistake leaves as a UsageError; otherwise the caller gets
 * an action, a verb and the words for the parser.
 */
#include "CommandLine.h"

#include <optional>

#include "Suggestion.h"
#include "UsageError.h"

namespace orvandel::cli {
namespace {

// An option can have a positional name and dashed names at once. nonpositional() is true as soon
// as there is a dashed name, so only options that can be given by place alone pass here.
bool IsOperand(const CLI::Option& option) { return option.get_positional() && !option.nonpositional(); }
bool TakesValue(const CLI::Option& option) { return option.get_expected_max() != 0; }
bool IsHelpWord(std::string_view word) { return word == "-h" || word == "--help"; }

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// The option as the help names it, with its value: "--year YEAR".
std::string OptionWithValue(const CLI::Option& option) {
  // The option needs at least one dashed name: with no long name, the first short one is read
  // without a check. Options() keeps this rule by leaving operands out.
  const std::string name =
      option.get_lnames().empty() ? "-" + option.get_snames().front() : "--" + option.get_lnames().front();
  return TakesValue(option) ? name + " " + option.get_option_text() : name;
}

// The operands as the help names them: "SOURCE", "SOURCE1 SOURCE2 [SOURCE3...]".
std::string OperandText(const CLI::Option& operand) {
  return operand.get_option_text().empty() ? operand.get_name(true, false) : operand.get_option_text();
}

std::string Joined(const std::vector<std::string>& parts, const std::string& last = " and ") {
  std::string text;
  // The first part gets no separator, the final one gets `last`, and those between get a comma: a,
  // b, c become "a, b and c". As i == 0 is tested first, a single part stands alone.
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : i + 1 == parts.size() ? last : ", ") + parts[i];
  return text;
}

std::string DidYouMean(const std::optional<std::string>& nearest) {
  return nearest ? "; did you mean " + Quoted(*nearest) + "?" : "";
}

std::vector<std::string> VerbNames(const CLI::App& program) {
  std::vector<std::string> names;
  // Given a filter, get_subcommands lists the declared subcommands. Without an argument it would
  // list those already parsed, and at this point there are none. FindVerb relies on the same.
  for (const CLI::App* verb : program.get_subcommands([](const CLI::App*) { return true; }))
    names.push_back(verb->get_name());
  return names;
}

CLI::App* FindVerb(CLI::App& program, std::string_view word) {
  for (CLI::App* verb : program.get_subcommands([](const CLI::App*) { return true; }))
    if (verb->get_name() == word) return verb;
  return nullptr;
}

[[noreturn]] void UnknownVerb(const CLI::App& program, std::string_view word) {
  const std::vector<std::string> verbs = VerbNames(program);
  throw UsageError("unknown verb " + Quoted(word) + DidYouMean(NearestWord(word, verbs)));
}

// The words after a verb, read one by one as the parser will read them.
class VerbReader {
 public:
  VerbReader(CLI::App& verb) : verb_(verb), help_(HelpCommandOf(verb.get_name())) {}

  // Help or Version when the words ask for it; otherwise checks them, and throws on a mistake.
  Invocation::Action Read(std::span<const std::string_view> words) {
    // The first help or version word ends the reading, so a mistake after it goes unreported while
    // one before it is thrown. The two checks after the loop run only when neither word turned up.
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string_view word = words[i];
      if (word == "--") {
        // After "--" each word is an operand, even one that starts with a dash. The marker itself
        // is not counted.
        for (++i; i < words.size(); ++i) operands_.emplace_back(words[i]);
        break;
      }
      if (IsHelpWord(word)) return Invocation::Action::Help;
      if (word == "--version") return Invocation::Action::Version;
      // "-" alone names standard input or output, an operand like any file name.
      if (word.size() < 2 || word[0] != '-') {
        operands_.emplace_back(word);
      } else if (word.starts_with("--")) {
        // Moving i past the value keeps it from being read again: in "--year 2024" the second word
        // is neither an option nor an operand. A null pointer says that the line ends here.
        i += ReadLong(word, i + 1 < words.size() ? &words[i + 1] : nullptr);
      } else {
        i += ReadShort(word, i + 1 < words.size() ? &words[i + 1] : nullptr);
      }
    }
    CheckRequiredOptions();
    CheckOperandCount();
    return Invocation::Action::Run;
  }

 private:
  // Returns how many of the following words the option took as its value.
  std::size_t ReadLong(std::string_view word, const std::string_view* next) {
    const std::size_t equals = word.find('=');
    // For "--year=2024" the equals sign is at 6, so the name is the 4 characters from position 2.
    // Without one the length is npos, which substr takes as the rest of the word.
    const std::string name(word.substr(2, equals == std::string_view::npos ? word.npos : equals - 2));
    const CLI::Option* option = LongOption(name);
    if (!option) {
      // Options() leaves the help option out, and Read answers both of these words itself, so they
      // are added by hand to be available as suggestions.
      std::vector<std::string> known = {"--help", "--version"};
      for (const CLI::Option* each : Options())
        for (const std::string& longName : each->get_lnames()) known.push_back("--" + longName);
      const std::string shown(word.substr(0, equals));
      Fail("unknown option " + Quoted(shown) + " for " + verb_.get_name() + DidYouMean(NearestWord(shown, known)));
    }
    if (!TakesValue(*option)) {
      if (equals != std::string_view::npos) Fail(Quoted("--" + name) + " takes no value, not " + Quoted(word));
      return 0;
    }
    // Recorded before the missing value is looked for, so a repeated option at the end of the line
    // is reported as a repeat. Flags have returned above and are not recorded, so giving one twice
    // is no error here.
    Given(*option, "--" + name);
    if (equals != std::string_view::npos) return 0;
    if (!next) MissingValue(*option, "--" + name);
    return 1;
  }

  // A bundle of short options, "-fq" or "-fqy2024": flags, then perhaps one that takes the rest
  // of the word, or the next word, as its value.
  std::size_t ReadShort(std::string_view word, const std::string_view* next) {
    // With "-fqy2024", f and q are flags and the loop goes on; y takes a value, "2024" follows it
    // in the word, and no further word is used. With "-fqy" the y comes last, so the next word is
    // its value and 1 is returned.
    for (std::size_t at = 1; at < word.size(); ++at) {
      const std::string letter(1, word[at]);
      const CLI::Option* option = ShortOption(letter);
      if (!option) UnknownShort(letter, word);
      if (!TakesValue(*option)) continue;
      Given(*option, "-" + letter);
      if (at + 1 < word.size()) return 0;
      if (!next) MissingValue(*option, "-" + letter);
      return 1;
    }
    return 0;
  }

  [[noreturn]] void UnknownShort(const std::string& letter, std::string_view word) {
    // A letter may be a long option's first: "-j" for --json.
    std::optional<std::string> nearest;
    // The comparison ignores case. The casts matter for bytes beyond ASCII: as a plain char they
    // may be negative, and std::tolower is undefined for such values.
    for (const CLI::Option* each : Options())
      for (const std::string& longName : each->get_lnames())
        if (std::tolower(static_cast<unsigned char>(longName[0])) ==
            std::tolower(static_cast<unsigned char>(letter[0])))
          nearest = nearest ? std::optional<std::string>() : "--" + longName;
    const std::string shown = "-" + letter;
    // A word of two characters is the option itself. A longer one, such as "-fx", is quoted too,
    // to show where the letter stood.
    Fail("unknown option " + Quoted(shown) + (word.size() > 2 ? " in " + Quoted(word) : "") + " for " +
         verb_.get_name() + DidYouMean(nearest));
  }

  void Given(const CLI::Option& option, const std::string& spelling) {
    // Throw is CLI11's default policy; options with another policy may be repeated. Options are
    // compared by address, so "-y" and then "--year" count as the same option given twice.
    const bool once = option.get_multi_option_policy() == CLI::MultiOptionPolicy::Throw;
    if (once && std::find(given_.begin(), given_.end(), &option) != given_.end())
      Fail(Quoted(spelling) + " is given twice; " + verb_.get_name() + " takes one " + option.get_option_text());
    given_.push_back(&option);
  }

  [[noreturn]] void MissingValue(const CLI::Option& option, const std::string& spelling) {
    Fail(Quoted(spelling) + " needs a value, " + option.get_option_text());
  }

  void CheckRequiredOptions() const {
    // The missing options are gathered before failing, so one message names them all, as in
    // "concat needs --output OUTPUT".
    std::vector<std::string> missing;
    for (const CLI::Option* option : Options()) {
      if (option->get_required() && std::find(given_.begin(), given_.end(), option) == given_.end())
        missing.push_back(OptionWithValue(*option));
    }
    if (!missing.empty()) Fail(verb_.get_name() + " needs " + Joined(missing));
  }

  void CheckOperandCount() const {
    // Words are not matched to single operands; only their total is compared with the sums over
    // the verb's operands. For concat, expected(2, 1 << 20) gives 2 and 1048576, so a single file
    // ends in "concat needs SOURCE1 SOURCE2 [SOURCE3...], not 1 file".
    std::size_t least = 0, most = 0;
    std::vector<std::string> names;
    for (const CLI::Option* option : verb_.get_options()) {
      if (!IsOperand(*option)) continue;
      // Raising a negative count to 0 before the cast keeps it from becoming a huge size_t.
      const auto wanted = static_cast<std::size_t>(std::max(option->get_items_expected_min(), 0));
      // A required operand needs one word even where its own minimum is 0.
      least += option->get_required() ? std::max<std::size_t>(wanted, 1) : wanted;
      most += static_cast<std::size_t>(std::max(option->get_items_expected_max(), 0));
      names.push_back(OperandText(*option));
    }
    const std::string operands = Joined(names);
    if (operands_.size() < least) {
      Fail(verb_.get_name() + " needs " + operands +
           (operands_.empty() ? "" : ", not " + std::to_string(operands_.size()) + " file" +
                                        (operands_.size() == 1 ? "" : "s")));
    }
    // Since there are more than `most` operands, operands_[most] exists and is the first one
    // beyond the limit.
    if (operands_.size() > most) {
      Fail(verb_.get_name() + " takes " + (most == 1 ? "one " : "") + operands + "; " +
           Quoted(operands_[most]) + " is one too many");
    }
  }

  // Builds a new list at each call; the options themselves still belong to the verb, so the
  // pointers are good for as long as it lives.
  std::vector<const CLI::Option*> Options() const {
    std::vector<const CLI::Option*> options;
    for (const CLI::Option* option : verb_.get_options())
      if (!IsOperand(*option) && option != verb_.get_help_ptr()) options.push_back(option);
    return options;
  }

  const CLI::Option* LongOption(const std::string& name) const {
    // check_lname applies the option's own case and underscore settings, so a name matches here as
    // it does in CLI11.
    for (const CLI::Option* option : Options())
      if (option->check_lname(name)) return option;
    return nullptr;
  }

  const CLI::Option* ShortOption(const std::string& letter) const {
    for (const CLI::Option* option : Options())
      if (option->check_sname(letter)) return option;
    return nullptr;
  }

  [[noreturn]] void Fail(const std::string& sentence) const { throw UsageError(sentence, help_); }

  CLI::App& verb_;
  std::string help_;
  std::vector<std::string> operands_;
  // One entry for each time an option with a value was given. CheckRequiredOptions reads it after
  // the last word.
  std::vector<const CLI::Option*> given_;
};

}  // namespace

Invocation ReadCommandLine(CLI::App& program, std::span<const std::string_view> words) {
  // Each path through the loop below returns or throws, so a dashed word before the verb is never
  // skipped and `at` is still 0 after it.
  std::size_t at = 0;
  // The program's own options come before the verb.
  for (; at < words.size() && words[at].starts_with('-') && words[at] != "--"; ++at) {
    if (IsHelpWord(words[at])) return {Invocation::Action::Help, nullptr, {"--help"}};
    if (words[at] == "--version") return {Invocation::Action::Version, nullptr, {}};
    const std::string word(words[at].substr(0, words[at].find('=')));
    const std::string known[] = {"--help", "--version"};
    std::optional<std::string> nearest = NearestWord(word, known);
    // These two letters lead to --version whatever NearestWord found.
    if (word == "-V" || word == "-v") nearest = "--version";
    throw UsageError("unknown option " + Quoted(word) + DidYouMean(nearest));
  }
  if (at < words.size() && words[at] == "--") ++at;
  // True for an empty command line and for "--" alone. The test has to come before words[at] is
  // read.
  if (at == words.size()) {
    const std::vector<std::string> verbs = VerbNames(program);
    throw UsageError("a verb is needed: " + Joined(verbs, " or "));
  }
  const std::string_view name = words[at];
  // Tested before the verbs are searched, so a subcommand with this name would not be reached.
  if (name == "help") {
    // "help --help" asks for the same help as "help" alone.
    if (at + 1 == words.size() || (at + 2 == words.size() && IsHelpWord(words[at + 1])))
      return {Invocation::Action::Help, nullptr, {"--help"}};
    // A word is there to read, since the case with nothing after "help" has returned above.
    CLI::App* verb = FindVerb(program, words[at + 1]);
    if (!verb) UnknownVerb(program, words[at + 1]);
    if (at + 2 < words.size()) throw UsageError("help takes one verb, not " + Quoted(words[at + 2]));
    return {Invocation::Action::Help, verb, {verb->get_name(), "--help"}};
  }
  CLI::App* verb = FindVerb(program, name);
  if (!verb) UnknownVerb(program, name);
  const std::span<const std::string_view> rest = words.subspan(at + 1);
  Invocation invocation{VerbReader(*verb).Read(rest), verb, {}};
  if (invocation.action == Invocation::Action::Help) {
    invocation.words = {verb->get_name(), "--help"};
  } else {
    // Copying starts at the verb, so a "--" in front of it is left behind. The words become
    // strings of their own and no longer depend on the caller's storage.
    invocation.words.assign(words.begin() + static_cast<std::ptrdiff_t>(at), words.end());
  }
  return invocation;
}

}  // namespace orvandel::cli
