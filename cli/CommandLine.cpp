#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "Suggestion.h"
#include "UsageError.h"

namespace orvandel::cli {
namespace {

constexpr const char* kHelpVerb = "help";

bool IsOperand(const CLI::Option& option) { return option.get_positional() && !option.nonpositional(); }
bool TakesValue(const CLI::Option& option) { return option.get_expected_max() != 0; }
bool IsHelpWord(std::string_view word) { return word == "-h" || word == "--help"; }
bool IsOptionWord(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// The option as the help names it, with its value: "--year YEAR".
std::string OptionWithValue(const CLI::Option& option) {
  // The option needs at least one dashed name: with no long name, the first short one is read
  // without a check. Options() keeps this rule by leaving operands out.
  const std::string name =
      option.get_lnames().empty() ? "-" + option.get_snames().front() : "--" + option.get_lnames().front();
  return TakesValue(option) ? name + " " + option.get_option_text() : name;
}

// The option's name as the parser's errors give it: "--output" for "-o,--output".
std::string ParserName(const CLI::Option& option) {
  if (!option.get_lnames().empty()) return "--" + option.get_lnames().front();
  if (!option.get_snames().empty()) return "-" + option.get_snames().front();
  return option.get_name(true, false);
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

std::vector<std::string> Names(const std::vector<CLI::App*>& verbs) {
  std::vector<std::string> names;
  for (const CLI::App* verb : verbs) names.push_back(verb->get_name());
  return names;
}

CLI::App* FindVerb(CLI::App& program, std::string_view word) {
  for (CLI::App* verb : Verbs(program))
    if (verb->get_name() == word) return verb;
  return nullptr;
}

UsageError UnknownVerb(CLI::App& program, std::string_view word) {
  std::vector<std::string> known = Names(Verbs(program));
  known.emplace_back(kHelpVerb);
  return UsageError("unknown verb " + Quoted(word) + DidYouMean(NearestWord(word, known)));
}

// The program's own words, before a verb or in its place.
UsageError ProgramMistake(CLI::App& program) {
  const std::vector<std::string> left = program.remaining(false);
  if (left.empty()) return UsageError("a verb is needed: " + Joined(Names(Verbs(program)), " or "));
  const std::string& first = left.front();
  if (!IsOptionWord(first)) return UnknownVerb(program, first);
  const std::string word = first.substr(0, first.find('='));
  const std::string known[] = {"--help", "--version"};
  std::optional<std::string> nearest = NearestWord(word, known);
  if (word == "-V" || word == "-v") nearest = "--version";
  return UsageError("unknown option " + Quoted(word) + DidYouMean(nearest));
}

// A verb's words that the parser refused, said from what the parser holds once it stopped: the
// words it could not place, the options it read and the values they were given.
class VerbMistake {
 public:
  VerbMistake(const CLI::App& verb, std::span<const std::string_view> words)
      : verb_(verb), words_(words), help_(HelpCommandOf(verb.get_name())) {}

  // Nothing when the error is none this program knows how to say.
  std::optional<UsageError> Explain(const CLI::ParseError& error) const {
    const std::vector<std::string> left = verb_.remaining(false);
    if (!left.empty()) return Unplaced(left.front());
    const std::string what = error.what();
    const CLI::Option* option = NamedIn(what);
    if (dynamic_cast<const CLI::ExcludesError*>(&error)) return Excluded();
    if (dynamic_cast<const CLI::RequiredError*>(&error)) return Shortfall();
    if (!option) return std::nullopt;
    if (dynamic_cast<const CLI::ValidationError*>(&error)) {
      const std::string tail = what.substr(std::min(what.size(), ParserName(*option).size() + 2));
      if (tail.starts_with("takes ")) return Fail(ParserName(*option) + " " + tail);
      return Refused(*option);
    }
    if (dynamic_cast<const CLI::ConversionError*>(&error)) return Refused(*option);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
      if (IsOperand(*option)) return Shortfall();
      const std::string spelling = Spelling(*option);
      if (!TakesValue(*option)) return Fail(Quoted(spelling) + " takes no value, not " + Quoted(WordOf(spelling)));
      if (option->count() > 1 && option->get_multi_option_policy() == CLI::MultiOptionPolicy::Throw)
        return Fail(Quoted(spelling) + " is given twice; " + verb_.get_name() + " takes one " +
                    option->get_option_text());
      return Fail(Quoted(spelling) + " needs a value, " + option->get_option_text());
    }
    return std::nullopt;
  }

 private:
  UsageError Fail(const std::string& sentence) const { return UsageError(sentence, help_); }

  // A word the parser could place nowhere: an unknown option, or an operand too many.
  UsageError Unplaced(const std::string& word) const {
    if (word.starts_with("--")) {
      const std::string shown = word.substr(0, word.find('='));
      return Fail("unknown option " + Quoted(shown) + " for " + verb_.get_name() +
                  DidYouMean(NearestWord(shown, OptionNames(verb_))));
    }
    if (IsOptionWord(word)) return UnknownShort(word[1]);
    const OperandCount operands = Operands();
    return Fail(verb_.get_name() + " takes " + (operands.most == 1 ? "one " : "") + operands.names + "; " +
                Quoted(word) + " is one too many");
  }

  UsageError UnknownShort(char letter) const {
    // A letter may be a long option's first: "-j" for --json.
    std::optional<std::string> nearest;
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    for (const std::string& name : OptionNames(verb_))
      if (name.starts_with("--") && name != "--help" && name != "--version" && lower(name[2]) == lower(letter))
        nearest = nearest ? std::optional<std::string>() : name;
    // The parser takes a bundle apart: "-fx" is named as typed.
    std::string bundle;
    for (const std::string_view word : words_)
      if (IsOptionWord(word) && !word.starts_with("--") && word.size() > 2 &&
          word.find(letter, 1) != std::string_view::npos)
        bundle = " in " + Quoted(word);
    return Fail("unknown option " + Quoted(std::string{'-', letter}) + bundle + " for " + verb_.get_name() +
                DidYouMean(nearest));
  }

  // The option the parser's error names.
  const CLI::Option* NamedIn(const std::string& what) const {
    for (const CLI::Option* option : verb_.get_options()) {
      const std::string name = ParserName(*option);
      if (name.empty()) continue;
      for (const std::string& start : {name + ":", name + " ", "Could not convert: " + name + " "})
        if (what.starts_with(start)) return option;
      // A flag given a value is named as typed, without its dashes.
      for (const std::string& longName : option->get_lnames())
        if (!TakesValue(*option) && what.starts_with(longName + " ")) return option;
    }
    return nullptr;
  }

  // A value the option does not take, when its check says no more than that.
  UsageError Refused(const CLI::Option& option) const {
    const std::vector<std::string>& values = option.results();
    return Fail(ParserName(option) + " takes " + option.get_option_text() +
                (values.empty() ? "" : ", not " + Quoted(values.back())));
  }

  // Two options given together that exclude each other.
  UsageError Excluded() const {
    for (const CLI::Option* option : verb_.get_options())
      for (const CLI::Option* other : option->get_excludes())
        if (option->count() > 0 && other->count() > 0)
          return Fail(ParserName(*option) + " cannot go with " + ParserName(*other));
    return Fail("options that cannot go together are given");
  }

  // Options or operands that are needed and not given.
  UsageError Shortfall() const {
    std::vector<std::string> missing;
    for (const CLI::Option* option : verb_.get_options())
      if (!IsOperand(*option) && option->get_required() && option->count() == 0)
        missing.push_back(OptionWithValue(*option));
    if (!missing.empty()) return Fail(verb_.get_name() + " needs " + Joined(missing));
    const OperandCount operands = Operands();
    return Fail(verb_.get_name() + " needs " + operands.names +
                (operands.given == 0
                     ? ""
                     : ", not " + std::to_string(operands.given) + " file" + (operands.given == 1 ? "" : "s")));
  }

  struct OperandCount {
    std::size_t given = 0;
    std::size_t most = 0;
    std::string names;
  };

  OperandCount Operands() const {
    OperandCount count;
    std::vector<std::string> names;
    for (const CLI::Option* option : verb_.get_options()) {
      if (!IsOperand(*option)) continue;
      count.given += option->count();
      count.most += static_cast<std::size_t>(std::max(option->get_items_expected_max(), 0));
      names.push_back(OperandText(*option));
    }
    count.names = Joined(names);
    return count;
  }

  // The option as the user last spelled it: "-o" or "--output".
  std::string Spelling(const CLI::Option& option) const {
    for (auto word = words_.rbegin(); word != words_.rend(); ++word) {
      if (word->starts_with("--")) {
        const std::string name(word->substr(2, word->find('=') - 2));
        if (option.check_lname(name)) return "--" + name;
      } else if (IsOptionWord(*word)) {
        for (const char letter : word->substr(1))
          if (option.check_sname(std::string(1, letter))) return std::string{'-', letter};
      }
    }
    return ParserName(option);
  }

  // The word that gave `spelling` a value: "--force=yes".
  std::string WordOf(const std::string& spelling) const {
    for (const std::string_view word : words_)
      if (word.starts_with(spelling + "=")) return std::string(word);
    return spelling;
  }

  const CLI::App& verb_;
  std::span<const std::string_view> words_;
  std::string help_;
};

Invocation HelpOf(CLI::App& program, const CLI::App& helpVerb) {
  const std::vector<std::string> asked = helpVerb.remaining(false);
  // "help --help" and "help help" ask for the same help as "help" alone.
  if (asked.empty() || (asked.size() == 1 && (IsHelpWord(asked.front()) || asked.front() == kHelpVerb)))
    return {Invocation::Action::Help, nullptr};
  CLI::App* verb = FindVerb(program, asked.front());
  if (!verb) throw UnknownVerb(program, asked.front());
  if (asked.size() > 1) throw UsageError("help takes one verb, not " + Quoted(asked[1]));
  return {Invocation::Action::Help, verb};
}

}  // namespace

std::vector<CLI::App*> Verbs(CLI::App& program) {
  return program.get_subcommands([](const CLI::App* verb) { return verb->get_name() != kHelpVerb; });
}

std::string HelpText(const CLI::App& app) {
  const CLI::App* parent = app.get_parent();
  const std::string path = parent ? parent->get_name() + " " + app.get_name() : app.get_name();
  return app.get_formatter()->make_help(&app, path, CLI::AppFormatMode::Normal);
}

std::vector<std::string> OptionNames(const CLI::App& verb) {
  std::vector<std::string> names;
  for (const CLI::Option* option : verb.get_options()) {
    if (IsOperand(*option)) continue;
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  }
  return names;
}

void DefineProgramWords(CLI::App& program) {
  for (CLI::App* verb : Verbs(program)) {
    // "extract --version" answers as "--version" does; the help leaves it out.
    verb->add_flag_callback("--version", [] { throw CLI::CallForVersion(); })->group("");
  }
  CLI::App* help = program.add_subcommand(kHelpVerb, "Print the help of a verb")->group("");
  help->set_help_flag();
  help->allow_extras();  // the words after it are read by HelpOf
}

Invocation ReadCommandLine(CLI::App& program, std::span<const std::string_view> words) {
  // The parser takes the words last first.
  std::vector<std::string> reversed(words.rbegin(), words.rend());
  try {
    program.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    const std::vector<CLI::App*> parsed = program.get_subcommands();
    return {Invocation::Action::Help, parsed.empty() ? nullptr : parsed.front()};
  } catch (const CLI::CallForVersion&) {
    return {Invocation::Action::Version, nullptr};
  } catch (const CLI::ParseError& error) {
    const std::vector<CLI::App*> parsed = program.get_subcommands();
    if (!program.remaining(false).empty() || parsed.empty()) throw ProgramMistake(program);
    if (parsed.front()->get_name() == kHelpVerb) return HelpOf(program, *parsed.front());
    if (std::optional<UsageError> said = VerbMistake(*parsed.front(), words).Explain(error)) throw *said;
    throw;  // a fault of this program: a check whose refusal it does not know how to say
  }
  CLI::App* verb = program.get_subcommands().front();
  if (verb->get_name() == kHelpVerb) return HelpOf(program, *verb);
  return {Invocation::Action::Run, verb};
}

CLI::Validator Takes(std::string what, std::function<bool(const std::string&)> accepts) {
  return CLI::Validator(
      [what, accepts](std::string& value) -> std::string {
        return accepts(value) ? std::string() : "takes " + what + ", not " + Quoted(value);
      },
      what);
}

CLI::Validator TakesOneOf(std::vector<std::string> words) {
  return Takes(Joined(words, " or "), [words](const std::string& value) {
    return std::find(words.begin(), words.end(), value) != words.end();
  });
}

}  // namespace orvandel::cli
