#include "Program.h"

#include "CommandLine.h"
#include "HelpFormatter.h"
#include "Operation.h"

namespace orvandel::cli {
namespace {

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

}  // namespace

// Parsed with CLI11: it knows subcommands, gives each its own --help, bundles short flags (-fq) and
// takes a variable number of operands.
Program::Program(const std::string& version, std::size_t helpWidth) : app_(kDescription, "orvandel-cli") {
  // Options start with "-" on every system: "/data/h.dat" is a file on Windows too.
  app_.allow_windows_style_options(false);
  // In this program's words; the verbs take the help flag over as they are added.
  app_.set_help_flag("-h,--help", "Print this help and exit");
  app_.set_version_flag("--version", "orvandel-cli " + version, "Print the version and exit");
  app_.require_subcommand(1);
  // Set before the verbs are added, which take it over.
  app_.formatter(std::make_shared<HelpFormatter>(helpWidth));
  commands_.push_back(std::make_unique<InfoCommand>());
  commands_.push_back(std::make_unique<ExtractCommand>());
  commands_.push_back(std::make_unique<SplitCommand>());
  commands_.push_back(std::make_unique<ConcatCommand>());
  commands_.push_back(std::make_unique<ExportCommand>());
  commands_.push_back(std::make_unique<RepairCommand>());
  commands_.push_back(std::make_unique<SummaryCommand>());
  for (const auto& command : commands_) verbs_.push_back(command->Define(app_)->group("Verbs"));
  app_.footer(kFooter);  // after the verbs, which would take it over too
  DefineProgramWords(app_);
}

int Program::Run(const CLI::App& verb, std::ostream& out, std::ostream& err) {
  for (std::size_t i = 0; i < commands_.size(); ++i)
    if (verbs_[i] == &verb) return commands_[i]->Run(out, err);
  return kExitUsage;
}

}  // namespace orvandel::cli
