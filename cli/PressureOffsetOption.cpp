/*
 * Checks --pressure-offset in two stages: while parsing, the text must be a complete decimal
 * number; the range is tested in Offset(), which is given the verb and so can name its help in the
 * error. An option left out passes through as an empty optional.
 */
#include "PressureOffsetOption.h"

#include <charconv>

#include "CommandLine.h"
#include "UsageError.h"

namespace orvandel::cli {
namespace {

constexpr float kLowestPressureOffset = -100.0f;
constexpr float kHighestPressureOffset = 600.0f;

// "11.8", "-3": what the parser turns into a number, whatever the locale.
bool IsDecimalNumber(const std::string& text) {
  float value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc{} && stop == text.data() + text.size();
}

}  // namespace

void PressureOffsetOption::Define(CLI::App& verb, const std::string& help) {
  verb.add_option("--pressure-offset", offset_, help)
      ->check(Takes("a number of hPa with a decimal point, such as 11.8", IsDecimalNumber))
      ->option_text("HPA");
}

std::optional<float> PressureOffsetOption::Offset(const std::string& verb) const {
  // The range test is negated rather than split in two: "nan" parses as a number but fails both
  // comparisons, so this form refuses it.
  if (offset_ && !(*offset_ >= kLowestPressureOffset && *offset_ <= kHighestPressureOffset))
    throw UsageError("--pressure-offset takes " + std::to_string(static_cast<int>(kLowestPressureOffset)) + " to " +
                         std::to_string(static_cast<int>(kHighestPressureOffset)) + " hPa",
                     HelpCommandOf(verb));
  return offset_;
}

}  // namespace orvandel::cli
