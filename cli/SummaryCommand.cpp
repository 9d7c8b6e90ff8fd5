/*
 * Defines the summary verb and runs it: the options are checked, the history file is summarised
 * once, and the outcome is told as text, CSV, JSON lines or one JSON document, with an SVG chart
 * on request. Refusals come before the file is read, so that a wrong option costs no long run. The
 * chart is written before the report, since the report names it and the exit status depends on it.
 * Notes and errors go to `err`, which leaves `out` to the report alone. A failed chart does not
 * hold back the report; it only changes the exit status.
 */
#include <nlohmann/json.hpp>
#include <limits>

#include "Command.h"
#include "CommandLine.h"
#include "FileCalendar.h"
#include "Interruption.h"
#include "JsonReport.h"
#include "Operation.h"
#include "PictureFile.h"
#include "RefusalReason.h"
#include "SummaryText.h"
#include "TerminalProgress.h"
#include "TextOutput.h"
#include "UsageError.h"
#include "WeatherChartLayout.h"
#include "core/Errors.h"
#include "core/time/MinuteKey.h"
#include "core/readings/RainFaultText.h"
#include "core/export/ReadingsExport.h"
#include "core/summary/SummaryRows.h"
#include "core/summary/WeatherSummary.h"
#include "core/words/DateTimeText.h"
#include "core/words/GroupedNumber.h"

namespace orvandel::cli {
namespace {

constexpr int kExitUnreadable = 3;
constexpr int kExitChartFailed = 4;

// Any word but "day" and "year" means months; the check on --by refuses other words before they
// get here.
SummaryPeriod PeriodNamed(const std::string& by) {
  if (by == "day") return SummaryPeriod::Day;
  if (by == "year") return SummaryPeriod::Year;
  return SummaryPeriod::Month;
}

// The days drawn and saved as every picture is; false, told on `err`, when it could not be.
bool WriteChart(const std::string& path, bool replace, const std::string& source, const SummaryOutcome& outcome,
                const RecordSpan& span, UnitSystem units, int minutesEast, std::ostream& err) {
  plot::WeatherChart chart{source, outcome.days, units, outcome.relativePressure,
                           plot::StandardTimeBasis(minutesEast), std::nullopt};
  // With neither bound given, `asked` stays empty; with one, the open side takes the integer's
  // extreme. The end is the day after the last: an `until` on the first millisecond of day 100
  // gives 99 + 1 = 100, and one millisecond later gives 100 + 1 = 101.
  if (span.from || span.until) {
    // `until` is the first millisecond after the span: the day of the one before it is the last.
    chart.asked = DayRange{span.from ? MinuteOfMilliseconds(*span.from).day : std::numeric_limits<std::int64_t>::min(),
                           span.until ? MinuteOfMilliseconds(*span.until - 1).day + 1
                                      : std::numeric_limits<std::int64_t>::max()};
  }
  // A stop asked for while the chart is saved waits until it is in place or gone.
  const InterruptGuard interrupts;
  // Failures are told and returned as false rather than thrown, so that Run can still print the
  // summary it has already worked out.
  try {
    WriteSvgFile(path, plot::LayOutWeatherChart(chart), replace);
    return true;
  } catch (const OutputExists&) {
    err << FileExistsText(err, path) << '\n';
  } catch (const std::exception& error) {
    err << "The chart could not be written: " << Shown(err, error.what()) << '\n';
  }
  return false;
}

}  // namespace

CLI::App* SummaryCommand::Define(CLI::App& parent) {
  CLI::App* verb = parent.add_subcommand("summary", "Tell the weather of each day, month or year of a history file");
  verb->footer(
      "Reads SOURCE once and tells, for each day, month or year that holds records: the records and "
      "the share of the expected records they are (from the logging interval in force); the outdoor "
      "temperature's lowest and highest with their times and its mean; the indoor temperature, the "
      "outdoor humidity and the pressure (relative where the file stores it or --pressure-offset "
      "gives it, else absolute), each lowest, highest and mean; the mean dew point; the mean wind, the "
      "strongest wind and gust with their times and the prevailing direction; the rain and the "
      "wettest hour; heating and cooling degree days (base 18.3 °C, 65 °F). Months and years also "
      "count the days with 1 mm of rain or more, frost days (lowest below 0 °C), ice days (highest "
      "below 0 °C), summer days (highest 25 °C or more) and hot days (30 °C or more).\n\n"
      "Means are weighted by each record's logging interval, as weewx's daily summaries weight them. "
      "The rain is the rain ledger's, as export's rain_mm: a counter reset, glitch or jump is told on "
      "standard error and never becomes rain. A reading missing in every record of a period is left "
      "empty (null in JSON), and each reading's missing records are counted.\n\n"
      "Periods are cut in the computer's standard time (no daylight saving) unless --utc-offset names "
      "another offset. --format text (the default) lays days out as monthly climatological "
      "summaries and months and years as a row each; csv (RFC 4180) and jsonl give one row per period "
      "for other programs. --json prints one JSON document with every period.\n\n"
      "--plot draws the days as an SVG chart, a block per year in time order (--year draws one): "
      "across the months, the outdoor temperature as a band from the day's lowest to its highest with "
      "its mean as a line, the rain of each day as bars with the year's running total, the mean "
      "pressure, and the strongest wind and gust. A day without records, or without the reading, is "
      "left as a grey gap, never drawn as zero; days outside --from and --to are left blank. The "
      "chart is never written over SOURCE (through links too); an existing picture is refused unless "
      "--force is given, and is then replaced only once the new one is complete.\n\n"
      "Exit status: 0 success, 2 usage error, 3 SOURCE could not be read, 4 the chart could not be "
      "written.");
  verb->add_option("--by", by_, "day, month (the default) or year")
      ->check(TakesOneOf({"day", "month", "year"}))
      ->option_text("day|month|year");
  verb->add_option("--format", format_, "text (the default), csv or jsonl")
      ->check(TakesOneOf({"text", "csv", "jsonl"}))
      ->option_text("text|csv|jsonl");
  // Without the flag override, a value such as --json=false is refused instead of quietly turning
  // the flag off.
  verb->add_flag("--json", json_, "One JSON document with every period")->disable_flag_override();
  verb->add_flag("-q,--quiet", quiet_, "Print nothing: the exit status alone tells whether SOURCE was read")
      ->disable_flag_override();
  verb->add_option("--units", units_, "metric (the default: hPa, m/s, mm, °C) or us (inHg, mph, in, °F)")
      ->check(TakesOneOf({"metric", "us"}))
      ->option_text("metric|us");
  span_.Define(*verb);
  basis_.Define(*verb);
  pressureOffset_.Define(*verb, "The station's relative pressure offset in hPa: relative pressure for 36-byte files");
  verb->add_option("--plot", plot_, "Draw the weather of each day into this SVG file, a block per year")
      ->option_text("CHART.svg");
  verb->add_flag("-f,--force", force_, "Replace an existing chart (only once the new one is complete)")
      ->disable_flag_override();
  verb->add_option("SOURCE", source_, "The history file to read")->required();
  return verb;
}

int SummaryCommand::Run(std::ostream& out, std::ostream& err) {
  RefuseStandardStream(source_, "SOURCE", "summary");
  // An explicit --format text passes, because format_ holds the same word as when the option is
  // left out.
  if (json_ && format_ != "text")
    throw UsageError("--json is a document of its own: it cannot go with --format " + format_, HelpCommandOf("summary"));
  const RecordSpan span = span_.Span("summary");
  basis_.Apply();
  // This one offset goes to the chart, the column layout, the JSON document and the text title, so
  // that they all name the same time basis.
  const int minutesEast = basis_.MinutesEast();
  const UnitSystem units = units_ == "us" ? UnitSystem::Us : UnitSystem::Metric;
  // The last setting is true just when a chart is wanted: WriteChart draws from outcome.days,
  // which the printed periods do not replace when --by is month or year.
  const SummarySettings settings{PeriodNamed(by_), {span.from, span.until}, pressureOffset_.Offset("summary"), !plot_.empty()};
  if (!plot_.empty()) {
    RefuseStandardStream(plot_, "CHART.svg", "summary");
    // Asked before the long read, with SOURCE passed along as a file the chart must not overwrite.
    // WriteChart still handles OutputExists, since a file can appear at this path while SOURCE is
    // being read.
    const Refusal refusal = PictureRefusal(err, "chart", plot_, std::span(&source_, 1), {}, force_);
    if (refusal.refused()) {
      err << refusal.reason << '\n';
      return kExitChartFailed;
    }
  }

  SummaryOutcome outcome;
  ResultText result;
  {
    // The callbacks in `options` point into `progress`, so it has to live through the whole call.
    // The block ends its life before notes, errors or the report are written to the same terminal.
    TerminalProgress progress(!quiet_);
    OperationOptions options;
    progress.Attach(options);
    SummariseWeather(source_, settings, outcome, result, options);
  }
  // A non-empty result means failure. It is told even with --quiet, which holds back only the
  // report, and no chart is attempted.
  if (!result.empty()) {
    err << result << '\n' << Shown(err, source_) << ": " << SourceReason(source_) << '\n';
    return kExitUnreadable;
  }
  // As export tells them: the first few one by one, then how many more.
  TellRainFaults(outcome.rainFaults, 1, outcome.recordsRead, [&](const std::string& note) { err << note << '\n'; });
  // Without --plot, WriteChart is not called and this stays false, so the exit status must also
  // ask whether plot_ is empty. With --quiet the chart is still written; only the printing below
  // is skipped.
  const bool chartWritten = !plot_.empty() && WriteChart(plot_, force_, source_, outcome, span, units, minutesEast, err);
  if (quiet_) return plot_.empty() || chartWritten ? kExitSuccess : kExitChartFailed;

  const SummaryLayout layout{outcome.format, settings.by, units, outcome.relativePressure, minutesEast};
  const std::vector<SummaryColumn> columns = SummaryColumns(layout);
  if (json_) {
    nlohmann::ordered_json periods = nlohmann::ordered_json::array();
    // Each period goes through the same line that --format jsonl prints and is parsed back, so
    // both outputs keep the same names, values and order of fields.
    for (const PeriodWeather& period : outcome.periods)
      periods.push_back(nlohmann::ordered_json::parse(SummaryJsonLine(columns, period)));
    // "chart" is null both when none was asked for and when it could not be written; the exit
    // status, 0 or 4, tells the two apart.
    PrintJson(out, {{"schema", kJsonSchema},
                    {"verb", "summary"},
                    {"source", source_},
                    {"by", by_},
                    {"units", units_},
                    {"utc_offset", UtcOffsetText(minutesEast)},
                    {"records_read", outcome.recordsRead},
                    {"records_summarised", outcome.recordsSummarised},
                    {"rain_faults", outcome.rainFaultCounts.Total()},
                    {"chart", chartWritten ? nlohmann::ordered_json(plot_) : nullptr},
                    {"periods", std::move(periods)}});
  } else if (format_ == "csv") {
    out << SummaryCsvHeader(columns);
    for (const PeriodWeather& period : outcome.periods) out << SummaryCsvRow(columns, period);
  } else if (format_ == "jsonl") {
    for (const PeriodWeather& period : outcome.periods) out << SummaryJsonLine(columns, period);
  } else {
    const std::string title = "Weather of " + Shown(out, source_) + ": " + GroupedNumber(outcome.recordsSummarised) +
                              " records, local standard time UTC" + UtcOffsetText(minutesEast);
    PrintSummaryText(out, outcome.periods, outcome.totals, {settings.by, units, title});
    if (chartWritten) out << "\nChart written to " << Shown(out, plot_) << '\n';
  }
  return plot_.empty() || chartWritten ? kExitSuccess : kExitChartFailed;
}

}  // namespace orvandel::cli
