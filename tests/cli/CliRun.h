#pragma once
// Runs the orvandel-cli binary with a chosen TZ and collects its exit status and output.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/HistoryFixtures.h"
#include "support/Programs.h"

namespace orvandel::testing {

using CliRun = ProgramRun;

// Runs orvandel-cli with its output streams in files (fully buffered, as in a pipe), and sends it
// SIGINT after `interruptAfter` if given.
inline CliRun RunCli(const std::vector<std::string>& arguments, const std::string& tz = "CET-1",
                     std::optional<std::chrono::nanoseconds> interruptAfter = std::nullopt) {
  std::vector<std::string> words = {ORVANDEL_CLI_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return RunProgram(words, tz, interruptAfter);
}

}  // namespace orvandel::testing
