#include <cstdio>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "Command.h"
#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"
#include "HelpFormatter.h"
#include "Interruption.h"
#include "core/report/HistoryReport.h"
#include "core/Errors.h"
#include "JsonReport.h"
#include "Operation.h"
#include "PictureFile.h"
#include "ReadingsText.h"
#include "ReasonCode.h"
#include "RefusalReason.h"
#include "StandardInput.h"
#include "TerminalProgress.h"
#include "TextOutput.h"
#include "UsageError.h"

namespace orvandel::cli {
namespace {

// Exit status of info: the worst of all files.
constexpr int kExitSound = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUnreadable = 3;
constexpr int kExitPictureFailed = 4;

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

// A coverage minute (day * 1440 + minute of the day) as "2024-01-03 00:00".
std::string MinuteText(std::int64_t minute) {
  std::int64_t day = minute / kMinutesPerDay;
  if (minute % kMinutesPerDay < 0) --day;
  const std::int64_t ofDay = minute - day * kMinutesPerDay;
  const CivilDate date = DateOfDay(day);
  char text[48];
  const long long year = date.year;
  std::snprintf(text, sizeof text, "%s%04lld-%02d-%02d %02d:%02d", year < 0 ? "-" : "", year < 0 ? -year : year,
                date.month, date.day, static_cast<int>(ofDay / 60), static_cast<int>(ofDay % 60));
  return text;
}

std::string DayText(std::int64_t day) {
  const std::string text = MinuteText(day * kMinutesPerDay);
  return text.substr(0, text.size() - 6);
}

// One file's outcome: its report, or why it could not be read.
struct FileOutcome {
  std::string path;
  HistoryReport report;
  std::string unreadable;  // empty when read to its end
  std::string reasonCode;  // why not, for scripts
};

// Why standard input is no history file: it cannot be looked at again by its name.
std::string StandardInputReason(const HistoryReport& report) {
  const std::string bytes = GroupedNumber(report.size) + " bytes";
  if (report.notHistory == NotHistory::TooSmall)
    return bytes + ", fewer than the " + std::to_string(kSmallestHistoryFile) + " of the smallest history file";
  return bytes + ": neither 36-byte records and a 28-byte trailer, nor 56-byte records";
}

// Reads the file, showing the progress line while a large or slow one is read.
FileOutcome Examine(const std::string& path, bool showProgress) {
  FileOutcome outcome{path, {}, {}, {}};
  TerminalProgress progress(showProgress);
  StandardInputFileSystem files;
  ReportOptions options;
  options.fileSystem = &files;
  options.nowUnixSeconds = static_cast<std::int64_t>(std::time(nullptr));
  options.progress = [&](std::int64_t done, std::int64_t total) { progress.Update(done, total); };
  try {
    outcome.report = ReadHistoryReport(path, options);
    if (!outcome.report.IsHistory()) {
      outcome.unreadable =
          path == kStandardInputName ? StandardInputReason(outcome.report) : SourceReason(path);
      outcome.reasonCode = ReasonCode(outcome.report.notHistory);
    }
  } catch (const std::exception& error) {
    outcome.unreadable = error.what();
    outcome.reasonCode = ReasonCode(error);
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
  // `width`: the widest line, on a terminal; lines are not broken elsewhere, so that a script
  // reading them finds each row on one line.
  Table(std::ostream& out, int minutesEast, std::optional<std::size_t> width)
      : out_(out), minutesEast_(minutesEast), width_(width) {}

  void Row(const std::string& name, const std::string& value) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start < value.size();) {
      const std::size_t end = std::min(value.find(' ', start), value.size());
      if (end > start) words.push_back(value.substr(start, end - start));
      start = end + 1;
    }
    Row(name, words);
  }

  // The value's pieces are never broken inside, only between.
  void Row(const std::string& name, const std::vector<std::string>& pieces) {
    const std::string label = "  " + name + std::string(name.size() < 14 ? 14 - name.size() : 1, ' ');
    const std::string indent(16, ' ');
    out_ << WrapWords(pieces, width_.value_or(std::numeric_limits<std::size_t>::max()), label, indent) << '\n';
  }

  std::string Place(const RecordPlace& place) const {
    return "record " + GroupedNumber(place.number) + " (byte " + GroupedNumber(place.offset) + ")";
  }

  std::string Time(std::int64_t milliseconds) const {
    return DateTimeText(milliseconds) + " (" + DateTimeText(UtcMilliseconds(milliseconds, minutesEast_)) +
           " UTC)";
  }

  std::string Placed(const PlacedTime& time) const {
    return Time(time.milliseconds) + ", " + Place(time.place);
  }

  // "3 records earlier than the one before, the first at 2024-01-02 00:00:00 (2024-01-01 23:00:00
  // UTC), record 17 (byte 576)"
  std::string Occurred(const Occurrences& what, const std::string& description) const {
    if (what.count == 0) return "none";
    return GroupedNumber(what.count) + (what.count == 1 ? " record " : " records ") + description +
           ", the first at " + (what.firstMilliseconds ? Time(*what.firstMilliseconds) + ", " : "") +
           Place(*what.first);
  }

  // "2 days 23 hours 5 minutes from 2024-01-01 00:55 until 2024-01-03 00:00"
  static std::string GapText(const CoverageGap& gap) {
    return DurationText(gap.Minutes() * kMillisecondsPerMinute) + " without records, after " +
           MinuteText(gap.lastMinute) + " until " + MinuteText(gap.nextMinute);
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
  std::optional<std::size_t> width_;
};

// How many gaps to list: the longest few, or all of them.
struct GapListing {
  std::size_t most = HistoryReport::kLargestGaps;
};

// The gaps to list, longest first: the report keeps the longest five, the coverage has them all.
std::vector<CoverageGap> ListedGaps(const HistoryReport& report, const GapListing& listing) {
  if (listing.most <= report.largestGaps.size() || !report.GapThresholdMinutes())
    return {report.largestGaps.begin(), report.largestGaps.begin() + static_cast<std::ptrdiff_t>(std::min(listing.most, report.largestGaps.size()))};
  return report.coverage.LongestGaps(*report.GapThresholdMinutes(), listing.most).longest;
}

// "1970-01-01 (3 records), 2015-01-01 to 2024-12-31 (1000000 records)"
std::string ClustersText(const std::vector<DayCluster>& clusters) {
  std::string text;
  for (const DayCluster& cluster : clusters) {
    text += (text.empty() ? "" : ", ") + DayText(cluster.firstDay);
    if (cluster.lastDay != cluster.firstDay) text += " to " + DayText(cluster.lastDay);
    text += " (" + GroupedNumber(cluster.records) + (cluster.records == 1 ? " record)" : " records)");
  }
  return text;
}

std::string VerdictText(const HistoryReport& report) {
  std::string text = "read, sound";
  const std::vector<std::string_view> problems = report.ProblemNames();
  if (!problems.empty()) {
    text = "read, with problems: ";
    for (std::size_t i = 0; i < problems.size(); ++i) text += std::string(i ? ", " : "") + std::string(problems[i]);
  }
  if (report.gapCount > 0)
    text += "; " + GroupedNumber(report.gapCount) + (report.gapCount == 1 ? " gap" : " gaps") +
            " (a note, not a problem)";
  return text;
}

void PrintTable(std::ostream& out, const FileOutcome& outcome, int minutesEast, const GapListing& listing) {
  out << (outcome.path == kStandardInputName ? "standard input" : Shown(out, outcome.path)) << '\n';
  Table table(out, minutesEast, TerminalLineWidth(1));
  const HistoryReport& report = outcome.report;
  if (!outcome.unreadable.empty()) {
    // A file that could not be read may well be a history file: said as its code says.
    const bool read = outcome.reasonCode == ReasonCode(RefusalKind::NotAHistoryFile);
    table.Row("Kind", (read ? "not a history file: " : "cannot be read: ") + outcome.unreadable);
    return;
  }
  table.Row("Kind", KindDescription(report.format));
  table.Row("Size", BytesText(report.size));
  table.Row("Records", GroupedNumber(report.recordCount));
  if (report.first) table.Row("First record", table.Placed(*report.first));
  if (report.last) table.Row("Last record", table.Placed(*report.last));
  if (report.earliest && report.earliest->place.number != report.first->place.number)
    table.Row("Earliest", table.Placed(*report.earliest));
  if (report.latest && report.latest->place.number != report.last->place.number)
    table.Row("Latest", table.Placed(*report.latest));
  std::vector<std::string> years;
  for (const auto& [year, count] : report.recordsPerYear)
    years.push_back(std::to_string(year) + ": " + GroupedNumber(count));
  if (report.recordsInOtherYears > 0) years.push_back("other years: " + GroupedNumber(report.recordsInOtherYears));
  for (std::size_t i = 0; i + 1 < years.size(); ++i) years[i] += ',';
  table.Row("Per year", years.empty() ? std::vector<std::string>{"none"} : years);
  table.Row("Out of order", table.Occurred(report.outOfOrder, "earlier than the one before"));
  table.Row("Same minute", table.Occurred(report.sameMinutePairs, "in the same minute as the one before"));
  table.Row("Doubled", table.Occurred(report.doubledMinutes, "in a minute an earlier record already held"));
  const std::vector<DayCluster> clusters = report.coverage.Clusters();
  if (!clusters.empty()) {
    const auto days = static_cast<std::int64_t>(report.coverage.Days().size());
    table.Row("Days", std::to_string(days) + (days == 1 ? " day holds" : " days hold") + " records" +
                          (clusters.size() == 1 ? ""
                                                : ", in " + std::to_string(clusters.size()) +
                                                      " clusters more than a year apart: " + ClustersText(clusters)));
  }
  if (report.usualIntervalMinutes) {
    const std::int64_t interval = *report.usualIntervalMinutes;
    table.Row("Interval", DurationText(interval * 60'000) + " (the most common step)");
    const std::string limit = DurationText(*report.GapThresholdMinutes() * 60'000);
    if (report.gapCount == 0) {
      table.Row("Gaps", "none longer than " + limit);
    } else {
      const std::vector<CoverageGap> gaps = ListedGaps(report, listing);
      const bool all = gaps.size() == static_cast<std::size_t>(report.gapCount);
      table.Row("Gaps", GroupedNumber(report.gapCount) + " longer than " + limit +
                            (gaps.empty() ? "" : all ? ", longest first:" : "; the longest:"));
      for (const CoverageGap& gap : gaps) table.Row("", Table::GapText(gap));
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
      return GroupedNumber(stored) + (agrees ? "" : ", the records say " + GroupedNumber(expected));
    };
    table.Row("Trailer", std::string(trailer.Agrees() ? "agrees" : "disagrees") + ": count " +
                             count(trailer.recordCount, trailer.expectedCount, trailer.CountAgrees()) +
                             ", first " +
                             field(trailer.firstTime, trailer.expectedFirst, trailer.FirstAgrees()) +
                             ", last " + field(trailer.lastTime, trailer.expectedLast, trailer.LastAgrees()));
  }
  for (const auto& [name, text] : ReadingRows(report, minutesEast)) table.Row(name, text);
  table.Row("Verdict", VerdictText(report));
}

// ---- JSON for scripts ----

nlohmann::ordered_json PlaceJson(const std::optional<RecordPlace>& place) {
  if (!place) return nullptr;
  return {{"record", place->number}, {"offset", place->offset}};
}

nlohmann::ordered_json TimeJson(const std::optional<PlacedTime>& time, int minutesEast) {
  if (!time) return nullptr;
  nlohmann::ordered_json json = PlaceJson(time->place);
  json["local"] = IsoDateTimeText(time->milliseconds, minutesEast);
  json["utc"] = IsoDateTimeText(UtcMilliseconds(time->milliseconds, minutesEast), 0);
  return json;
}

nlohmann::ordered_json OccurrencesJson(const Occurrences& what, int minutesEast) {
  nlohmann::ordered_json first = PlaceJson(what.first);
  if (what.firstMilliseconds) {
    first["local"] = DateTimeText(*what.firstMilliseconds);
    first["utc"] = DateTimeText(UtcMilliseconds(*what.firstMilliseconds, minutesEast));
  }
  return {{"count", what.count}, {"first", first}};
}

nlohmann::ordered_json MinuteJson(std::int64_t minute, int minutesEast) {
  return {{"local", MinuteText(minute)}, {"utc", MinuteText(minute - minutesEast)}};
}

nlohmann::ordered_json GapsJson(const HistoryReport& report, int minutesEast, const GapListing& listing) {
  nlohmann::ordered_json gaps = nlohmann::ordered_json::array();
  for (const CoverageGap& gap : ListedGaps(report, listing)) {
    gaps.push_back({{"minutes", gap.Minutes()},
                    {"seconds", gap.Minutes() * 60},
                    {"before", MinuteJson(gap.lastMinute, minutesEast)},
                    {"after", MinuteJson(gap.nextMinute, minutesEast)}});
  }
  const std::optional<std::int64_t> threshold = report.GapThresholdMinutes();
  return {{"count", report.gapCount},
          {"longerThanMinutes", threshold ? nlohmann::ordered_json(*threshold) : nlohmann::ordered_json(nullptr)},
          {"largest", gaps}};
}

nlohmann::ordered_json DaysJson(const Coverage& coverage) {
  nlohmann::ordered_json clusters = nlohmann::ordered_json::array();
  for (const DayCluster& cluster : coverage.Clusters()) {
    clusters.push_back({{"first", DayText(cluster.firstDay)},
                        {"last", DayText(cluster.lastDay)},
                        {"daysWithRecords", cluster.daysWithData},
                        {"records", cluster.records}});
  }
  return {{"withRecords", coverage.Days().size()},
          {"distinctMinutes", coverage.DistinctMinutes()},
          {"marked", coverage.MarkedDays()},
          {"clusters", clusters}};
}

nlohmann::ordered_json FileJson(const FileOutcome& outcome, int minutesEast, const GapListing& listing) {
  const HistoryReport& report = outcome.report;
  nlohmann::ordered_json json = {{"path", outcome.path}};
  if (!outcome.unreadable.empty()) {
    json["readable"] = false;
    json["reason"] = {{"code", outcome.reasonCode}, {"message", outcome.unreadable}};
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
  json["outOfOrder"] = OccurrencesJson(report.outOfOrder, minutesEast);
  json["sameMinutePairs"] = OccurrencesJson(report.sameMinutePairs, minutesEast);
  json["doubledMinutes"] = OccurrencesJson(report.doubledMinutes, minutesEast);
  json["usualIntervalMinutes"] = report.usualIntervalMinutes
                                     ? nlohmann::ordered_json(*report.usualIntervalMinutes)
                                     : nlohmann::ordered_json(nullptr);
  json["days"] = DaysJson(report.coverage);
  json["gaps"] = GapsJson(report, minutesEast, listing);
  json["inTheFuture"] = OccurrencesJson(report.inTheFuture, minutesEast);
  json["notADate"] = OccurrencesJson(report.notADate, minutesEast);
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
  nlohmann::ordered_json problems = nlohmann::ordered_json::array();
  for (const std::string_view name : report.ProblemNames()) problems.push_back(name);
  json["problems"] = problems;
  json["sound"] = !report.HasProblems();
  return json;
}

}  // namespace

CLI::App* InfoCommand::Define(CLI::App& parent) {
  CLI::App* verb = parent.add_subcommand("info", "Tell what history files hold, writing nothing");
  verb->footer(
      "Reads each FILE once and tells: its kind (or why it is no history file), size and record "
      "count; the first and last record time; records per calendar year; records out of order, "
      "same-minute pairs and records in a minute an earlier one already held, how many and where and "
      "when the first is; the days that hold records; the usual logging interval and the gaps: runs "
      "of more than three intervals without a record, whatever the order of the records (the five "
      "longest, or as many as --gaps says); records later than now and, for 56-byte records, times "
      "that are no date; and for 36-byte records whether the trailer's count, first and last agree "
      "with the records; for each reading the lowest and highest value "
      "with their times and how many records lack it, and readings no sensor gives (temperature "
      "outside -60..70 °C, humidity above 100 %, wind above 75 m/s, a falling rain total, a flag other "
      "than 1). The verdict names the problems found. Gaps are a note, not a problem: they "
      "do not change the exit status.\n\n"
      "--plot draws a calendar of one FILE as an SVG picture: a row of day tiles per year, coloured "
      "by the share of the expected minutes that hold records, days with records out of order or in "
      "a doubled minute marked. An existing picture is refused unless --force is given, and is then "
      "replaced only once the new one is complete.\n\n"
      "Times are shown in the computer's standard time (no daylight saving) unless --utc-offset "
      "names another offset, and in UTC; the picture's days follow the same time. A FILE named - is "
      "standard input (./- is a file of that name). A progress line is shown while a large or slow "
      "file is read, when standard error is a terminal.\n\n"
      "--json prints one JSON document (\"schema\": 1) with the time basis and a report per file; "
      "times are ISO 8601 with their offset, and an unreadable file has a reason with a code beside "
      "its text.\n\n"
      "Exit status: 0 every file read and sound, 1 read but with problems, 3 a file could not be "
      "read, 4 the picture could not be written, 2 usage error.");
  verb->add_flag("--json", json_, "One JSON document instead of the table")->disable_flag_override();
  verb->add_option("--gaps", gaps_, "How many gaps to list, longest first: a number, or all (default 5)")
      ->option_text("N|all")
      ->check([](const std::string& text) -> std::string {
        if (text == "all" || (!text.empty() && text.size() < 10 &&
                              text.find_first_not_of("0123456789") == std::string::npos))
          return {};
        return "--gaps takes a number or all, not " + text;
      });
  verb->add_option("--plot", plot_, "Draw the coverage calendar of FILE into this SVG file")
      ->option_text("PICTURE.svg");
  verb->add_flag("-f,--force", force_, "Replace an existing picture (only once the new one is complete)")
      ->disable_flag_override();
  verb->add_flag("-q,--quiet", quiet_, "Print nothing: the exit status alone tells the verdict")
      ->disable_flag_override();
  basis_.Define(*verb);
  verb->add_option("FILE", files_, "History files to examine (- for standard input)")
      ->required()
      ->option_text("FILE...");
  return verb;
}

int InfoCommand::Run(std::ostream& out, std::ostream& err) {
  RefuseStandardStream(plot_, "PICTURE.svg", "info");
  if (!plot_.empty() && files_.size() != 1)
    throw UsageError("--plot draws the calendar of one FILE, not of " + std::to_string(files_.size()),
                     HelpCommandOf("info"));
  if (std::count(files_.begin(), files_.end(), kStandardInputName) > 1)
    throw UsageError("standard input (-) can be read once only", HelpCommandOf("info"));
  if (!plot_.empty()) {
    const std::string refusal = PictureRefusal(err, plot_, files_, {}, force_);
    if (!refusal.empty()) {
      err << refusal << '\n';
      return kExitPictureFailed;
    }
  }
  basis_.Apply();
  const int minutesEast = basis_.MinutesEast();
  GapListing listing;
  if (gaps_ == "all") {
    listing.most = std::numeric_limits<std::size_t>::max();
  } else if (!gaps_.empty()) {
    listing.most = std::stoull(gaps_);
  }
  const bool table = !json_ && !quiet_;
  int status = kExitSound;
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  if (table) {
    const std::string basis = "Times in local standard time, UTC" + UtcOffsetText(minutesEast) + ", " + basis_.Source();
    out << WrapText(basis, TerminalLineWidth(1).value_or(std::numeric_limits<std::size_t>::max()), "", "  ") << '\n';
  }
  std::optional<FileOutcome> drawn;
  for (const std::string& path : files_) {
    FileOutcome outcome = Examine(path, !quiet_);
    status = std::max(status, StatusOf(outcome));
    if (json_) {
      files.push_back(FileJson(outcome, minutesEast, listing));
    } else if (table) {
      out << '\n';
      PrintTable(out, outcome, minutesEast, listing);
    }
    if (!plot_.empty() && outcome.unreadable.empty()) drawn = std::move(outcome);
  }
  if (drawn) {
    // A stop asked for while the picture is saved waits until it is in place or gone.
    const InterruptGuard interrupts;
    try {
      WriteSvgFile(plot_, CalendarPicture(drawn->path, drawn->report, minutesEast), force_);
      if (!json_) out << "\nCalendar written to " << Shown(out, plot_) << '\n';
    } catch (const OutputExists&) {
      err << FileExistsText(err, plot_) << '\n';
      status = kExitPictureFailed;
    } catch (const std::exception& error) {
      err << "The calendar could not be written: " << Shown(err, error.what()) << '\n';
      status = kExitPictureFailed;
    }
  } else if (!plot_.empty()) {
    err << "No calendar was drawn: " << Shown(err, files_.front()) << " could not be read\n";
  }
  if (json_ && !quiet_) {
    const std::optional<StandardZone> zone = basis_.Zone();
    PrintJson(out, {{"schema", kJsonSchema},
                    {"timeBasis",
                     {{"utcOffset", UtcOffsetText(minutesEast)},
                      {"minutesEast", minutesEast},
                      {"from", basis_.SourceCode()},
                      {"zone", zone && !zone->name.empty() ? nlohmann::ordered_json(zone->name) : nullptr},
                      {"abbreviation",
                       zone && !zone->abbreviation.empty() ? nlohmann::ordered_json(zone->abbreviation) : nullptr},
                      {"source", basis_.Source()}}},
                    {"files", files},
                    {"picture", drawn && status != kExitPictureFailed ? nlohmann::ordered_json(plot_) : nullptr}});
  }
  return status;
}

}  // namespace orvandel::cli
