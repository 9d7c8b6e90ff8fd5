/*
 * Sorts the words of a command line into options and operands in one pass, then answers lookups
 * from the two lists it kept. Each option is matched against the caller's definitions and stored
 * under its long name, so lookups take that name whichever form was typed. Malformed options throw
 * UsageError during construction, but a missing required value or a wrong operand count only when
 * asked for.
 */
#include "Arguments.h"

#include <algorithm>

namespace orvandel::cli {
namespace {

const OptionDefinition& FindDefinition(std::span<const OptionDefinition> definitions, std::string_view word) {
  const bool isLong = word.starts_with("--");
  // Without an '=', npos - 2 is still large enough for substr to run to the end: "--year=2024" and
  // "--year" both give "year", and "-y2024" gives "y".
  const std::string_view name = isLong ? word.substr(2, word.find('=') - 2) : word.substr(1, 1);
  const auto match =
      std::find_if(definitions.begin(), definitions.end(), [&](const OptionDefinition& definition) {
        return isLong ? definition.longName == name : std::string_view(&definition.shortName, 1) == name;
      });
  if (match == definitions.end()) throw UsageError("unknown option '" + std::string(word) + "'");
  return *match;
}

}  // namespace

Arguments::Arguments(std::span<const std::string_view> words, std::span<const OptionDefinition> definitions) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    // A lone "-" is too short to be an option and counts as an operand.
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      operands_.emplace_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionDefinition& definition = FindDefinition(definitions, word);
    const bool isLong = word.starts_with("--");
    // An attached value: "--year=2024" or "-y2024".
    const std::size_t attachedAt = isLong ? word.find('=') : (word.size() > 2 ? 2 : std::string_view::npos);
    std::string value;
    if (attachedAt != std::string_view::npos) {
      // Short flags cannot be bundled: "-qf" is read as q with the value "f".
      if (!definition.takesValue) throw UsageError("option '" + std::string(word) + "' takes no value");
      value = word.substr(isLong ? attachedAt + 1 : attachedAt);
    } else if (definition.takesValue) {
      if (i + 1 >= words.size()) throw UsageError("option '" + std::string(word) + "' needs a value");
      // The next word is taken whatever it looks like, even "--"; advancing i keeps it from being
      // parsed again.
      value = words[++i];
    }
    options_.emplace_back(definition.longName, std::move(value));
  }
}

bool Arguments::Has(std::string_view longName) const {
  return std::any_of(options_.begin(), options_.end(),
                     [&](const auto& option) { return option.first == longName; });
}

std::optional<std::string> Arguments::Value(std::string_view longName) const {
  // The last one given wins, as with most command-line tools.
  for (auto option = options_.rbegin(); option != options_.rend(); ++option) {
    // An option that takes no value yields an empty string here, not nullopt.
    if (option->first == longName) return option->second;
  }
  return std::nullopt;
}

std::string Arguments::RequiredValue(std::string_view longName) const {
  std::optional<std::string> value = Value(longName);
  if (!value) throw UsageError("missing --" + std::string(longName));
  return *value;
}

const std::vector<std::string>& Arguments::Operands(std::size_t count, std::string_view names) const {
  if (operands_.size() != count) {
    throw UsageError("expected " + std::string(names) + ", got " + std::to_string(operands_.size()) +
                     " file" + (operands_.size() == 1 ? "" : "s"));
  }
  // The reference is valid only while this object lives.
  return operands_;
}

}  // namespace orvandel::cli
