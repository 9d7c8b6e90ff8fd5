#include "Operation.h"

#include <filesystem>

#include "Console.h"
#include "Interruption.h"
#include "TerminalProgress.h"

namespace orvandel::cli {
namespace {

bool SomethingAt(const std::string& path) {
  // Read as UTF-8 on every system (a plain string would be taken in Windows' ANSI code page).
  const std::filesystem::path name(
      std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
  std::error_code error;
  return std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::not_found;
}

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
  // The guard ends last, once the outcome is reported.
  InterruptGuard interrupts;
  // Cleared before anything is printed, so that no text shares its line.
  TerminalProgress terminal(!arguments.Has(kQuietOption.longName));
  OperationOptions options;
  options.replaceExisting = arguments.Has(kForceOption.longName);
  options.cancelled = [&] { return interrupts.Requested(); };
  terminal.Attach(options);
  ResultText result;
  try {
    operation(output, result, options);
  } catch (const Cancelled&) {
    terminal.Clear();
    err << "Interrupted: nothing was written, an existing output is as it was\n";
    return kExitFailure;
  } catch (const OutputExists& error) {
    terminal.Clear();
    err << FileExistsText(error.path()) << '\n';
    return kExitFailure;
  } catch (const std::exception& error) {
    terminal.Clear();
    err << error.what() << '\n';
    return kExitFailure;
  }
  terminal.Clear();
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
