#include <charconv>

#include "Command.h"
#include "Operation.h"

namespace orvandel::cli {
namespace {

std::int32_t ParseYear(const std::string& text) {
  std::int32_t year = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data() + (text.starts_with('+') ? 1 : 0), end, year);
  if (text.empty() || error != std::errc{} || stop != end) {
    throw UsageError("the year must be a whole number, not '" + text + "'");
  }
  return year;
}

}  // namespace

int ExtractCommand::Run(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) const {
  static constexpr OptionDefinition kOptions[] = {
      kForceOption, kQuietOption, kOutputOption, {'y', "year", true}};
  const Arguments arguments(words, kOptions);
  const std::int32_t year = ParseYear(arguments.RequiredValue("year"));
  const std::string source = arguments.Operands(1, "one SOURCE")[0];
  return RunOperation(
      arguments,
      [&](const std::string& output, ResultText& result, const OperationOptions& options) {
        ExtractHistoryYear(source, output, year, result, options);
      },
      out, err);
}

}  // namespace orvandel::cli
