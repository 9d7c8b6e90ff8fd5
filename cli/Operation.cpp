#include "Operation.h"

#include "Console.h"
#include "Interruption.h"
#include "TerminalProgress.h"
#include "TextOutput.h"

namespace orvandel::cli {

std::string RefusalText(std::ostream& stream, const Refusal& refusal) {
  return Shown(stream, refusal.path) + ": " + Shown(stream, refusal.reason);
}

namespace {

// What a failure part-way says on standard error.
std::string FailureText(std::ostream& err, const std::exception& error) {
  if (dynamic_cast<const Cancelled*>(&error))
    return "Interrupted: nothing was written, an existing output is as it was";
  if (const auto* exists = dynamic_cast<const OutputExists*>(&error)) return FileExistsText(err, exists->path());
  return Shown(err, error.what());
}

// A further file that failed once the output was in place: named as what it is.
std::string AlsoFailedText(std::ostream& err, const std::exception& error) {
  if (const auto* exists = dynamic_cast<const OutputExists*>(&error)) return FileExistsText(err, exists->path());
  return Shown(err, error.what());
}

}  // namespace

std::string FileExistsText(std::ostream& stream, const std::string& path) {
  return "File exists: " + Shown(stream, path) + " (use --force to overwrite it)";
}

int RunGuarded(const WriteFlags& flags, const GuardedBody& body, std::ostream& err, JsonReport* report) {
  // The guard ends last, once the outcome is reported.
  InterruptGuard interrupts;
  // Cleared before anything is printed, so that no text shares its line.
  TerminalProgress terminal(!flags.quiet);
  OperationOptions options;
  options.replaceExisting = flags.force;
  options.dryRun = flags.dryRun;
  options.cancelled = [&] { return interrupts.Requested(); };
  terminal.Attach(options);
  try {
    return body(options, [&] { terminal.Clear(); });
  } catch (const std::exception& error) {
    terminal.Clear();
    const std::string message = FailureText(err, error);
    err << message << '\n';
    if (report) report->Fail(error, message);
  }
  return kExitFailure;
}

int RunOperation(const OutputRequest& request, const Operation& operation, std::ostream& out,
                 std::ostream& err, const RefusalExplainer& explain, const CountsPrinter& printCounts) {
  // An existing output without --force is refused by the operation (OutputExists), after any
  // refusal that says more: an output that is its own source, a source that cannot be read.
  const std::string& output = request.output;
  return RunGuarded(
      request.flags,
      [&](OperationOptions& options, const std::function<void()>& clearProgress) {
        OperationCounts counts;
        options.counts = &counts;
        Refusal refusal;
        options.refusal = &refusal;
        ResultText result;
        operation(output, result, options);
        clearProgress();
        if (!result.empty()) {
          err << result << '\n';
          std::string detail;
          if (refusal.refused()) {
            detail = RefusalText(err, refusal);
          } else if (explain) {
            detail = explain(result);
          }
          if (!detail.empty()) err << detail << '\n';
          if (request.report) request.report->Refuse(result, detail, refusal.kind);
          return kExitFailure;
        }
        std::optional<std::string> alsoFailed;
        if (request.alsoWrite) {
          try {
            request.alsoWrite(options);
          } catch (const std::exception& error) {
            alsoFailed = AlsoFailedText(err, error);
            err << *alsoFailed << '\n';
            if (request.report) {
              request.report->AddSourceCounts(counts);
              request.report->AddOutput(output, counts);
              request.report->Fail(error, *alsoFailed);
            }
          }
        }
        if (request.report) {
          if (alsoFailed) return kExitFailure;
          request.report->AddSourceCounts(counts);
          request.report->AddOutput(output, counts);
          request.report->Succeed();
          return kExitSuccess;
        }
        const int status = alsoFailed ? kExitFailure : kExitSuccess;
        if (request.flags.dryRun) {
          out << "Dry run: nothing was written. " << Shown(out, output) << " would hold:\n";
          if (printCounts) printCounts(out, counts);
          return status;
        }
        // Flushed before the guard ends: a signal held back during the run may end the program
        // then, and the new file is in place, so the run must have said so.
        out << messages::SuccessText(Shown(out, output)) << std::endl;
        if (!request.flags.quiet && printCounts) printCounts(out, counts);
        out.flush();
        return status;
      },
      err, request.report);
}

}  // namespace orvandel::cli
