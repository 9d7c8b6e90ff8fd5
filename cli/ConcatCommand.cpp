#include "Command.h"
#include "Operation.h"

namespace orvandel::cli {

int ConcatCommand::Run(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) const {
  static constexpr OptionDefinition kOptions[] = {kForceOption, kQuietOption, kOutputOption};
  const Arguments arguments(words, kOptions);
  const std::vector<std::string>& sources = arguments.Operands(2, "SOURCE1 and SOURCE2");
  return RunOperation(
      arguments,
      [&](const std::string& output, ResultText& result, const OperationOptions& options) {
        ConcatenateHistoryFiles(sources[0], sources[1], output, result, options);
      },
      out, err);
}

}  // namespace orvandel::cli
