#pragma once
// A small parser for "verb [options] operands": short and long options, "--name=value",
// and "--" to end the options.

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvandel::cli {

// A mistake in how the command was called; exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionDefinition {
  char shortName;
  std::string_view longName;
  bool takesValue;
};

class Arguments {
 public:
  Arguments(std::span<const std::string_view> words, std::span<const OptionDefinition> definitions);

  bool Has(std::string_view longName) const;
  std::optional<std::string> Value(std::string_view longName) const;
  std::string RequiredValue(std::string_view longName) const;
  // The operands; a usage error unless there are exactly `count`.
  const std::vector<std::string>& Operands(std::size_t count, std::string_view names) const;

 private:
  std::vector<std::pair<std::string, std::string>> options_;  // long name, value
  std::vector<std::string> operands_;
};

}  // namespace orvandel::cli
