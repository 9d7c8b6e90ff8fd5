// orvandel-cli: the file operations of Orvandel for scripts.
#ifdef _WIN32
#include <windows.h>
#endif

#include <csignal>
#include <iostream>
#include <memory>
#include <vector>

#include "Arguments.h"
#include "Command.h"
#include "Console.h"
#include "Operation.h"

namespace {

using namespace orvandel::cli;

void PrintHelp(std::span<const std::unique_ptr<Command>> commands) {
  std::cout << "Usage:\n";
  for (const auto& command : commands) std::cout << "  orvandel-cli " << command->Synopsis() << '\n';
  std::cout << "  orvandel-cli --help | --version\n\n"
               "extract  copies the records of one calendar year (local standard time) into OUTPUT.\n"
               "concat   merges two history files of one kind in time order; where both hold the\n"
               "         same minute, SOURCE1's record is kept.\n\n"
               "An existing OUTPUT is only replaced with --force, and only once the new file is\n"
               "complete. Progress is shown on a terminal unless --quiet is given.\n"
               "Exit status: 0 success, 1 refused or failed, 2 usage error.\n";
}

int Dispatch(std::span<const std::string_view> words) {
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<ExtractCommand>());
  commands.push_back(std::make_unique<ConcatCommand>());
  if (words.empty()) throw UsageError("no command given");
  if (words[0] == "--help" || words[0] == "-h") {
    PrintHelp(commands);
    return kExitSuccess;
  }
  if (words[0] == "--version") {
    std::cout << "orvandel-cli " ORVANDEL_VERSION "\n";
    return kExitSuccess;
  }
  for (const auto& command : commands) {
    if (command->Name() == words[0]) return command->Run(words.subspan(1), std::cout, std::cerr);
  }
  throw UsageError("unknown command '" + std::string(words[0]) + "'");
}

int Main(std::span<const std::string_view> words) {
  SetUpConsoleOutput();
  try {
    return Dispatch(words);
  } catch (const UsageError& error) {
    std::cerr << "orvandel-cli: " << error.what() << " (try 'orvandel-cli --help')\n";
    return kExitUsage;
  }
}

}  // namespace

#ifdef _WIN32
namespace {

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr,
                      nullptr);
  return utf8;
}

// Ctrl-C or Ctrl-Break outside a run, or held back during one: the status Windows gives a
// console program that Ctrl-C ends.
[[noreturn]] void EndAsInterrupted(int) { ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT)); }

}  // namespace

// The arguments as UTF-16, whatever the code page, turned into the UTF-8 the program works in.
int wmain(int argc, wchar_t** argv) {
  std::signal(SIGINT, EndAsInterrupted);
  std::signal(SIGBREAK, EndAsInterrupted);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(Utf8(argv[i]));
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
