#include "Operation.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "Interruption.h"
#include "TextOutput.h"

namespace orvandel::cli {
namespace {

bool SomethingAt(const std::string& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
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

}  // namespace

std::string FileExistsText(std::ostream& stream, const std::string& path) {
  return "File exists: " + Shown(stream, path) + " (use --force to overwrite it)";
}

int RunGuarded(const WriteFlags& flags, const std::function<int(OperationOptions& options)>& body,
               std::ostream& err) {
  // The guard ends last, once the terminal line is cleared and the outcome reported.
  InterruptGuard interrupts;
  TerminalProgress terminal;
  const bool showProgress = !flags.quiet && ::isatty(STDERR_FILENO);
  OperationOptions options;
  options.replaceExisting = flags.force;
  options.dryRun = flags.dryRun;
  options.cancelled = [&] { return interrupts.Requested(); };
  if (showProgress) options.progress = [&](std::int64_t done, std::int64_t total) { terminal(done, total); };
  try {
    return body(options);
  } catch (const Cancelled&) {
    err << "Interrupted: nothing was written, an existing output is as it was\n";
  } catch (const OutputExists& error) {
    err << FileExistsText(err, error.path()) << '\n';
  } catch (const std::exception& error) {
    err << EscapeControls(error.what()) << '\n';
  }
  return kExitFailure;
}

int RunOperation(const OutputRequest& request, const Operation& operation, std::ostream& out,
                 std::ostream& err, const RefusalExplainer& explain, const CountsPrinter& printCounts) {
  const std::string& output = request.output;
  if (!request.flags.force && SomethingAt(output)) {
    err << FileExistsText(err, output) << '\n';
    return kExitFailure;
  }
  return RunGuarded(
      request.flags,
      [&](OperationOptions& options) {
        OperationCounts counts;
        options.counts = &counts;
        ResultText result;
        operation(output, result, options);
        if (!result.empty()) {
          err << result << '\n';
          if (explain) err << explain(result) << '\n';
          return kExitFailure;
        }
        if (request.flags.dryRun) {
          out << "Dry run: nothing was written. " << Shown(out, output) << " would hold:\n";
          if (printCounts) printCounts(out, counts);
          return kExitSuccess;
        }
        // Flushed before the guard ends: a signal held back during the run may end the program
        // then, and the new file is in place, so the run must have said so.
        out << messages::SuccessText(Shown(out, output)) << std::endl;
        if (!request.flags.quiet && printCounts) printCounts(out, counts);
        out.flush();
        return kExitSuccess;
      },
      err);
}

}  // namespace orvandel::cli
