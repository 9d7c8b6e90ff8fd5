// orvandel-cli: the file operations of Orvandel for scripts.
//
// Parsed with CLI11: it knows subcommands, gives each its own --help, bundles short flags (-fq) and
// takes a variable number of operands, which cxxopts would have left to us.
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <memory>
#include <vector>

#include "Command.h"
#include "Operation.h"

namespace {

using namespace orvandel::cli;

constexpr const char* kDescription =
    "The history files of a weather station: merge them, take a year or every year out of one, or "
    "look into them. An existing output is only replaced with --force, and only once the new file is "
    "complete. Progress is shown on a terminal unless --quiet is given. Record times are read in the "
    "computer's standard time (no daylight saving) unless --utc-offset names another offset.\n"
    "Exit status: 0 success, 1 refused or failed, 2 usage error (info: 0 sound, 1 problems found, "
    "3 a file could not be read).";

std::string UsageHint(const CLI::App& app) {
  for (const CLI::App* verb : app.get_subcommands()) return "orvandel-cli " + verb->get_name() + " --help";
  return "orvandel-cli --help";
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit, a write should fail (EFBIG) and be reported like a full disk, not
  // end the program and leave its temporary file behind.
  std::signal(SIGXFSZ, SIG_IGN);
  CLI::App app(kDescription, "orvandel-cli");
  app.set_version_flag("--version", "orvandel-cli " ORVANDEL_VERSION);
  app.require_subcommand(1);
  app.footer(
      "Usage:\n"
      "  orvandel-cli info [--json] [--utc-offset OFFSET] FILE...\n"
      "  orvandel-cli extract [-f] [-q] [--dry-run] [--utc-offset OFFSET] -y YEAR -o OUTPUT SOURCE\n"
      "  orvandel-cli split [-f] [-q] [--dry-run] [--utc-offset OFFSET] [-o DIR] SOURCE\n"
      "  orvandel-cli concat [-f] [-q] [--dry-run] -o OUTPUT SOURCE1 SOURCE2 [SOURCE3...]\n"
      "  orvandel-cli VERB --help");
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<InfoCommand>());
  commands.push_back(std::make_unique<ExtractCommand>());
  commands.push_back(std::make_unique<SplitCommand>());
  commands.push_back(std::make_unique<ConcatCommand>());
  std::vector<CLI::App*> verbs;
  for (const auto& command : commands) verbs.push_back(command->Define(app));
  try {
    app.parse(argc, argv);
    for (std::size_t i = 0; i < commands.size(); ++i) {
      if (verbs[i]->parsed()) return commands[i]->Run(std::cout, std::cerr);
    }
  } catch (const CLI::Success& done) {
    return app.exit(done);  // --help or --version: printed, status 0
  } catch (const CLI::Error& error) {
    std::cerr << "orvandel-cli: " << error.what() << " (try '" << UsageHint(app) << "')\n";
    return kExitUsage;
  }
  return kExitUsage;
}
