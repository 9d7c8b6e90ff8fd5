#pragma once
// Runs another program of the build, as a user would from a shell, and collects what it says.

#include <string>
#include <vector>

namespace orvandel::testing {

struct ProgramRun {
  int status;  // the exit status; -1 if the program did not end by itself
  std::string out;
  std::string err;
};

// Runs arguments[0] with the rest as its arguments (UTF-8), nothing on standard input, and TZ
// set to tz.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& tz);

}  // namespace orvandel::testing
