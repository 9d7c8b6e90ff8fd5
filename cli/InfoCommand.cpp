/*
 * Reports what history files hold, as a table for people or as one JSON document, and can draw one
 * file's coverage as a picture. Run takes the files one at a time through Examine, which turns
 * both a report and a failure into a FileOutcome, so that one bad file does not stop the rest.
 * Each outcome adds to the exit status and goes to PrintTable or FileJson. The table is printed as
 * the files are read, while JSON is gathered and printed at the end, after the picture, whose
 * result it also tells. All times are shown at the one offset Run takes from the time basis.
 */
#include <cstdio>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "Command.h"
#include "CommandLine.h"
#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"
#include "HelpFormatter.h"
#include "Interruption.h"
#include "core/report/HistoryReport.h"
#include "core/report/ReportRows.h"
#include "core/words/DateText.h"
#include "core/readings/FloatText.h"
#include "core/readings/RainFaultText.h"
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
// The values rise with severity, because Run keeps the largest status of its files: one file with
// problems and one unreadable give 3. 2 is left out, as the help gives it to usage errors.
constexpr int kExitProblems = 1;
constexpr int kExitUnreadable = 3;
constexpr int kExitPictureFailed = 4;

// These words are the "kind" in the JSON, so scripts depend on their spelling.
std::string KindText(HistoryFormat format) {
  switch (format) {
    case HistoryFormat::Records36:
      return "records_36";
    case HistoryFormat::Records56:
      return "records_56";
    case HistoryFormat::Unrecognised:
      break;
  }
  return "unrecognised";
}

// One file's outcome: its report, or why it could not be read.
struct FileOutcome {
  // When unreadable is not empty the report may be blank or half filled, so each reader of an
  // outcome looks at unreadable first.
  std::string path;
  HistoryReport report;
  std::string unreadable;  // empty when read to its end
  std::string reasonCode;  // why not, for scripts
};

// Reads the file, showing the progress line while a large or slow one is read.
FileOutcome Examine(const std::string& path, bool showProgress) {
  FileOutcome outcome{path, {}, {}, {}};
  TerminalProgress progress(showProgress);
  StandardInputFileSystem files;
  ReportOptions options;
  options.fileSystem = &files;
  // The time is taken anew for each file, and is the "now" against which records in the future are
  // judged.
  options.nowUnixSeconds = static_cast<std::int64_t>(std::time(nullptr));
  options.progress = [&](std::int64_t done, std::int64_t total) { progress.Update(done, total); };
  try {
    // Two ways to fail end in the same two fields: a file that was read but is no history, and an
    // exception while reading.
    outcome.report = ReadHistoryReport(path, options);
    if (!outcome.report.IsHistory()) {
      outcome.unreadable =
          path == kStandardInputName ? NotHistoryText(outcome.report) : SourceReason(path);
      outcome.reasonCode = ReasonCode(outcome.report.notHistory);
    }
  } catch (const std::exception& error) {
    // Caught here and kept as text, so that the loop in Run goes on to the next file.
    outcome.unreadable = error.what();
    outcome.reasonCode = ReasonCode(error);
  }
  return outcome;
}

int StatusOf(const FileOutcome& outcome) {
  // Comes first because HasProblems means something only for a file that was read as a history.
  if (!outcome.unreadable.empty()) return kExitUnreadable;
  return outcome.report.HasProblems() ? kExitProblems : kExitSound;
}

// How many gaps to list: the longest few, or all of them.
struct GapListing {
  // "--gaps all" sets the largest size_t here, and a number given with --gaps replaces the
  // default.
  std::size_t most = HistoryReport::kLargestGaps;
};

// ---- the table for people ----

// The report's rows, a label column and the value beside it. `width`: the widest line, on a
// terminal; lines are not broken elsewhere, so that a script reading them finds each row on one
// line. A value is broken only between words, and never after a word that ends in ':' ("2024:
// 8,760" stays together).
void PrintRows(std::ostream& out, const std::vector<ReportRow>& rows, std::optional<std::size_t> width) {
  for (const ReportRow& row : rows) {
    std::vector<std::string> pieces;
    // Cuts the value at its spaces and drops empty pieces, so several spaces in a row count as
    // one.
    for (std::size_t start = 0; start < row.value.size();) {
      const std::size_t end = std::min(row.value.find(' ', start), row.value.size());
      const std::string word = row.value.substr(start, end - start);
      if (!word.empty()) {
        // Joins the word to the piece before it, so WrapWords sees the two as one word and cannot
        // part them: "2024:" and "8,760" become "2024: 8,760". A joined piece that itself ends in
        // ':' takes the next word as well.
        if (!pieces.empty() && pieces.back().ends_with(':')) {
          pieces.back() += " " + word;
        } else {
          pieces.push_back(word);
        }
      }
      start = end + 1;
    }
    const std::string& name = row.label;
    // Values start in column 16: two spaces, then the label filled up to 14. "Records" has 7
    // letters and gets 7 spaces. A label of 14 or more gets a single space, and its value starts
    // further right.
    const std::string label = "  " + name + std::string(name.size() < 14 ? 14 - name.size() : 1, ' ');
    // Without a width the largest size_t is used, which no line reaches, so the row stays on one
    // line. Broken lines go on at column 16, under the value.
    out << WrapWords(pieces, width.value_or(std::numeric_limits<std::size_t>::max()), label, std::string(16, ' '))
        << '\n';
  }
}

void PrintTable(std::ostream& out, const FileOutcome& outcome, int minutesEast, const GapListing& listing) {
  out << (outcome.path == kStandardInputName ? "standard input" : Shown(out, outcome.path)) << '\n';
  // The rows for an unreadable file depend on whether it was read and found to be no history or
  // could not be read at all. The reason code tells the two apart, since the outcome keeps no
  // other trace of it.
  const std::vector<ReportRow> rows = outcome.unreadable.empty()
                                          ? ReportRows(outcome.report, {minutesEast, listing.most})
                                          : UnreadableRows(outcome.unreadable, outcome.reasonCode == ReasonCode(RefusalKind::NotAHistoryFile));
  // 1 is the descriptor of standard output.
  PrintRows(out, rows, TerminalLineWidth(1));
}

// ---- JSON for scripts ----

nlohmann::ordered_json PlaceJson(const std::optional<RecordPlace>& place) {
  // An absent place is null, not an empty object, so a script can test for it directly.
  if (!place) return nullptr;
  return {{"record", place->number}, {"offset", place->offset}};
}

nlohmann::ordered_json TimeJson(const std::optional<PlacedTime>& time, int minutesEast) {
  if (!time) return nullptr;
  // The place and the time share one object: the local and UTC times are added beside "record" and
  // "offset".
  nlohmann::ordered_json json = PlaceJson(time->place);
  json.update(LocalAndUtcJson(time->milliseconds, minutesEast));
  return json;
}

nlohmann::ordered_json OccurrencesJson(const Occurrences& what, int minutesEast) {
  nlohmann::ordered_json first = PlaceJson(what.first);
  // A place can be known without a time, as the two are separate fields; "first" then has the
  // record and offset alone. With neither, it stays null.
  if (what.firstMilliseconds) first.update(LocalAndUtcJson(*what.firstMilliseconds, minutesEast));
  return {{"count", what.count}, {"first", first}};
}

nlohmann::ordered_json MinuteJson(std::int64_t minute, int minutesEast) {
  // Minutes and milliseconds count from the same zero, so minute 1,440 becomes 86,400,000, one day
  // on.
  return LocalAndUtcJson(minute * kMillisecondsPerMinute, minutesEast);
}

nlohmann::ordered_json GapsJson(const HistoryReport& report, int minutesEast, const GapListing& listing) {
  // Starts as an array on purpose: a default value would be null, and a report without gaps should
  // give []. The other lists in this document do the same.
  nlohmann::ordered_json gaps = nlohmann::ordered_json::array();
  for (const CoverageGap& gap : ListedGaps(report, listing.most)) {
    // The gap lies between two minutes that both hold records, and both are told. "seconds"
    // repeats the length for scripts: 45 minutes are 2,700 seconds.
    gaps.push_back({{"minutes", gap.Minutes()},
                    {"seconds", gap.Minutes() * 60},
                    {"before", MinuteJson(gap.lastMinute, minutesEast)},
                    {"after", MinuteJson(gap.nextMinute, minutesEast)}});
  }
  const std::optional<std::int64_t> threshold = report.GapThresholdMinutes();
  // "count" is taken from the report, while "largest" holds just those chosen by --gaps, so it can
  // be shorter than the count.
  return {{"count", report.gapCount},
          {"longer_than_minutes", threshold ? nlohmann::ordered_json(*threshold) : nlohmann::ordered_json(nullptr)},
          {"largest", gaps}};
}

nlohmann::ordered_json DaysJson(const Coverage& coverage) {
  nlohmann::ordered_json clusters = nlohmann::ordered_json::array();
  for (const DayCluster& cluster : coverage.Clusters()) {
    clusters.push_back({{"first", DateText(cluster.firstDay)},
                        {"last", DateText(cluster.lastDay)},
                        {"days_with_records", cluster.daysWithData},
                        {"records", cluster.records}});
  }
  return {{"with_records", coverage.Days().size()},
          {"distinct_minutes", coverage.DistinctMinutes()},
          {"marked", coverage.MarkedDays()},
          {"clusters", clusters}};
}

// A trailer's time field (seconds since 1900 in UTC) as ISO 8601; null for 0, which no record has.
nlohmann::ordered_json StampJson(std::uint32_t stamp) {
  constexpr std::int64_t kDay1900 = 2;  // 1900-01-01 in days since 1899-12-30
  if (stamp == 0) return nullptr;
  // Widened to 64 bits before multiplying, because a 32-bit stamp times 1000 would wrap. A stamp
  // of 86,400 is one day; with the two days added it is day 3 after 1899-12-30, which is
  // 1900-01-02. The 0 is the offset, as the stamp is in UTC.
  return IsoDateTimeText(std::int64_t{stamp} * 1000 + kDay1900 * kMillisecondsPerDay, 0);
}

// The interval's changes, each with the last record's minute at the old one and the first at the new.
nlohmann::ordered_json IntervalChangesJson(const HistoryReport& report, int minutesEast) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const IntervalChange& change : report.intervalChanges) {
    // Unlike the gaps, these times are single strings in local time with their offset, not pairs
    // of local and UTC.
    list.push_back({{"until", IsoDateTimeText(change.untilMinute * 60'000, minutesEast)},
                    {"from", IsoDateTimeText(change.fromMinute * 60'000, minutesEast)},
                    {"before_minutes", change.beforeMinutes},
                    {"after_minutes", change.afterMinutes}});
  }
  // The count is the report's own and not the list's length, so a list that was cut short can be
  // recognised.
  return {{"count", report.intervalChangeCount}, {"list", list}};
}

// There is no default case, so a compiler can warn when a kind is added without its word. These
// words appear in the JSON and are read by scripts.
const char* FaultCode(RainFaultKind kind) {
  switch (kind) {
    case RainFaultKind::Jump: return "jump";
    case RainFaultKind::Glitch: return "glitch";
    case RainFaultKind::Reset: return "reset";
  }
  return "";
}

// The rain ledger's faults: counts by kind, and the first of them with time and millimetres.
nlohmann::ordered_json RainFaultsJson(const HistoryReport& report, int minutesEast) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const RainFault& fault : report.rainFaults) {
    // A fault's milliseconds are on the local clock. The UTC value is worked out first and then
    // written with offset 0: with minutesEast 60, 12:00 local is 11:00 in "utc".
    list.push_back({{"kind", FaultCode(fault.kind)},
                    {"record", fault.record},
                    {"local", IsoDateTimeText(fault.milliseconds, minutesEast)},
                    {"utc", IsoDateTimeText(ClockUtcMilliseconds(fault.milliseconds, minutesEast), 0)},
                    {"before_mm", ShortestDouble(fault.beforeMm)},
                    {"at_mm", ShortestDouble(fault.atMm)},
                    {"mm", ShortestDouble(fault.Millimetres())},
                    {"booked_mm", ShortestDouble(fault.bookedMm)}});
  }
  // The numbers per kind come from separate counters, not from the list, which may hold fewer
  // faults than were found.
  const RainFaultCounts& counts = report.rainFaultCounts;
  return {{"jumps", counts.jumps}, {"glitches", counts.glitches}, {"resets", counts.resets}, {"list", list}};
}

nlohmann::ordered_json FileJson(const FileOutcome& outcome, int minutesEast, const GapListing& listing) {
  const HistoryReport& report = outcome.report;
  // ordered_json keeps keys in the order they are added, so the order of the lines below is the
  // order in the document.
  nlohmann::ordered_json json = {{"path", outcome.path}};
  // An unreadable file has a path, "readable" and "reason" and nothing more; scripts have to test
  // "readable" before asking for any other key.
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
  // Made an object at once, so a file with no counted year gives {} and not null. JSON keys are
  // strings, hence to_string.
  nlohmann::ordered_json years = nlohmann::ordered_json::object();
  for (const auto& [year, count] : report.recordsPerYear) years[std::to_string(year)] = count;
  json["records_per_year"] = years;
  json["records_in_other_years"] = report.recordsInOtherYears;
  json["out_of_order"] = OccurrencesJson(report.outOfOrder, minutesEast);
  json["same_minute_pairs"] = OccurrencesJson(report.sameMinutePairs, minutesEast);
  json["doubled_minutes"] = OccurrencesJson(report.doubledMinutes, minutesEast);
  json["usual_interval_minutes"] = report.usualIntervalMinutes
                                     ? nlohmann::ordered_json(*report.usualIntervalMinutes)
                                     : nlohmann::ordered_json(nullptr);
  json["days"] = DaysJson(report.coverage);
  json["gaps"] = GapsJson(report, minutesEast, listing);
  json["in_the_future"] = OccurrencesJson(report.inTheFuture, minutesEast);
  json["not_a_date"] = OccurrencesJson(report.notADate, minutesEast);
  // The raw seconds are given beside their UTC text, so that a wrong field can be compared with
  // the bytes in the file. Without a trailer to check, the key is null rather than missing.
  if (report.trailer) {
    const TrailerCheck& trailer = *report.trailer;
    json["trailer"] = {{"record_count", trailer.recordCount},
                       {"first_time", trailer.firstTime},
                       {"last_time", trailer.lastTime},
                       {"expected_count", trailer.expectedCount},
                       {"expected_first_time", trailer.expectedFirst},
                       {"expected_last_time", trailer.expectedLast},
                       {"first_utc", StampJson(trailer.firstTime)},
                       {"last_utc", StampJson(trailer.lastTime)},
                       {"expected_first_utc", StampJson(trailer.expectedFirst)},
                       {"expected_last_utc", StampJson(trailer.expectedLast)},
                       {"agrees", trailer.Agrees()}};
  } else {
    json["trailer"] = nullptr;
  }
  // 0 stands for no interval known, and is told as null so that it is not taken for a length.
  json["first_interval_minutes"] = report.firstIntervalMinutes != 0 ? nlohmann::ordered_json(report.firstIntervalMinutes)
                                                                    : nlohmann::ordered_json(nullptr);
  json["interval_changes"] = IntervalChangesJson(report, minutesEast);
  json["rain_faults"] = RainFaultsJson(report, minutesEast);
  // ReadingsJson returns both parts in one object, which are lifted to the file's level here. The
  // object is const, and looking up a missing key in a const object is undefined, so both keys
  // have to be in it.
  const nlohmann::ordered_json readings = ReadingsJson(report, minutesEast);
  json["readings"] = readings["readings"];
  json["implausible"] = readings["implausible"];
  nlohmann::ordered_json problems = nlohmann::ordered_json::array();
  for (const std::string_view name : report.ProblemNames()) problems.push_back(name);
  json["problems"] = problems;
  // Follows the same test as the exit status, so "sound" is true just where StatusOf gives 0.
  json["sound"] = !report.HasProblems();
  return json;
}

}  // namespace

CLI::App* InfoCommand::Define(CLI::App& parent) {
  CLI::App* verb = parent.add_subcommand("info", "Tell what history files hold, writing nothing");
  // Two of the limits are inserted from the functions that word them, so the help follows when
  // they change. The exit statuses are plain text and have to be kept in step with the constants
  // above.
  verb->footer(
      "Reads each FILE once and tells: its kind (or why it is no history file), size and record "
      "count; the first and last record time; records per calendar year; records out of order, "
      "same-minute pairs and records in a minute an earlier one already held, how many and where and "
      "when the first is; the days that hold records; the logging interval in force and where it "
      "changes, and the gaps: runs of more than three intervals in force without a record, whatever "
      "the order of the records (the five "
      "longest, or as many as --gaps says); records later than now and, for 56-byte records, times "
      "that are no date; and for 36-byte records whether the trailer's count, first and last agree "
      "with the records; for each reading the lowest and highest value "
      "with their times and how many records lack it (the station's \"no data\" and values outside "
      "what a sensor reports are missing), and readings no weather gives (" + ImplausibleTemperatureText() + ", " +
      ImplausibleWindText() + ", a flag other than 1); and the rain total's faults, each with its "
      "time and millimetres: a jump between two counters, a glitch (one record that falls and comes "
      "back), a counter reset. The verdict names the file's problems, and the readings' apart. Gaps "
      "and the readings' problems are notes: they do not change the exit status.\n\n"
      "--plot draws a calendar of one FILE as an SVG picture: a row of day tiles per year, coloured "
      "by the share of the expected minutes that hold records, days with records out of order or in "
      "a doubled minute marked. An existing picture is refused unless --force is given, and is then "
      "replaced only once the new one is complete.\n\n"
      "Times are shown in the computer's standard time (no daylight saving) unless --utc-offset "
      "names another offset, and in UTC; the picture's days follow the same time. A FILE named - is "
      "standard input (./- is a file of that name). A progress line is shown while a large or slow "
      "file is read, when standard error is a terminal.\n\n"
      "--json prints one JSON document (\"schema\": 2) with the time basis and a report per file; "
      "times are ISO 8601 with their offset, and an unreadable file has a reason with a code beside "
      "its text.\n\n"
      "Exit status: 0 every file read and sound, 1 read but with problems, 3 a file could not be "
      "read, 4 the picture could not be written, 2 usage error.");
  // disable_flag_override turns "--json=false" into an error.
  verb->add_flag("--json", json_, "One JSON document instead of the table")->disable_flag_override();
  verb->add_option("--gaps", gaps_, "How many gaps to list, longest first: a number, or all (default 5)")
      ->option_text("N|all")
      ->check(Takes("a number or all", [](const std::string& text) {
        // At most nine digits pass, so the largest number is 999,999,999 and stoull in Run cannot
        // fail or overflow. A sign, a space or an empty text is refused.
        return text == "all" ||
               (!text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos);
      }));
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
  // One picture shows one file, so the count is checked before any file is read. Run relies on
  // this below, where a single outcome is kept for drawing.
  if (!plot_.empty() && files_.size() != 1)
    throw UsageError("--plot draws the calendar of one FILE, not of " + std::to_string(files_.size()),
                     HelpCommandOf("info"));
  // The first read would use up the stream, and a second "-" would find it empty.
  if (std::count(files_.begin(), files_.end(), kStandardInputName) > 1)
    throw UsageError("standard input (-) can be read once only", HelpCommandOf("info"));
  // A calendar that may not go where asked is refused before anything is read; the files are
  // still told, and the document says why there is no picture.
  nlohmann::ordered_json pictureReason = nullptr;
  bool pictureRefused = false;
  if (!plot_.empty()) {
    const Refusal refusal = PictureRefusal(err, "calendar", plot_, files_, {}, force_);
    if (refusal.refused()) {
      err << refusal.reason << '\n';
      // Kept for the JSON document, which is printed much later; standard error has the same text
      // already.
      pictureReason = {{"code", ReasonCode(refusal.kind)}, {"message", refusal.reason}};
      pictureRefused = true;
    }
  }
  basis_.Apply();
  // Asked once, so that the table, the JSON and the picture agree on the offset.
  const int minutesEast = basis_.MinutesEast();
  GapListing listing;
  // An empty text means --gaps was not given, and the default stays. Anything else has passed the
  // check in Define and is a plain number.
  if (gaps_ == "all") {
    listing.most = std::numeric_limits<std::size_t>::max();
  } else if (!gaps_.empty()) {
    listing.most = std::stoull(gaps_);
  }
  // --quiet wins over --json too: the document is then gathered but not printed.
  const bool table = !json_ && !quiet_;
  int status = kExitSound;
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  if (table) {
    const std::string basis = "Times in local standard time, UTC" + UtcOffsetText(minutesEast) + ", " + basis_.Source();
    out << WrapText(basis, TerminalLineWidth(1).value_or(std::numeric_limits<std::size_t>::max()), "", "  ") << '\n';
  }
  // Holds the one outcome to draw. It stays empty when no picture was asked for, when it was
  // refused, or when the file could not be read.
  std::optional<FileOutcome> drawn;
  for (const std::string& path : files_) {
    FileOutcome outcome = Examine(path, !quiet_);
    // Keeps the worst status, so a sound file after a bad one does not hide it.
    status = std::max(status, StatusOf(outcome));
    if (json_) {
      files.push_back(FileJson(outcome, minutesEast, listing));
    } else if (table) {
      out << '\n';
      PrintTable(out, outcome, minutesEast, listing);
    }
    // The move has to be the last use of outcome in the loop, since the JSON and the table read it
    // before.
    if (!plot_.empty() && !pictureRefused && outcome.unreadable.empty()) drawn = std::move(outcome);
  }
  if (drawn) {
    // A stop asked for while the picture is saved waits until it is in place or gone.
    const InterruptGuard interrupts;
    try {
      // The force flag goes along again, because a file can appear at this path after the check
      // made before reading; the write then fails with OutputExists.
      WriteSvgFile(plot_, CalendarPicture(drawn->path, drawn->report, minutesEast), force_);
      if (!json_) out << "\nCalendar written to " << Shown(out, plot_) << '\n';
    } catch (const std::exception& error) {
      // An existing picture gets the wording used for existing outputs, and other errors their own
      // text. The same message goes to standard error and into the JSON.
      const std::string message = dynamic_cast<const OutputExists*>(&error)
                                      ? FileExistsText(err, plot_)
                                      : "The calendar could not be written: " + Shown(err, error.what());
      err << message << '\n';
      pictureReason = {{"code", ReasonCode(error)}, {"message", message}};
      // Replaces the status of the file, which was read and so stands at 0 or 1.
      status = kExitPictureFailed;
    }
  } else if (pictureRefused) {
    // A refused picture gives 4 even if the file proved unreadable, replacing the 3 from the loop.
    status = kExitPictureFailed;
  } else if (!plot_.empty()) {
    // The status is 3 already from the file itself and stays so; the file's own entry tells why it
    // could not be read.
    err << "No calendar was drawn: " << Shown(err, files_.front()) << " could not be read\n";
  }
  if (json_ && !quiet_) {
    // The zone may be absent, and its name or abbreviation empty; each case gives null. "picture"
    // tests the status as well as drawn, because drawn is still set after a failed write.
    const std::optional<StandardZone> zone = basis_.Zone();
    PrintJson(out, {{"schema", kJsonSchema},
                    {"time_basis",
                     {{"utc_offset", UtcOffsetText(minutesEast)},
                      {"minutes_east", minutesEast},
                      {"from", basis_.SourceCode()},
                      {"zone", zone && !zone->name.empty() ? nlohmann::ordered_json(zone->name) : nullptr},
                      {"abbreviation",
                       zone && !zone->abbreviation.empty() ? nlohmann::ordered_json(zone->abbreviation) : nullptr},
                      {"source", basis_.Source()}}},
                    {"files", files},
                    {"picture", drawn && status != kExitPictureFailed ? nlohmann::ordered_json(plot_) : nullptr},
                    {"picture_reason", pictureReason}});
  }
  return status;
}

}  // namespace orvandel::cli
