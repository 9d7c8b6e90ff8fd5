/*
 * Defines the repair verb and runs it. Define binds the options to members, which the parser
 * fills; Run then checks them, turns the texts into RepairOptions and starts RepairHistoryFile
 * through RunOperation. The repair fills one RepairReport, which is printed as text or added to
 * the JSON. Wrong option values are thrown as usage errors before that, so nothing has been read
 * or written by then.
 */
#include "Command.h"
#include "CountsText.h"
#include "JsonReport.h"
#include "Operation.h"
#include "RefusalReason.h"
#include "core/repair/RepairHistoryFile.h"
#include "RepairReportText.h"
#include "TextOutput.h"
#include "TimeBasis.h"
#include "TimeSpanText.h"
#include "UsageError.h"

namespace orvandel::cli {
namespace {

// Returns both ends of what the text names, so that each caller picks the one it needs; text that
// is no moment throws and names the option it was given to.
NamedMoment MomentOption(const std::string& option, const std::string& text) {
  const std::optional<NamedMoment> moment = ParseMoment(text);
  if (!moment)
    throw UsageError(option + " takes YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DDTHH:MM:SS, not '" + text + "'",
                     HelpCommandOf("repair"));
  return *moment;
}

}  // namespace

// The parser keeps references to this object's members, so the command has to stay in place until
// parsing is over.
CLI::App* RepairCommand::Define(CLI::App& parent) {
  CLI::App* verb = parent.add_subcommand("repair", "Write a sorted, de-doubled and cleaned copy of a history file");
  verb->footer(
      "Writes the records of SOURCE into OUTPUT in minute order. Records of one minute keep their order in "
      "SOURCE, and only the first of them is kept; records whose time is no date are dropped; a 36-byte "
      "file's trailer is rebuilt. Records are copied byte for byte; --shift changes only the time field. "
      "SOURCE is never changed, and OUTPUT may not be SOURCE.\n\n"
      "WHEN is YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DDTHH:MM:SS in the calendar of --utc-offset; as the "
      "end of a span it covers the whole day, minute or second it names.\n\n"
      "The success line is followed by what was changed, kind by kind, with counts and the first few "
      "records, then OUTPUT's record count, size, first and last record. --dry-run reads SOURCE to its end "
      "and prints the same, but writes nothing. A file with very many runs out of order is sorted through "
      "temporary files beside OUTPUT, which are gone when the run ends.\n\n"
      "--drop-strays reads SOURCE once more first: the days that hold records fall into clusters more than a "
      "year apart, and a cluster of at most three days beside a larger one is dropped, after every other "
      "change (days in the calendar of --utc-offset, as info counts them).\n\n" +
      std::string(kExistingOutputHelp) + "\n\n" + kWritingJsonHelp + " What was changed is under \"repair\".\n\n" +
      kWritingExitStatusHelp);
  DefineWriteFlags(*verb, flags_);
  basis_.Define(*verb);
  verb->add_option("--drop-before", dropBefore_, "Drop the records earlier than WHEN")->option_text("WHEN");
  verb->add_option("--drop-after", dropAfter_, "Drop the records later than WHEN")->option_text("WHEN");
  // Each --shift takes exactly one value and repeated ones are collected. Without
  // allow_extra_args(false) the list option would go on taking words, and in "--shift A..B=+60
  // history.dat" it would swallow SOURCE.
  verb->add_option("--shift", shifts_,
                   "Move the records from FROM to the end of TO by a number of minutes, before sorting "
                   "(a clock that was wrong); may be given more than once")
      ->option_text("FROM..TO=+-MINUTES")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->allow_extra_args(false);
  // With the override disabled, "--drop-no-data=false" is an error instead of a flag that is given
  // and yet off.
  verb->add_flag("--drop-no-data", dropNoData_,
                 "Drop the records whose every reading is a no-data value or out of any sensor's range")
      ->disable_flag_override();
  verb->add_flag("--drop-strays", dropStrays_,
                 "Drop runs of at most three days that lie more than a year from the rest (a clock set "
                 "wrong), each listed first")
      ->disable_flag_override();
  verb->add_option("-o,--output", output_, "The new history file")->required()->option_text("OUTPUT");
  verb->add_option("SOURCE", source_, "The history file to repair")->required();
  return verb;
}

int RepairCommand::Run(std::ostream& out, std::ostream& err) {
  RefuseStandardStream(output_, "OUTPUT", "repair");
  RefuseStandardStream(source_, "SOURCE", "repair");
  RepairOptions repair;
  // The kept span starts at the first moment WHEN names, while --drop-after below takes the end of
  // it: "--drop-after 2024-03-05" still keeps the records of that whole day.
  if (!dropBefore_.empty()) repair.keepFromMilliseconds = MomentOption("--drop-before", dropBefore_).firstMilliseconds;
  if (!dropAfter_.empty()) repair.keepUntilMilliseconds = MomentOption("--drop-after", dropAfter_).endMilliseconds;
  for (const std::string& text : shifts_) {
    const std::optional<TimeShift> shift = ParseShift(text);
    if (!shift)
      throw UsageError("--shift takes FROM..TO=+MINUTES or FROM..TO=-MINUTES, not '" + text + "'",
                       HelpCommandOf("repair"));
    if (shift->minutes != 0) repair.shifts.push_back(*shift);  // a shift of no minutes is no change
  }
  // The same day for both options keeps that day. --drop-after on the day before --drop-before
  // leaves nothing, and is refused here rather than giving an empty file.
  if (repair.keepFromMilliseconds && repair.keepUntilMilliseconds &&
      *repair.keepUntilMilliseconds <= *repair.keepFromMilliseconds)
    throw UsageError("--drop-after is earlier than --drop-before: the span kept ends before it starts",
                     HelpCommandOf("repair"));
  repair.dropNoReadings = dropNoData_;
  repair.dropStrays = dropStrays_;
  // The offset has to be in force before the repair, which counts stray days in that calendar, and
  // before the report names its record times.
  basis_.Apply();
  RepairReport report;
  // The options only point at the report, and the callbacks below take both by reference, so all
  // of them are for use within this call.
  repair.report = &report;

  // Built in either mode, but handed to RunOperation only with --json; otherwise that gets a null
  // pointer and prints text.
  JsonReport json(out, "repair", {source_}, flags_.dryRun);
  const int status = RunOperation(
      {output_, flags_, flags_.json ? &json : nullptr},
      [&](const std::string& output, ResultText& result, const OperationOptions& options) {
        RepairHistoryFile(source_, output, repair, result, options);
        // An empty result means the repair went through. After a refusal the report may be
        // unfilled, so no details are added then.
        if (result.empty() && flags_.json) json.AddDetails("repair", RepairReportJson(report, repair));
      },
      out, err,
      [&](const ResultText&) { return Shown(err, source_) + ": " + SourceReason(source_); },
      [&](std::ostream& stream, const OperationCounts& counts) {
        PrintRepairReport(stream, report, repair);
        stream << "  Output: " << OutputSummary(counts) << " (first and last record, " << RecordTimesName() << ")\n";
      });
  return status;
}

}  // namespace orvandel::cli
