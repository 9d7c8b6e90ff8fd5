#include <charconv>
#include <filesystem>

#include "core/time/CalendarYear.h"
#include "Command.h"
#include "core/time/DateTimeMilliseconds.h"
#include "Operation.h"
#include "core/readings/ReadingsExport.h"
#include "RefusalReason.h"
#include "StandardOutputFile.h"
#include "TextOutput.h"
#include "UsageError.h"

namespace orvandel::cli {
namespace {

constexpr const char* kStandardOutput = "-";


[[noreturn]] void RefuseWhen(const std::string& option, std::string_view whole) {
  throw UsageError(option + " takes YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DDTHH:MM:SS, not '" +
                       std::string(whole) + "'",
                   HelpCommandOf("export"));
}

int ParseNumber(std::string_view text, std::string_view whole, const std::string& option) {
  int value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || stop != text.data() + text.size()) RefuseWhen(option, whole);
  return value;
}

// A local standard time given as YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DDTHH:MM:SS: its start in
// milliseconds since 1899-12-30, and the length of what it names (a day, a minute or a second).
struct NamedTime {
  std::int64_t start;
  std::int64_t length;
};

NamedTime ParseWhen(const std::string& text, const std::string& option) {
  const std::string_view whole(text);
  const auto part = [&](std::size_t at, std::size_t length) {
    if (whole.size() < at + length) RefuseWhen(option, whole);
    return ParseNumber(whole.substr(at, length), whole, option);
  };
  if (whole.size() < 10 || whole[4] != '-' || whole[7] != '-') RefuseWhen(option, whole);
  const int year = part(0, 4), month = part(5, 2), day = part(8, 2);
  if (month < 1 || month > 12 || day < 1 || day > 31 || DateOfDay(DayOfDate(year, month, day)).day != day)
    throw UsageError(option + ": there is no date '" + text + "'", HelpCommandOf("export"));
  NamedTime named{DayOfDate(year, month, day) * kMillisecondsPerDay, kMillisecondsPerDay};
  if (whole.size() == 10) return named;
  if ((whole[10] != ' ' && whole[10] != 'T') || whole.size() < 16 || whole[13] != ':') RefuseWhen(option, whole);
  const int hour = part(11, 2), minute = part(14, 2);
  int second = 0;
  named.length = kMillisecondsPerMinute;
  if (whole.size() > 16) {
    if (whole[16] != ':' || whole.size() != 19) RefuseWhen(option, whole);
    second = part(17, 2);
    named.length = 1000;
  }
  if (hour > 23 || minute > 59 || second > 59)
    throw UsageError(option + ": there is no time of day '" + text + "'", HelpCommandOf("export"));
  named.start += (hour * 3600 + minute * 60 + second) * std::int64_t{1000};
  return named;
}

// The calendar year of --year, as the rows' times can show it.
int ParseExportYear(const std::string& text) {
  int year = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, year);
  if (text.empty() || error != std::errc{} || stop != end || year < 1 || year > 9999)
    throw UsageError("--year takes a year from 1 to 9999, not '" + text + "'", HelpCommandOf("export"));
  return year;
}

std::string AbsolutePath(const std::string& path) {
  const std::filesystem::path name(std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
  const std::u8string absolute = std::filesystem::absolute(name).lexically_normal().u8string();
  return {absolute.begin(), absolute.end()};
}

// What a row of the export tells a script: rows, format, units and columns, the records left out,
// and the weewx configuration written with it.
nlohmann::ordered_json ExportDetailsJson(const ExportOutcome& outcome, const ExportSettings& settings) {
  nlohmann::ordered_json columns = nlohmann::ordered_json::array();
  for (const ExportColumn& column : outcome.columns) columns.push_back(std::string(column.Name(settings.units)));
  return {{"rows", outcome.rows},
          {"format", settings.format == ExportFormat::JsonLines ? "jsonl" : "csv"},
          {"units", settings.units == UnitSystem::Us ? "us" : "metric"},
          {"columns", std::move(columns)},
          {"withoutDate", outcome.withoutDate},
          {"rainTotalFalls", outcome.rainResets},
          {"usualIntervalMinutes", outcome.usualIntervalMinutes ? nlohmann::ordered_json(*outcome.usualIntervalMinutes)
                                                                : nlohmann::ordered_json()},
          {"weewxConfig", settings.weewxConfigPath.empty() ? nlohmann::ordered_json()
                                                            : nlohmann::ordered_json(settings.weewxConfigPath)}};
}

// The export's figures as the counts every writing verb reports: the records read, the rows kept
// and written, and the times of the first and last row.
void FillCounts(const ExportOutcome& outcome, OperationCounts& counts) {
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
  verb->footer(
      "Writes one row per record of SOURCE, in file order: its time in UTC, in local standard time and "
      "as Unix seconds, then every reading the file's kind stores, and the dew point. CSV has a header "
      "row and CRLF line ends; JSON Lines has one object per record. A reading the station marks as "
      "\"no data\" (wind 51.0 m/s, outdoor 81.1 °C, humidity 110), or one no sensor could give, is an "
      "empty cell (null in JSON).\n\n"
      "--year takes one calendar year, --from and --to a span (both included: a date stands for its "
      "whole day), in the computer's standard time unless --utc-offset names another offset.\n\n"
      "--weewx-config also writes a configuration for weewx's CSV import (hand it to weectl import as "
      "its import configuration) naming the CSV by its absolute path. A running rain total that falls is "
      "told on stderr with the record's time.\n\n"
      "-o - writes to standard output (without --json, which has standard output to itself); any other "
      "OUTPUT is written beside its place and moved there when complete. " +
      std::string(kExistingOutputHelp) + "\n\n" + kWritingJsonHelp +
      " The rows, format, units and columns are under \"export\".\n\n" + kWritingExitStatusHelp);
  DefineWriteFlags(*verb, flags_, false);
  verb->add_option("--format", format_, "csv (the default) or jsonl")
      ->check(CLI::IsMember({"csv", "jsonl"}))
      ->option_text("csv|jsonl");
  verb->add_option("--units", units_, "metric (the default: hPa, m/s, mm, °C) or us (inHg, mph, in, °F)")
      ->check(CLI::IsMember({"metric", "us"}))
      ->option_text("metric|us");
  CLI::Option* year = verb->add_option("-y,--year", year_, "Only this calendar year")->option_text("YEAR");
  verb->add_option("--from", from_, "Only records from this date or time on")
      ->option_text("WHEN")
      ->excludes(year);
  verb->add_option("--to", to_, "Only records up to this date or time, included")
      ->option_text("WHEN")
      ->excludes(year);
  basis_.Define(*verb);
  verb->add_option("--pressure-offset", pressureOffset_,
                   "The station's relative pressure offset in hPa: adds the relative pressure to 36-byte files")
      ->option_text("HPA");
  verb->add_option("--weewx-config", weewxConfig_, "Also write a weewx import configuration for the CSV")
      ->option_text("FILE");
  verb->add_option("-o,--output", output_, "The new CSV or JSON Lines file, or - for standard output")
      ->required()
      ->option_text("OUTPUT");
  verb->add_option("SOURCE", source_, "The history file to read")->required();
  return verb;
}

namespace {

constexpr float kLowestPressureOffset = -100.0f;
constexpr float kHighestPressureOffset = 600.0f;

}  // namespace

ExportSettings ExportCommand::Settings() const {
  ExportSettings settings;
  settings.format = format_ == "jsonl" ? ExportFormat::JsonLines : ExportFormat::Csv;
  settings.units = units_ == "us" ? UnitSystem::Us : UnitSystem::Metric;
  settings.pressureOffset = pressureOffset_;
  // What a station at sea level or on a high mountain is set to; beyond it a typo (or "inf").
  if (pressureOffset_ && !(*pressureOffset_ >= kLowestPressureOffset && *pressureOffset_ <= kHighestPressureOffset))
    throw UsageError("--pressure-offset takes " + std::to_string(static_cast<int>(kLowestPressureOffset)) + " to " +
                         std::to_string(static_cast<int>(kHighestPressureOffset)) + " hPa",
                     HelpCommandOf("export"));
  if (!year_.empty()) {
    const std::int64_t firstDay = DayOfDate(ParseExportYear(year_), 1, 1);
    settings.from = firstDay * kMillisecondsPerDay;
    settings.until = DayOfDate(ParseExportYear(year_) + 1, 1, 1) * kMillisecondsPerDay;
  }
  if (!from_.empty()) settings.from = ParseWhen(from_, "--from").start;
  if (!to_.empty()) {
    const NamedTime last = ParseWhen(to_, "--to");
    settings.until = last.start + last.length;
  }
  if (settings.from && settings.until && *settings.from >= *settings.until)
    throw UsageError("--to is earlier than --from: the span ends before it starts", HelpCommandOf("export"));
  const bool toStandardOutput = output_ == kStandardOutput;
  if (toStandardOutput && flags_.json)
    throw UsageError("--json and -o - both want standard output: write the rows to a file, or leave out --json",
                     HelpCommandOf("export"));
  RefuseStandardStream(source_, "SOURCE", "export");
  if (!weewxConfig_.empty()) {
    RefuseStandardStream(weewxConfig_, "the weewx configuration", "export");
    if (settings.format != ExportFormat::Csv)
      throw UsageError("weewx imports CSV: --weewx-config cannot go with --format jsonl", HelpCommandOf("export"));
    if (toStandardOutput)
      throw UsageError("weewx needs the CSV in a file: --weewx-config cannot go with -o -", HelpCommandOf("export"));
    settings.weewxConfigPath = weewxConfig_;
    settings.csvAbsolutePath = AbsolutePath(output_);
  }
  return settings;
}

namespace {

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
        options.refusal = &refusal;
        ExportReadings(source, kStandardOutput, settings, outcome, result, options);
        clearProgress();
        if (result.empty()) return kExitSuccess;
        err << result << '\n';
        err << (refusal.refused() ? RefusalText(err, refusal) : explain(result)) << '\n';
        return kExitFailure;
      },
      err);
}

int ExportToFile(const std::string& source, const std::string& output, const WriteFlags& flags,
                 const ExportSettings& settings, ExportOutcome& outcome, std::ostream& out, std::ostream& err,
                 const RefusalExplainer& explain) {
  JsonReport report(out, "export", {source}, false);
  return RunOperation(
      {output, flags, flags.json ? &report : nullptr},
      [&](const std::string& path, ResultText& result, const OperationOptions& options) {
        ExportReadings(source, path, settings, outcome, result, options);
        if (!result.empty()) return;
        if (options.counts) FillCounts(outcome, *options.counts);
        if (flags.json) report.AddDetails("export", ExportDetailsJson(outcome, settings));
      },
      out, err, explain,
      [&](std::ostream& stream, const OperationCounts&) {
        stream << "  Rows          " << GroupedNumber(outcome.rows) << " of " << GroupedNumber(outcome.recordsRead)
               << " records\n";
        if (outcome.withoutDate > 0)
          stream << "  Left out      " << GroupedNumber(outcome.withoutDate) << " records whose time is no date\n";
        if (!settings.weewxConfigPath.empty())
          stream << "  weewx config  " << Shown(stream, settings.weewxConfigPath) << '\n';
      });
}

}  // namespace

int ExportCommand::Run(std::ostream& out, std::ostream& err) {
  ExportSettings settings = Settings();
  basis_.Apply();

  std::vector<std::string> notes;
  settings.note = [&](const std::string& note) { notes.push_back(note); };
  ExportOutcome outcome;
  const auto explain = [&](const ResultText&) { return Shown(err, source_) + ": " + SourceReason(source_); };
  const int status = output_ == kStandardOutput ? ExportToStandardOutput(source_, flags_, settings, outcome, err, explain)
                                                : ExportToFile(source_, output_, flags_, settings, outcome, out, err, explain);
  for (const std::string& note : notes) err << note << '\n';
  return status;
}

}  // namespace orvandel::cli
