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

#include "Command.h"
#include "CommandLine.h"
#include "Console.h"
#include "ErrorPrefix.h"
#include "HelpFormatter.h"
#include "Operation.h"
#include "TextOutput.h"
#include "UsageError.h"
#ifdef _WIN32
#include "core/WindowsText.h"
#endif

// Parsed with CLI11: it knows subcommands, gives each its own --help, bundles short flags (-fq) and
// takes a variable number of operands, which cxxopts would have left to us.
namespace {

using namespace orvandel::cli;

constexpr const char* kDescription =
    "The history files of a weather station: merge them, take a year or every year out of one, "
    "repair them, export their readings, or look into them.";

constexpr const char* kFooter =
    "An existing output is refused unless --force is given, and is then replaced only once the new "
    "file is complete. Progress is shown on a terminal unless --quiet is given, and the counts of "
    "what was kept follow the success line. Record times are read in the computer's standard time "
    "(no daylight saving) unless --utc-offset names another offset.\n\n"
    "Exit status: 0 success, 1 refused or failed, 2 usage error; info: 0 every file sound, "
    "1 problems found, 3 a file could not be read, 4 the picture could not be written.";

int Main(std::span<const std::string_view> words) {
  SetUpConsoleOutput();
  const PrefixedLines errors(std::cerr, kProgramPrefix);
  CLI::App app(kDescription, "orvandel-cli");
  // Options start with "-" on every system: "/data/h.dat" is a file on Windows too.
  app.allow_windows_style_options(false);
  // In this program's words; the verbs take the help flag over as they are added.
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.set_version_flag("--version", "orvandel-cli " ORVANDEL_VERSION, "Print the version and exit");
  app.require_subcommand(1);
  // Set before the verbs are added, which take it over.
  app.formatter(std::make_shared<HelpFormatter>(TerminalLineWidth(STDOUT_FILENO).value_or(kHelpWidth)));
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<InfoCommand>());
  commands.push_back(std::make_unique<ExtractCommand>());
  commands.push_back(std::make_unique<SplitCommand>());
  commands.push_back(std::make_unique<ConcatCommand>());
  commands.push_back(std::make_unique<ExportCommand>());
  commands.push_back(std::make_unique<RepairCommand>());
  commands.push_back(std::make_unique<SummaryCommand>());
  std::vector<CLI::App*> verbs;
  for (const auto& command : commands) verbs.push_back(command->Define(app)->group("Verbs"));
  app.footer(kFooter);  // after the verbs, which would take it over too
  try {
    const Invocation invocation = ReadCommandLine(app, words);
    if (invocation.action == Invocation::Action::Version) {
      std::cout << "orvandel-cli " ORVANDEL_VERSION << std::endl;
      return kExitSuccess;
    }
    // CLI11 takes the words last first.
    std::vector<std::string> reversed(invocation.words.rbegin(), invocation.words.rend());
    app.parse(reversed);
    for (std::size_t i = 0; i < commands.size(); ++i) {
      if (verbs[i]->parsed()) return commands[i]->Run(std::cout, std::cerr);
    }
  } catch (const CLI::Success& done) {
    return app.exit(done);  // --help: printed, status 0
  } catch (const UsageError& error) {
    std::cerr << error.what() << " (try '" << error.HelpCommand() << "')" << std::endl;
    return kExitUsage;
  } catch (const CLI::Error&) {
    // ReadCommandLine found the words right; the parser disagreeing is a fault of this program,
    // and its own phrasing would not tell the user what to change.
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
