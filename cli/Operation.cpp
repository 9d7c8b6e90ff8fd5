#include "Operation.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "Console.h"
#include "Interruption.h"

namespace orvandel::cli {
namespace {

bool SomethingAt(const std::string& path) {
  // Read as UTF-8 on every system (a plain string would be taken in Windows' ANSI code page).
  const std::filesystem::path name(std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
  std::error_code error;
  return std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::not_found;
}

// A percentage on the terminal, rewritten in place when it changes, at most ten times a second:
// a run of less than a tenth of a second shows nothing, and a longer one spends next to nothing
// on drawing (a hundred redraws through a terminal cost a fast run a few percent).
class TerminalProgress {
 public:
  ~TerminalProgress() {
    if (shown_ >= 0) std::fputs("\r     \r", stderr);
  }

  void operator()(std::int64_t done, std::int64_t total) {
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    if (percent == shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - shownAt_ < kInterval) return;
    shown_ = percent;
    shownAt_ = now;
    std::fprintf(stderr, "\r%3d%%", percent);
  }

 private:
  static constexpr std::chrono::milliseconds kInterval{100};

  int shown_ = -1;
  std::chrono::steady_clock::time_point shownAt_ = std::chrono::steady_clock::now();
};

std::string FileExistsText(const std::string& path) {
  return "File exists: " + path + " (use --force to overwrite it)";
}

}  // namespace

int RunOperation(const Arguments& arguments, const Operation& operation, std::ostream& out,
                 std::ostream& err) {
  const std::string output = arguments.RequiredValue(kOutputOption.longName);
  if (!arguments.Has(kForceOption.longName) && SomethingAt(output)) {
    err << FileExistsText(output) << '\n';
    return kExitFailure;
  }
  // The guard ends last, once the terminal line is cleared and the outcome reported.
  InterruptGuard interrupts;
  TerminalProgress terminal;
  const bool showProgress = !arguments.Has(kQuietOption.longName) && ErrorOutputIsTerminal();
  OperationOptions options;
  options.replaceExisting = arguments.Has(kForceOption.longName);
  options.cancelled = [&] { return interrupts.Requested(); };
  if (showProgress) options.progress = [&](std::int64_t done, std::int64_t total) { terminal(done, total); };
  ResultText result;
  try {
    operation(output, result, options);
  } catch (const Cancelled&) {
    err << "Interrupted: nothing was written, an existing output is as it was\n";
    return kExitFailure;
  } catch (const OutputExists& error) {
    err << FileExistsText(error.path()) << '\n';
    return kExitFailure;
  } catch (const std::exception& error) {
    err << error.what() << '\n';
    return kExitFailure;
  }
  if (!result.empty()) {
    err << result << '\n';
    return kExitFailure;
  }
  // Flushed before the guard ends: a signal held back during the run may end the program then,
  // and the new file is in place, so the run must have said so.
  out << messages::SuccessText(output) << std::endl;
  return kExitSuccess;
}

}  // namespace orvandel::cli
