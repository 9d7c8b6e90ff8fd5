#pragma once
// What both verbs do around their file operation: guard an existing output, show progress,
// and turn the outcome into a message and an exit status.

#include <functional>
#include <ostream>
#include <string>

#include "Arguments.h"
#include "FileIO.h"

namespace orvandel::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The options both verbs take.
inline constexpr OptionDefinition kOutputOption{'o', "output", true};
inline constexpr OptionDefinition kForceOption{'f', "force", false};
inline constexpr OptionDefinition kQuietOption{'q', "quiet", false};

using Operation =
    std::function<void(const std::string& output, ResultText& result, const OperationOptions& options)>;

int RunOperation(const Arguments& arguments, const Operation& operation, std::ostream& out,
                 std::ostream& err);

}  // namespace orvandel::cli
