/*
 * Copies one calendar year of a history file into a new one, and defines the write flags that
 * export shares with this verb. Define binds the options, and Run checks them, applies the time
 * basis and lets RunOperation call ExtractHistoryYear. A flag set inside that callback tells Run
 * afterwards that the year held no records, which is a note and not a failure.
 */
#include <charconv>
#include <limits>

#include "Command.h"
#include "CountsText.h"
#include "core/format/HistoryFormat.h"
#include "Operation.h"
#include "TextOutput.h"
#include "UsageError.h"

namespace orvandel::cli {
namespace {

// Accepts a whole int32 and nothing around it: "2024" and "+2024" give 2024, while "2024x" and the
// empty string throw UsageError.
std::int32_t ParseYear(const std::string& text) {
  std::int32_t year = 0;
  const char* end = text.data() + text.size();
  // from_chars does not take a leading plus, so it is stepped over here. stop shows how far the
  // digits went, which both checks below need.
  const auto [stop, error] = std::from_chars(text.data() + (text.starts_with('+') ? 1 : 0), end, year);
  // Digits to the very end but too large a number, such as 99999999999, get a message with the
  // limits. "99999999999x" is out of range too, but stop falls short of the end, so it is told as
  // no whole number.
  if (!text.empty() && stop == end && error == std::errc::result_out_of_range) {
    throw UsageError("the year " + text + " is out of range: --year takes " +
                         std::to_string(std::numeric_limits<std::int32_t>::min()) + " to " +
                         std::to_string(std::numeric_limits<std::int32_t>::max()),
                     HelpCommandOf("extract"));
  }
  if (text.empty() || error != std::errc{} || stop != end)
    throw UsageError("--year takes a whole number, not '" + text + "'", HelpCommandOf("extract"));
  return year;
}

// An empty year is no failure, but its file is no history file anyone can read back: said even
// with --quiet, so that a script's log shows why the next step refuses it.
std::string NoRecordsNote(std::ostream& err, const std::string& source, std::int32_t year,
                          const std::string& output, bool dryRun) {
  return "Note: " + Shown(err, source) + " holds no record of " + std::to_string(year) + ", so " +
         Shown(err, output) + (dryRun ? " would hold" : " holds") +
         " no records; no history file smaller than " + std::to_string(kSmallestHistoryFile) +
         " bytes can be read back";
}

}  // namespace

// The parser writes into flags later, so the object has to outlive the parse. Without offerDryRun,
// dryRun keeps the value it came with.
void DefineWriteFlags(CLI::App& verb, WriteFlags& flags, bool offerDryRun) {
  // disable_flag_override makes "--force=false" an error, so a flag that is given cannot mean its
  // opposite.
  verb.add_flag("-f,--force", flags.force, "Replace an existing output (only once the new file is complete)")
      ->disable_flag_override();
  verb.add_flag("-q,--quiet", flags.quiet, "Print the success line and nothing else: no progress, no counts")
      ->disable_flag_override();
  if (offerDryRun) {
    verb.add_flag("--dry-run", flags.dryRun, "Read everything and print the counts, but write nothing")
        ->disable_flag_override();
  }
  verb.add_flag("--json", flags.json, "One JSON document on standard output instead of the text")
      ->disable_flag_override();
}

CLI::App* ExtractCommand::Define(CLI::App& parent) {
  CLI::App* verb = parent.add_subcommand("extract", "Copy one calendar year of a history file");
  verb->footer(
      "Copies every record of calendar year YEAR out of SOURCE into OUTPUT, in the order of SOURCE. "
      "The year is cut in the computer's standard time (no daylight saving) unless --utc-offset "
      "names another offset.\n\n"
      "The success line is followed by the counts: the records read from SOURCE and kept, and the "
      "record count, size, first and last record of OUTPUT. --dry-run reads SOURCE to its end and "
      "prints the same counts, but writes nothing. OUTPUT may not be SOURCE, nor reach it through a "
      "link, even with --force.\n\n" +
      std::string(kExistingOutputHelp) + "\n\n" + kWritingJsonHelp + "\n\n" + kWritingExitStatusHelp);
  DefineWriteFlags(*verb, flags_);
  basis_.Define(*verb);
  // Kept as text and read by ParseYear in Run, so that a bad year gets this verb's own messages.
  verb->add_option("-y,--year", year_, "The calendar year to copy")->required()->option_text("YEAR");
  verb->add_option("-o,--output", output_, "The new history file")->required()->option_text("OUTPUT");
  verb->add_option("SOURCE", source_, "The history file to read")->required();
  return verb;
}

int ExtractCommand::Run(std::ostream& out, std::ostream& err) {
  // The year and the stream names are checked before the basis is applied or a file is opened.
  const std::int32_t year = ParseYear(year_);
  RefuseStandardStream(output_, "OUTPUT", "extract");
  RefuseStandardStream(source_, "SOURCE", "extract");
  basis_.Apply();
  const std::string sources[] = {source_};
  bool empty = false;
  JsonReport report(out, "extract", {source_}, flags_.dryRun);
  const int status = RunOperation(
      {output_, flags_, flags_.json ? &report : nullptr},
      [&](const std::string& output, ResultText& result, const OperationOptions& options) {
        ExtractHistoryYear(source_, output, year, result, options);
        // Set by the callback and read after RunOperation. An empty result means the copy
        // succeeded, and counts may be null, so both are tested before the record count.
        empty = result.empty() && options.counts && options.counts->outputRecords == 0;
      },
      out, err, {},
      [&](std::ostream& stream, const OperationCounts& counts) {
        PrintCounts(stream, counts, sources, false);
      });
  // The status is tested as well, because the operation can still fail after the callback has
  // found the year empty.
  if (status == kExitSuccess && empty) err << NoRecordsNote(err, source_, year, output_, flags_.dryRun) << '\n';
  return status;
}

}  // namespace orvandel::cli
