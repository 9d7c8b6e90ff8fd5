/*
 * Defines the export verb and runs it, turning one history file into CSV, JSON Lines or a folder
 * of Cumulus month files. The parser fills the members that Define binds, so Define and a parse
 * come before Run. Run has Settings refuse options that clash, then hands a Cumulus export to
 * RunCumulusExport and the rest to one of two helpers, for standard output or for a file. Both
 * helpers call ExportReadings and share one ExportOutcome, from which the counts, the JSON details
 * and the span lines are made. Notes are held back until the operation is over.
 */
#include <charconv>
#include <filesystem>

#include "core/time/CalendarYear.h"
#include "Command.h"
#include "CommandLine.h"
#include "CumulusExportRun.h"
#include "core/time/DateTimeMilliseconds.h"
#include "Operation.h"
#include "core/readings/RainLedger.h"
#include "core/export/ReadingsExport.h"
#include "core/words/DateTimeText.h"
#include "core/words/GroupedNumber.h"
#include "RefusalReason.h"
#include "StandardOutputFile.h"
#include "TextOutput.h"
#include "UsageError.h"

namespace orvandel::cli {
namespace {

// Compared with OUTPUT as a whole string, so "./-" does not match and is written as a file.
constexpr const char* kStandardOutput = "-";

// Define appends this to the verb's help. The folder, the field order and the all-or-none rule it
// promises are carried out by RunCumulusExport, so the two have to change together.
constexpr const char* kCumulusHelp =
    "--format cumulus writes the folder OUTPUT (it must exist) with one Cumulus monthly log file per month "
    "that holds records, named as Cumulus names them (Mar24log.txt for March 2024), its lines in Cumulus's "
    "field order with \",\" between fields, \".\" as the decimal point and dates as dd/mm/yy, whatever the "
    "locale. The rain so far today and since midnight are the day's sums of rain_mm, the rain counter the "
    "total as stored, the rain rate rain_mm over the interval; wind chill, heat index and apparent "
    "temperature are worked out; what the file does not store is an empty field. The records must be in "
    "time order (repair puts them in order). The month files appear together once all are complete, or "
    "none; with --weewx-config the configuration is for weewx's Cumulus import.";


// A threshold in the help: "250", "20".
std::string Number(float value) {
  // to_chars writes the shortest text that reads back as the same float, so 250.0f gives "250"
  // without a decimal part; 32 characters hold that for any float. It adds no terminating zero,
  // hence the string built from a begin and an end.
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

std::string AbsolutePath(const std::string& path) {
  // Through char8_t the bytes are taken as UTF-8 on each platform; a plain char path would be read
  // in the system code page on Windows.
  const std::filesystem::path name(std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
  // Works on the text of the path alone, so the file need not exist yet and links are not
  // followed. From /home/w, "../out/./a.csv" becomes "/home/out/a.csv".
  const std::u8string absolute = std::filesystem::absolute(name).lexically_normal().u8string();
  return {absolute.begin(), absolute.end()};
}

// What a row of the export tells a script: rows, format, units and columns, the records left out,
// and the weewx configuration written with it.
nlohmann::ordered_json ExportDetailsJson(const ExportOutcome& outcome, const ExportSettings& settings) {
  // Columns are named in the chosen units, so that a script finds the same names here as the
  // settings gave the rows.
  nlohmann::ordered_json columns = nlohmann::ordered_json::array();
  for (const ExportColumn& column : outcome.columns) columns.push_back(std::string(column.Name(settings.units)));
  // A value that is missing becomes null rather than a missing key, so the object has the same
  // keys for each export. "cumulus" cannot occur as a format here, since Run sends it another way.
  return {{"rows", outcome.rows},
          {"format", settings.format == ExportFormat::JsonLines ? "jsonl" : "csv"},
          {"units", settings.units == UnitSystem::Us ? "us" : "metric"},
          {"columns", std::move(columns)},
          {"without_date", outcome.withoutDate},
          {"rain_faults", outcome.rainFaults},
          {"first_epoch", outcome.first ? nlohmann::ordered_json(outcome.first->epoch) : nlohmann::ordered_json()},
          {"last_epoch", outcome.last ? nlohmann::ordered_json(outcome.last->epoch) : nlohmann::ordered_json()},
          {"usual_interval_minutes", outcome.usualIntervalMinutes ? nlohmann::ordered_json(*outcome.usualIntervalMinutes)
                                                                : nlohmann::ordered_json()},
          {"weewx_config", settings.weewxConfigPath.empty() ? nlohmann::ordered_json()
                                                            : nlohmann::ordered_json(settings.weewxConfigPath)}};
}

// The span written, by record, time and weewx's dateTime; with a weewx configuration, how to take
// that span out of weewx's database again should the import go wrong: weewx has no command for
// it, so the rows go with SQL, and its daily summaries are rebuilt for those days.
std::vector<std::string> SpanLines(const ExportOutcome& outcome, const ExportSettings& settings) {
  // first and last are unset when no row was written; then there is no span to tell and nothing to
  // undo.
  if (!outcome.first || !outcome.last) return {};
  // Epoch is the number weewx stores as dateTime, so it is shown beside the readable time, which
  // is cut to its first 16 characters.
  const auto at = [](const WrittenRecord& row) {
    return "record " + GroupedNumber(row.record) + " at " + DateTimeText(row.localMilliseconds).substr(0, 16) +
           " (epoch " + std::to_string(row.epoch) + ")";
  };
  // Two spaces and a label padded to 14 put the value in column 16, in line with the rows
  // ExportToFile prints. Run cuts those two spaces off again for standard error, so each line made
  // here must start with at least two.
  std::vector<std::string> lines = {"  Span          " + at(*outcome.first) + " to " + at(*outcome.last)};
  if (settings.weewxConfigPath.empty()) return lines;
  // The first 10 characters of DateTimeText have to be the date alone, because rebuild-daily takes
  // whole days.
  const auto day = [](const WrittenRecord& row) { return DateTimeText(row.localMilliseconds).substr(0, 10); };
  lines.push_back("  Undo in weewx delete the span's rows from the archive, then rebuild the daily summaries:");
  // BETWEEN includes both ends, so the epochs of the first and the last row are given as they are.
  // The delete has to come before the rebuild, which makes the summaries from the rows still in
  // the archive.
  lines.push_back("                sqlite3 ~/weewx-data/archive/weewx.sdb \"DELETE FROM archive WHERE dateTime BETWEEN " +
                  std::to_string(outcome.first->epoch) + " AND " + std::to_string(outcome.last->epoch) + "\"");
  lines.push_back("                weectl database rebuild-daily --from=" + day(*outcome.first) +
                  " --to=" + day(*outcome.last));
  return lines;
}

// The export's figures as the counts every writing verb reports: the records read, the rows kept
// and written, and the times of the first and last row.
void FillCounts(const ExportOutcome& outcome, OperationCounts& counts) {
  // Export reads one source, so the per-source lists have one element each. Each row stands for
  // one kept record, which is why rows fills both the kept and the output count.
  counts.format = outcome.format;
  counts.recordsRead = {outcome.recordsRead};
  counts.recordsKept = {outcome.rows};
  counts.outputRecords = outcome.rows;
  counts.outputBytes = outcome.bytes;
  counts.firstMilliseconds = outcome.firstMilliseconds;
  counts.lastMilliseconds = outcome.lastMilliseconds;
}

}  // namespace

CLI::App* ExportCommand::Define(CLI::App& parent) {
  CLI::App* verb = parent.add_subcommand("export", "Write the readings of a history file as CSV or JSON Lines");
  // The thresholds are taken from the constants themselves, not typed into the text, so the help
  // follows when one of them changes.
  verb->footer(
      std::string("Writes one row per record of SOURCE, in file order: its time in UTC, in local standard time and "
      "as Unix seconds, then every reading the file's kind stores, the dew point, the rain since the "
      "record before (rain_mm) and the logging interval in force (interval_min). CSV has a header "
      "row and CRLF line ends; JSON Lines has one object per record. A reading the station marks as "
      "\"no data\" (wind 51.0 m/s, a temperature of ") + Number(kNoDataTemperature) +
      " °C or more such as 81.11, humidity 110), or one outside what a sensor reports, is an empty cell "
      "(null in JSON).\n\n"
      "rain_mm comes from the running total record by record: a rise is rain; a total that falls for one "
      "record and comes back is a glitch (no reading, and its return is no rain); a fall that stays is a "
      "counter reset (the new total is rain since the reset when plausible); a rise of " +
      Number(RainLedger::kLeastJumpMm) + " mm or more and above " + Number(static_cast<float>(RainLedger::kMostMmPerHour)) +
      " mm/h over the record's interval is a jump between two counters, not rain; rain across "
      "a gap is booked on the record after it. Each jump, glitch and reset is told on stderr with its "
      "time and millimetres.\n\n"
      "--year takes one calendar year, --from and --to a span (both included: a date stands for its "
      "whole day), in the computer's standard time unless --utc-offset names another offset.\n\n"
      "--weewx-config also writes a configuration for weewx's CSV import (hand it to weectl import as "
      "its import configuration) naming the CSV by its absolute path: weewx's rain from rain_mm (not "
      "the running total) and each record's interval from interval_min. The export ends by telling the "
      "span it wrote, and with --weewx-config how to take that span out of weewx again.\n\n"
      "-o - writes to standard output (without --json, which has standard output to itself); any other "
      "OUTPUT is written beside its place and moved there when complete. " +
      std::string(kExistingOutputHelp) + "\n\n" + kWritingJsonHelp +
      " The rows, format, units and columns are under \"export\".\n\n" + kCumulusHelp + "\n\n" +
      kWritingExitStatusHelp);
  // false leaves out --dry-run, which export does not offer; ExportToFile passes false to its JSON
  // report for the same reason.
  DefineWriteFlags(*verb, flags_, false);
  verb->add_option("--format", format_, "csv (the default), jsonl, or cumulus (a folder of Cumulus monthly log files)")
      ->check(TakesOneOf({"csv", "jsonl", "cumulus"}))
      ->option_text("csv|jsonl|cumulus");
  verb->add_option("--units", units_, "metric (the default: hPa, m/s, mm, °C) or us (inHg, mph, in, °F)")
      ->check(TakesOneOf({"metric", "us"}))
      ->option_text("metric|us");
  span_.Define(*verb);
  basis_.Define(*verb);
  pressureOffset_.Define(*verb, "The station's relative pressure offset in hPa: adds the relative pressure to 36-byte files");
  verb->add_option("--weewx-config", weewxConfig_,
                   "Also write a weewx import configuration for the CSV or the Cumulus folder")
      ->option_text("FILE");
  verb->add_option("-o,--output", output_, "The new CSV or JSON Lines file, - for standard output, or the folder of the Cumulus files")
      ->required()
      ->option_text("OUTPUT");
  verb->add_option("SOURCE", source_, "The history file to read")->required();
  return verb;
}

// Turns the parsed options into settings, or throws UsageError where two of them cannot go
// together. Run calls it first, so a wrong command line ends before any output is begun.
ExportSettings ExportCommand::Settings() const {
  ExportSettings settings;
  // Only "jsonl" and "us" are tested, so an option that was not given falls to CSV and metric.
  // "cumulus" also ends up as Csv here, which does no harm: Run copies just the units, the span
  // and the pressure offset into CumulusSettings.
  settings.format = format_ == "jsonl" ? ExportFormat::JsonLines : ExportFormat::Csv;
  settings.units = units_ == "us" ? UnitSystem::Us : UnitSystem::Metric;
  settings.pressureOffset = pressureOffset_.Offset("export");
  const RecordSpan span = span_.Span("export");
  settings.from = span.from;
  settings.until = span.until;
  const bool toStandardOutput = output_ == kStandardOutput;
  if (toStandardOutput && flags_.json)
    throw UsageError("--json and -o - both want standard output: write the rows to a file, or leave out --json",
                     HelpCommandOf("export"));
  RefuseStandardStream(source_, "SOURCE", "export");
  if (format_ == "cumulus" && toStandardOutput)
    throw UsageError("--format cumulus writes a folder of month files: -o takes a folder, not -", HelpCommandOf("export"));
  // Checked before the branch below, because a weewx configuration can go with the Cumulus folder
  // as well.
  if (!weewxConfig_.empty()) RefuseStandardStream(weewxConfig_, "the weewx configuration", "export");
  // With cumulus the two paths stay empty here, and Run passes them in CumulusSettings instead. A
  // weewxConfigPath that is set therefore means a CSV in a named file, which SpanLines and the
  // JSON details build on.
  if (!weewxConfig_.empty() && format_ != "cumulus") {
    if (settings.format != ExportFormat::Csv)
      throw UsageError("weewx imports CSV: --weewx-config cannot go with --format jsonl", HelpCommandOf("export"));
    if (toStandardOutput)
      throw UsageError("weewx needs the CSV in a file: --weewx-config cannot go with -o -", HelpCommandOf("export"));
    settings.weewxConfigPath = weewxConfig_;
    // weewx may be started from another folder, where a relative name would lead elsewhere; the
    // path is fixed against the folder this command runs in.
    settings.csvAbsolutePath = AbsolutePath(output_);
  }
  return settings;
}

namespace {

// Takes settings by non-const reference because it puts its own stream into them. That stream is a
// local, so settings.stream holds good only until this function returns; Run reads just
// weewxConfigPath from settings afterwards, through SpanLines.
int ExportToStandardOutput(const std::string& source, const WriteFlags& flags, ExportSettings& settings,
                           ExportOutcome& outcome, std::ostream& err, const RefusalExplainer& explain) {
  StandardOutputFile standardOutput;
  settings.stream = &standardOutput;
  // The rows have standard output to themselves: no success line, no counts, no progress.
  return RunGuarded(
      {flags.force, true, false, false},
      [&](OperationOptions& options, const std::function<void()>& clearProgress) {
        ResultText result;
        Refusal refusal;
        // Lets the operation leave its refusal here, so that the reason can be worded below after
        // ExportReadings has returned.
        options.refusal = &refusal;
        ExportReadings(source, kStandardOutput, settings, outcome, result, options);
        clearProgress();
        // An empty result means success. On failure two lines follow: the result itself, then the
        // reason, taken from the refusal where there is one and otherwise from Run's explanation
        // of the source.
        if (result.empty()) return kExitSuccess;
        err << result << '\n';
        err << (refusal.refused() ? RefusalText(err, refusal) : explain(result)) << '\n';
        return kExitFailure;
      },
      err);
}

// Runs the export through RunOperation, which gets three callbacks' worth of behaviour: the work,
// the explanation of a failure and the extra summary lines. The work fills outcome and the summary
// reads it, so they share it by reference.
int ExportToFile(const std::string& source, const std::string& output, const WriteFlags& flags,
                 const ExportSettings& settings, ExportOutcome& outcome, std::ostream& out, std::ostream& err,
                 const RefusalExplainer& explain) {
  JsonReport report(out, "export", {source}, false);
  return RunOperation(
      {output, flags, flags.json ? &report : nullptr},
      [&](const std::string& path, ResultText& result, const OperationOptions& options) {
        // Writes to the path RunOperation hands over, not to output, so that RunOperation decides
        // where the rows go until they are complete.
        ExportReadings(source, path, settings, outcome, result, options);
        // A failed export stops here, so neither counts nor an "export" object are made from a
        // half-filled outcome.
        if (!result.empty()) return;
        // counts may be null, when nobody asked for them.
        if (options.counts) FillCounts(outcome, *options.counts);
        if (flags.json) report.AddDetails("export", ExportDetailsJson(outcome, settings));
      },
      out, err, explain,
      [&](std::ostream& stream, const OperationCounts&) {
        stream << "  Rows          " << GroupedNumber(outcome.rows) << " of " << GroupedNumber(outcome.recordsRead)
               << " records\n";
        // Shown just when records were left out, so an ordinary export has no line of zero.
        if (outcome.withoutDate > 0)
          stream << "  Left out      " << GroupedNumber(outcome.withoutDate) << " records whose time is no date\n";
        if (!settings.weewxConfigPath.empty())
          stream << "  weewx config  " << Shown(stream, settings.weewxConfigPath) << '\n';
        for (const std::string& line : SpanLines(outcome, settings)) stream << line << '\n';
      });
}

}  // namespace

int ExportCommand::Run(std::ostream& out, std::ostream& err) {
  ExportSettings settings = Settings();
  // Settings has already accepted the options by now, so a command line it refuses leaves the time
  // basis untouched.
  basis_.Apply();
  if (format_ == "cumulus") {
    // The CSV path slot carries the folder's absolute path, and is filled only when a weewx
    // configuration is wanted, as nothing else here needs it.
    const CumulusSettings cumulus{settings.units, {settings.from, settings.until, settings.pressureOffset},
                                  weewxConfig_, weewxConfig_.empty() ? std::string() : AbsolutePath(output_), {}};
    return RunCumulusExport({source_, output_, flags_}, cumulus, out, err);
  }

  // The callback below appends to this list while rows are being written; printing at once could
  // cut into a progress line. The list is a local that settings.note refers to, so both must live
  // until the export returns.
  std::vector<std::string> notes;
  settings.note = [&](const std::string& note) { notes.push_back(note); };
  ExportOutcome outcome;
  // Ignores the result's text and explains from the source file alone, as the result is printed
  // beside it.
  const auto explain = [&](const ResultText&) { return Shown(err, source_) + ": " + SourceReason(source_); };
  const int status = output_ == kStandardOutput ? ExportToStandardOutput(source_, flags_, settings, outcome, err, explain)
                                                : ExportToFile(source_, output_, flags_, settings, outcome, out, err, explain);
  // Notes are printed after a failure too, since they may help to explain it. The span follows
  // only on success, and only here for standard output; ExportToFile has already put it in its
  // summary.
  for (const std::string& note : notes) err << note << '\n';
  // The rows have standard output to themselves: the span goes with the notes.
  if (output_ == kStandardOutput && status == kExitSuccess)
    for (const std::string& line : SpanLines(outcome, settings)) err << line.substr(2) << '\n';
  return status;
}

}  // namespace orvandel::cli
