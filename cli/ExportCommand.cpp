#include <charconv>
#include <filesystem>

#include "CalendarYear.h"
#include "Command.h"
#include "DateTimeMilliseconds.h"
#include "Operation.h"
#include "ReadingsExport.h"
#include "RefusalReason.h"
#include "StandardOutputFile.h"
#include "TextOutput.h"

namespace orvandel::cli {
namespace {

constexpr const char* kStandardOutput = "-";

int ParseNumber(std::string_view text, std::string_view whole, const std::string& option) {
  int value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || stop != text.data() + text.size())
    throw CLI::ValidationError(option, "expected YYYY-MM-DD[ HH:MM[:SS]], not '" + std::string(whole) + "'");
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
    if (whole.size() < at + length) ParseNumber("", whole, option);
    return ParseNumber(whole.substr(at, length), whole, option);
  };
  if (whole.size() < 10 || whole[4] != '-' || whole[7] != '-') ParseNumber("", whole, option);
  const int year = part(0, 4), month = part(5, 2), day = part(8, 2);
  if (month < 1 || month > 12 || day < 1 || day > 31 || DateOfDay(DayOfDate(year, month, day)).day != day)
    throw CLI::ValidationError(option, "no such date: '" + text + "'");
  NamedTime named{DayOfDate(year, month, day) * kMillisecondsPerDay, kMillisecondsPerDay};
  if (whole.size() == 10) return named;
  if ((whole[10] != ' ' && whole[10] != 'T') || whole.size() < 16 || whole[13] != ':')
    ParseNumber("", whole, option);
  const int hour = part(11, 2), minute = part(14, 2);
  int second = 0;
  named.length = kMillisecondsPerMinute;
  if (whole.size() > 16) {
    if (whole[16] != ':' || whole.size() != 19) ParseNumber("", whole, option);
    second = part(17, 2);
    named.length = 1000;
  }
  if (hour > 23 || minute > 59 || second > 59)
    throw CLI::ValidationError(option, "no such time of day: '" + text + "'");
  named.start += (hour * 3600 + minute * 60 + second) * std::int64_t{1000};
  return named;
}

std::string AbsolutePath(const std::string& path) {
  const std::filesystem::path name(std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
  const std::u8string absolute = std::filesystem::absolute(name).lexically_normal().u8string();
  return {absolute.begin(), absolute.end()};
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
      "-o - writes to standard output; any other OUTPUT is written beside its place and moved there "
      "when complete. " +
      std::string(kExistingOutputHelp) + "\n\n" + kWritingExitStatusHelp);
  verb->add_flag("-f,--force", force_, "Replace an existing output (only once the new file is complete)")
      ->disable_flag_override();
  verb->add_flag("-q,--quiet", quiet_, "No progress and no counts; the success line stays")
      ->disable_flag_override();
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

int ExportCommand::Run(std::ostream& out, std::ostream& err) {
  ExportSettings settings;
  settings.format = format_ == "jsonl" ? ExportFormat::JsonLines : ExportFormat::Csv;
  settings.units = units_ == "us" ? UnitSystem::Us : UnitSystem::Metric;
  settings.pressureOffset = pressureOffset_;
  if (!year_.empty()) {
    const NamedTime first = ParseWhen(year_ + "-01-01", "--year");
    settings.from = first.start;
    settings.until = ParseWhen(std::to_string(std::stoi(year_) + 1) + "-01-01", "--year").start;
  }
  if (!from_.empty()) settings.from = ParseWhen(from_, "--from").start;
  if (!to_.empty()) {
    const NamedTime last = ParseWhen(to_, "--to");
    settings.until = last.start + last.length;
  }
  if (settings.from && settings.until && *settings.from >= *settings.until)
    throw CLI::ValidationError("--to", "the span ends before it starts");
  const bool toStandardOutput = output_ == kStandardOutput;
  if (!weewxConfig_.empty()) {
    if (settings.format != ExportFormat::Csv)
      throw CLI::ValidationError("--weewx-config", "weewx imports CSV: leave out --format jsonl");
    if (toStandardOutput)
      throw CLI::ValidationError("--weewx-config", "weewx needs the CSV in a file, not on standard output");
    settings.weewxConfigPath = weewxConfig_;
    settings.csvAbsolutePath = AbsolutePath(output_);
  }
  basis_.Apply();

  NativeFileSystem files;
  const auto refuseSame = [&](const std::string& written, const std::string& other, const char* what) {
    if (!files.SameFile(written, other)) return false;
    err << "Refused: " << Shown(err, written) << " is " << what << " " << Shown(err, other) << '\n';
    return true;
  };
  if ((!toStandardOutput && refuseSame(output_, source_, "the source")) ||
      (!weewxConfig_.empty() && (refuseSame(weewxConfig_, source_, "the source") ||
                                 refuseSame(weewxConfig_, output_, "the export"))))
    return kExitFailure;
  if (!weewxConfig_.empty() && !force_ && files.Exists(weewxConfig_)) {
    err << FileExistsText(err, weewxConfig_) << '\n';
    return kExitFailure;
  }

  std::vector<std::string> notes;
  settings.note = [&](const std::string& note) { notes.push_back(note); };
  ExportOutcome outcome;
  const auto explain = [&](const ResultText&) {
    return Shown(err, source_) + ": " + SourceReason(source_);
  };
  int status;
  if (toStandardOutput) {
    StandardOutputFile standardOutput;
    settings.stream = &standardOutput;
    status = RunGuarded(
        {force_, true, false},
        [&](OperationOptions& options, const std::function<void()>& clearProgress) {
          ResultText result;
          Refusal refusal;
          options.refusal = &refusal;
          ExportReadings(source_, output_, settings, outcome, result, options);
          clearProgress();
          if (result.empty()) return kExitSuccess;
          err << result << '\n';
          if (refusal.refused()) {
            err << RefusalText(err, refusal) << '\n';
          } else {
            err << explain(result) << '\n';
          }
          return kExitFailure;
        },
        err);
  } else {
    status = RunOperation(
        {output_, {force_, quiet_, false}},
        [&](const std::string& output, ResultText& result, const OperationOptions& options) {
          ExportReadings(source_, output, settings, outcome, result, options);
        },
        out, err, explain,
        [&](std::ostream& stream, const OperationCounts&) {
          stream << "  Rows          " << outcome.rows << " of " << outcome.recordsRead << " records\n";
          if (outcome.withoutDate > 0)
            stream << "  Left out      " << outcome.withoutDate << " records whose time is no date\n";
          if (!weewxConfig_.empty()) stream << "  weewx config  " << Shown(stream, weewxConfig_) << '\n';
        });
  }
  for (const std::string& note : notes) err << note << '\n';
  return status;
}

}  // namespace orvandel::cli
