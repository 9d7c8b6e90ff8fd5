#pragma once
// --pressure-offset HPA, as the verbs that read the readings take it: the station's relative
// pressure offset, a number with a decimal point ("11,8" is refused), within what a station at sea
// level or on a high mountain is set to (beyond it a typo, or "inf").

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace orvandel::cli {

class PressureOffsetOption {
 public:
  void Define(CLI::App& verb, const std::string& help);
  // The offset given, checked: a usage error names the verb's help.
  std::optional<float> Offset(const std::string& verb) const;

 private:
  std::optional<float> offset_;
};

}  // namespace orvandel::cli
