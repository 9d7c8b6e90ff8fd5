#pragma once
// Runs another program of the build, as a user would from a shell, and collects what it says.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace orvandel::testing {

struct ProgramRun {
  int status;  // the exit status; -1 when a signal ended it
  std::string out;
  std::string err;
  int signal = 0;  // the signal that ended it, or 0
};

// Runs arguments[0] with the rest as its arguments (UTF-8), nothing on standard input, and TZ
// set to tz. interruptAfter: sends SIGINT after that long (POSIX systems only).
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& tz,
                      std::optional<std::chrono::nanoseconds> interruptAfter = std::nullopt);

}  // namespace orvandel::testing
