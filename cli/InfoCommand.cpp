#include <ctime>
#include <nlohmann/json.hpp>

#include "Command.h"
#include "DateTimeMilliseconds.h"
#include "HistoryReport.h"
#include "Operation.h"
#include "ReadingsText.h"
#include "RefusalReason.h"
#include "TextOutput.h"

namespace orvandel::cli {
namespace {

// Exit status of info: the worst of all files.
constexpr int kExitSound = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUnreadable = 3;

std::string KindText(HistoryFormat format) {
  switch (format) {
    case HistoryFormat::Records36:
      return "Records36";
    case HistoryFormat::Records56:
      return "Records56";
    case HistoryFormat::Unrecognised:
      break;
  }
  return "Unrecognised";
}

std::string KindDescription(HistoryFormat format) {
  return format == HistoryFormat::Records36 ? "Records36 (36-byte records, then a 28-byte trailer)"
                                            : "Records56 (56-byte records)";
}

// One file's outcome: its report, or why it could not be read.
struct FileOutcome {
  std::string path;
  HistoryReport report;
  std::string unreadable;  // empty when read to its end
};

FileOutcome Examine(const std::string& path) {
  FileOutcome outcome{path, {}, {}};
  ReportOptions options;
  options.nowUnixSeconds = static_cast<std::int64_t>(std::time(nullptr));
  try {
    outcome.report = ReadHistoryReport(path, options);
    if (!outcome.report.IsHistory()) outcome.unreadable = SourceReason(path);
  } catch (const std::exception& error) {
    outcome.unreadable = error.what();
  }
  return outcome;
}

int StatusOf(const FileOutcome& outcome) {
  if (!outcome.unreadable.empty()) return kExitUnreadable;
  return outcome.report.HasProblems() ? kExitProblems : kExitSound;
}

// ---- the table for people ----

class Table {
 public:
  Table(std::ostream& out, int minutesEast) : out_(out), minutesEast_(minutesEast) {}

  void Row(const std::string& name, const std::string& value) {
    out_ << "  " << name << std::string(name.size() < 14 ? 14 - name.size() : 1, ' ') << value << '\n';
  }

  std::string Place(const RecordPlace& place) const {
    return "record " + std::to_string(place.number) + " (byte " + std::to_string(place.offset) + ")";
  }

  std::string Time(std::int64_t milliseconds) const {
    return DateTimeText(milliseconds) + " (" + DateTimeText(UtcMilliseconds(milliseconds, minutesEast_)) +
           " UTC)";
  }

  std::string Placed(const PlacedTime& time) const {
    return Time(time.milliseconds) + ", " + Place(time.place);
  }

  // "3 records earlier than the one before, the first at record 17 (byte 576)"
  std::string Occurred(const Occurrences& what, const std::string& description) const {
    if (what.count == 0) return "none";
    return std::to_string(what.count) + (what.count == 1 ? " record " : " records ") + description +
           ", the first at " + Place(*what.first);
  }

  static std::string Stamp(std::uint32_t stamp) {
    constexpr std::int64_t kDay1900 = 2;  // 1900-01-01 in days since 1899-12-30
    if (stamp == 0) return "0";
    return std::to_string(stamp) + " (" +
           DateTimeText(std::int64_t{stamp} * 1000 + kDay1900 * kMillisecondsPerDay) + " UTC)";
  }

 private:
  std::ostream& out_;
  int minutesEast_;
};

void PrintTable(std::ostream& out, const FileOutcome& outcome, int minutesEast) {
  out << Shown(out, outcome.path) << '\n';
  Table table(out, minutesEast);
  const HistoryReport& report = outcome.report;
  if (!outcome.unreadable.empty()) {
    table.Row("Kind", "not a history file: " + outcome.unreadable);
    return;
  }
  table.Row("Kind", KindDescription(report.format));
  table.Row("Size", std::to_string(report.size) + " bytes");
  table.Row("Records", std::to_string(report.recordCount));
  if (report.first) table.Row("First record", table.Placed(*report.first));
  if (report.last) table.Row("Last record", table.Placed(*report.last));
  if (report.earliest && report.earliest->place.number != report.first->place.number)
    table.Row("Earliest", table.Placed(*report.earliest));
  if (report.latest && report.latest->place.number != report.last->place.number)
    table.Row("Latest", table.Placed(*report.latest));
  std::string years;
  for (const auto& [year, count] : report.recordsPerYear)
    years += (years.empty() ? "" : ", ") + std::to_string(year) + ": " + std::to_string(count);
  if (report.recordsInOtherYears > 0) years += ", other years: " + std::to_string(report.recordsInOtherYears);
  table.Row("Per year", years.empty() ? "none" : years);
  table.Row("Out of order", table.Occurred(report.outOfOrder, "earlier than the one before"));
  table.Row("Same minute", table.Occurred(report.sameMinutePairs, "in the same minute as the one before"));
  if (report.usualIntervalMinutes) {
    const std::int64_t interval = *report.usualIntervalMinutes;
    table.Row("Interval", DurationText(interval * 60'000) + " (the most common step)");
    const std::string limit = DurationText(interval * HistoryReport::kGapIntervals * 60'000);
    if (report.gapCount == 0) {
      table.Row("Gaps", "none longer than " + limit);
    } else {
      table.Row("Gaps", std::to_string(report.gapCount) + " longer than " + limit + "; the longest:");
      for (const Gap& gap : report.largestGaps) {
        table.Row("", DurationText(gap.Milliseconds()) + " after " + DateTimeText(gap.before.milliseconds) +
                          " until " + DateTimeText(gap.after.milliseconds) + ", at " +
                          table.Place(gap.after.place));
      }
    }
  } else {
    table.Row("Interval", "unknown (no two records a day or less apart)");
  }
  table.Row("In the future", table.Occurred(report.inTheFuture, "later than now"));
  if (report.format == HistoryFormat::Records56)
    table.Row("Not a date", table.Occurred(report.notADate, "whose time is no number or out of range"));
  if (report.trailer) {
    const TrailerCheck& trailer = *report.trailer;
    const auto field = [](std::uint32_t stored, std::uint32_t expected, bool agrees) {
      return Table::Stamp(stored) + (agrees ? "" : ", the records say " + Table::Stamp(expected));
    };
    const auto count = [](std::uint32_t stored, std::uint32_t expected, bool agrees) {
      return std::to_string(stored) + (agrees ? "" : ", the records say " + std::to_string(expected));
    };
    table.Row("Trailer", std::string(trailer.Agrees() ? "agrees" : "disagrees") + ": count " +
                             count(trailer.recordCount, trailer.expectedCount, trailer.CountAgrees()) +
                             ", first " +
                             field(trailer.firstTime, trailer.expectedFirst, trailer.FirstAgrees()) +
                             ", last " + field(trailer.lastTime, trailer.expectedLast, trailer.LastAgrees()));
  }
  for (const auto& [name, text] : ReadingRows(report, minutesEast)) table.Row(name, text);
  table.Row("Verdict", report.HasProblems() ? "read, with problems" : "read, sound");
}

// ---- JSON for scripts ----

nlohmann::ordered_json PlaceJson(const std::optional<RecordPlace>& place) {
  if (!place) return nullptr;
  return {{"record", place->number}, {"offset", place->offset}};
}

nlohmann::ordered_json TimeJson(const std::optional<PlacedTime>& time, int minutesEast) {
  if (!time) return nullptr;
  nlohmann::ordered_json json = PlaceJson(time->place);
  json["local"] = DateTimeText(time->milliseconds);
  json["utc"] = DateTimeText(UtcMilliseconds(time->milliseconds, minutesEast));
  return json;
}

nlohmann::ordered_json OccurrencesJson(const Occurrences& what) {
  return {{"count", what.count}, {"first", PlaceJson(what.first)}};
}

nlohmann::ordered_json FileJson(const FileOutcome& outcome, int minutesEast) {
  const HistoryReport& report = outcome.report;
  nlohmann::ordered_json json = {{"path", outcome.path}};
  if (!outcome.unreadable.empty()) {
    json["readable"] = false;
    json["reason"] = outcome.unreadable;
    return json;
  }
  json["readable"] = true;
  json["kind"] = KindText(report.format);
  json["size"] = report.size;
  json["records"] = report.recordCount;
  json["first"] = TimeJson(report.first, minutesEast);
  json["last"] = TimeJson(report.last, minutesEast);
  json["earliest"] = TimeJson(report.earliest, minutesEast);
  json["latest"] = TimeJson(report.latest, minutesEast);
  nlohmann::ordered_json years = nlohmann::ordered_json::object();
  for (const auto& [year, count] : report.recordsPerYear) years[std::to_string(year)] = count;
  json["recordsPerYear"] = years;
  json["recordsInOtherYears"] = report.recordsInOtherYears;
  json["outOfOrder"] = OccurrencesJson(report.outOfOrder);
  json["sameMinutePairs"] = OccurrencesJson(report.sameMinutePairs);
  json["usualIntervalMinutes"] = report.usualIntervalMinutes
                                     ? nlohmann::ordered_json(*report.usualIntervalMinutes)
                                     : nlohmann::ordered_json(nullptr);
  nlohmann::ordered_json gaps = nlohmann::ordered_json::array();
  for (const Gap& gap : report.largestGaps) {
    gaps.push_back({{"seconds", gap.Milliseconds() / 1000},
                    {"before", TimeJson(gap.before, minutesEast)},
                    {"after", TimeJson(gap.after, minutesEast)}});
  }
  json["gaps"] = {{"count", report.gapCount},
                  {"longerThanMinutes",
                   report.usualIntervalMinutes
                       ? nlohmann::ordered_json(*report.usualIntervalMinutes * HistoryReport::kGapIntervals)
                       : nlohmann::ordered_json(nullptr)},
                  {"largest", gaps}};
  json["inTheFuture"] = OccurrencesJson(report.inTheFuture);
  json["notADate"] = OccurrencesJson(report.notADate);
  if (report.trailer) {
    const TrailerCheck& trailer = *report.trailer;
    json["trailer"] = {{"recordCount", trailer.recordCount},
                       {"firstTime", trailer.firstTime},
                       {"lastTime", trailer.lastTime},
                       {"expectedCount", trailer.expectedCount},
                       {"expectedFirstTime", trailer.expectedFirst},
                       {"expectedLastTime", trailer.expectedLast},
                       {"agrees", trailer.Agrees()}};
  } else {
    json["trailer"] = nullptr;
  }
  const nlohmann::ordered_json readings = ReadingsJson(report, minutesEast);
  json["readings"] = readings["readings"];
  json["implausible"] = readings["implausible"];
  json["sound"] = !report.HasProblems();
  return json;
}

}  // namespace

CLI::App* InfoCommand::Define(CLI::App& parent) {
  CLI::App* verb = parent.add_subcommand("info", "Tell what history files hold, writing nothing");
  verb->footer(
      "Reads each FILE once and tells: its kind (or why it is no history file), size and record "
      "count; the first and last record time; records per calendar year; records out of order and "
      "same-minute pairs, how many and where the first is; the usual logging interval and the gaps "
      "longer than three intervals; records later than now and, for 56-byte records, times that are "
      "no date; for 36-byte records whether the trailer's count, first and last agree with the "
      "records; and for each reading the lowest and highest value with their times and how many "
      "records lack it, and readings no sensor gives (temperature outside -60..70 °C, humidity above "
      "100 %, wind above 75 m/s, a falling rain total, a flag other than 1).\n\n"
      "Times are shown in the computer's standard time (no daylight saving) unless --utc-offset "
      "names another offset, and in UTC.\n\n"
      "Exit status: 0 every file read and sound, 1 read but with problems, 3 a file could not be "
      "read, 2 usage error.");
  verb->add_flag("--json", json_, "One JSON document instead of the table")->disable_flag_override();
  basis_.Define(*verb);
  verb->add_option("FILES", files_, "History files to examine")->required()->option_text("FILE...");
  return verb;
}

int InfoCommand::Run(std::ostream& out, std::ostream& err) {
  basis_.Apply();
  const int minutesEast = basis_.MinutesEast();
  int status = kExitSound;
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  if (!json_)
    out << "Times in local standard time, UTC" << UtcOffsetText(minutesEast) << ", " << basis_.Source()
        << "\n";
  for (const std::string& path : files_) {
    const FileOutcome outcome = Examine(path);
    status = std::max(status, StatusOf(outcome));
    if (json_) {
      files.push_back(FileJson(outcome, minutesEast));
    } else {
      out << '\n';
      PrintTable(out, outcome, minutesEast);
    }
  }
  if (json_) {
    const nlohmann::ordered_json document = {{"timeBasis",
                                              {{"utcOffset", UtcOffsetText(minutesEast)},
                                               {"minutesEast", minutesEast},
                                               {"source", basis_.Source()}}},
                                             {"files", files}};
    // File names need not be UTF-8: bytes that are not come out as U+FFFD rather than failing.
    out << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  }
  (void)err;
  return status;
}

}  // namespace orvandel::cli
