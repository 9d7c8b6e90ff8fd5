// orvandel-cli: the file operations of Orvandel for scripts.
#ifdef _WIN32
#include <windows.h>
#endif

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Console.h"
#include "ErrorPrefix.h"
#include "HelpFormatter.h"
#include "Operation.h"
#include "Program.h"
#include "TextOutput.h"
#include "UsageError.h"
#ifdef _WIN32
#include "core/WindowsText.h"
#endif

namespace {

using namespace orvandel::cli;

int Main(std::span<const std::string_view> words) {
  SetUpConsoleOutput();
  const PrefixedLines errors(std::cerr, kProgramPrefix);
  Program program(ORVANDEL_VERSION, TerminalLineWidth(STDOUT_FILENO).value_or(kHelpWidth));
  CLI::App& app = program.Parser();
  try {
    const Invocation invocation = ReadCommandLine(app, words);
    if (invocation.action == Invocation::Action::Version) {
      std::cout << "orvandel-cli " ORVANDEL_VERSION << std::endl;
      return kExitSuccess;
    }
    if (invocation.action == Invocation::Action::Help) {
      std::cout << HelpText(invocation.verb ? *invocation.verb : app) << std::flush;
      return kExitSuccess;
    }
    return program.Run(*invocation.verb, std::cout, std::cerr);
  } catch (const UsageError& error) {
    std::cerr << error.what() << " (try '" << error.HelpCommand() << "')" << std::endl;
    return kExitUsage;
  } catch (const CLI::Error&) {
    // An error of the parser that ReadCommandLine cannot say in this program's words is a fault
    // of this program; the parser's phrasing would not tell the user what to change.
    std::cerr << "the command line could not be read (try 'orvandel-cli --help')" << std::endl;
    return kExitUsage;
  }
  return kExitUsage;
}

}  // namespace

#ifdef _WIN32
namespace {

// Ctrl-C or Ctrl-Break outside a run, or held back during one: the status Windows gives a
// console program that Ctrl-C ends.
[[noreturn]] void EndAsInterrupted(int) { ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT)); }

}  // namespace

// The arguments as UTF-16, whatever the code page, turned into the UTF-8 the program works in.
int wmain(int argc, wchar_t** argv) {
  std::signal(SIGINT, EndAsInterrupted);
  std::signal(SIGBREAK, EndAsInterrupted);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(orvandel::Utf8FromWide(argv[i]));
  const std::vector<std::string_view> words(arguments.begin(), arguments.end());
  return Main(words);
}
#else
int main(int argc, char** argv) {
  // Past a file size limit, a write should fail (EFBIG) and be reported like a full disk, not
  // end the program and leave its temporary file behind.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  return Main(words);
}
#endif
