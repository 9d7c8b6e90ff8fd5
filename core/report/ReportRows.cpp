#include "core/report/ReportRows.h"

#include <algorithm>

#include "core/readings/RainFaultText.h"
#include "core/report/ReadingRows.h"
#include "core/time/DateTimeMilliseconds.h"
#include "core/words/ByteSize.h"
#include "core/words/DateText.h"
#include "core/words/DateTimeText.h"
#include "core/words/DurationText.h"
#include "core/words/GroupedNumber.h"
#include "core/words/KindName.h"
#include "core/words/NoHistoryText.h"

namespace orvandel {
namespace {

RowSeverity ProblemIf(bool problem) { return problem ? RowSeverity::Problem : RowSeverity::Plain; }

// Times as the rows show them: local standard time, and UTC beside it.
class Words {
 public:
  explicit Words(int minutesEast) : minutesEast_(minutesEast) {}

  static std::string Place(const RecordPlace& place) {
    return "record " + GroupedNumber(place.number) + " (byte " + GroupedNumber(place.offset) + ")";
  }

  std::string Time(std::int64_t milliseconds) const {
    const std::int64_t utc = ClockUtcMilliseconds(milliseconds, minutesEast_);
    return DateTimeText(milliseconds) + " (" + DateTimeText(utc) + " UTC)";
  }

  std::string Placed(const PlacedTime& time) const { return Time(time.milliseconds) + ", " + Place(time.place); }

  // "3 records earlier than the one before, the first at 2024-01-02 00:00:00 (2024-01-01 23:00:00
  // UTC), record 17 (byte 576)"
  ReportRow Occurred(const std::string& label, const Occurrences& what, const std::string& description) const {
    if (what.count == 0) return {label, "none"};
    return {label,
            GroupedNumber(what.count) + (what.count == 1 ? " record " : " records ") + description +
                ", the first at " + (what.firstMilliseconds ? Time(*what.firstMilliseconds) + ", " : "") +
                Place(*what.first),
            RowSeverity::Problem};
  }

 private:
  int minutesEast_;
};

// "3 days 20 hours 40 minutes without records, after 2024-01-01 00:55 until 2024-01-05 00:45"
std::string GapText(const CoverageGap& gap) {
  return DurationText(gap.Minutes() * kMillisecondsPerMinute) + " without records, after " +
         MinuteText(gap.lastMinute * kMillisecondsPerMinute) + " until " +
         MinuteText(gap.nextMinute * kMillisecondsPerMinute);
}

// "2024: 8,760, 2025: 12, other years: 3" as pieces that a narrow table breaks between.
std::string PerYearText(const HistoryReport& report) {
  std::string text;
  for (const auto& [year, count] : report.recordsPerYear)
    text += (text.empty() ? "" : ", ") + std::to_string(year) + ": " + GroupedNumber(count);
  if (report.recordsInOtherYears > 0)
    text += (text.empty() ? "" : ", ") + std::string("other years: ") + GroupedNumber(report.recordsInOtherYears);
  return text.empty() ? "none" : text;
}

void AddDays(std::vector<ReportRow>& rows, const HistoryReport& report) {
  const std::vector<DayCluster> clusters = report.coverage.Clusters();
  if (clusters.empty()) return;
  const auto days = static_cast<std::int64_t>(report.coverage.Days().size());
  rows.push_back({"Days", GroupedNumber(days) + (days == 1 ? " day holds" : " days hold") + " records" +
                              ClustersText(clusters)});
}

// How many interval changes are told one by one (rain faults: kRainFaultsTold).
constexpr std::size_t kIntervalChangesTold = 5;

// "every 60 minutes until 2024-03-21 00:00, then every 5 minutes", or "every 5 minutes throughout".
std::string IntervalsText(const HistoryReport& report) {
  const auto every = [](std::int64_t minutes) {
    return "every " + GroupedNumber(minutes) + (minutes == 1 ? " minute" : " minutes");
  };
  const std::int64_t first = report.firstIntervalMinutes != 0 ? report.firstIntervalMinutes : *report.usualIntervalMinutes;
  std::string text = every(first);
  if (report.intervalChanges.empty()) return text + " throughout";
  for (std::size_t i = 0; i < report.intervalChanges.size() && i < kIntervalChangesTold; ++i) {
    const IntervalChange& change = report.intervalChanges[i];
    text += " until " + MinuteText(change.untilMinute * kMillisecondsPerMinute) + ", then " + every(change.afterMinutes);
  }
  const std::int64_t more = report.intervalChangeCount - static_cast<std::int64_t>(kIntervalChangesTold);
  if (more > 0) text += ", and " + GroupedNumber(more) + (more == 1 ? " more change" : " more changes");
  return text;
}

void AddGaps(std::vector<ReportRow>& rows, const HistoryReport& report, std::size_t gapsListed) {
  if (!report.usualIntervalMinutes) {
    rows.push_back({"Interval", "unknown (no two records a day or less apart)"});
    return;
  }
  rows.push_back({"Interval", IntervalsText(report)});
  const std::string limit = report.intervalChanges.empty()
                                ? DurationText(*report.GapThresholdMinutes() * kMillisecondsPerMinute)
                                : "three intervals in force";
  if (report.gapCount == 0) {
    rows.push_back({"Gaps", "none longer than " + limit});
    return;
  }
  const std::vector<CoverageGap> gaps = ListedGaps(report, gapsListed);
  const bool all = gaps.size() == static_cast<std::size_t>(report.gapCount);
  rows.push_back({"Gaps",
                  GroupedNumber(report.gapCount) + " longer than " + limit +
                      (gaps.empty() ? "" : all ? ", longest first:" : "; the longest:"),
                  RowSeverity::Note});
  for (const CoverageGap& gap : gaps) rows.push_back({"", GapText(gap), RowSeverity::Note});
}

// "3600000000 (2014-01-29 16:00:00 UTC)"; 0 is no time.
std::string StampText(std::uint32_t stamp) {
  constexpr std::int64_t kDay1900 = 2;  // 1900-01-01 in days since 1899-12-30
  if (stamp == 0) return "0";
  return std::to_string(stamp) + " (" +
         DateTimeText(std::int64_t{stamp} * 1000 + kDay1900 * kMillisecondsPerDay) + " UTC)";
}

ReportRow TrailerRow(const TrailerCheck& trailer) {
  const auto field = [](std::uint32_t stored, std::uint32_t expected, bool agrees) {
    return StampText(stored) + (agrees ? "" : ", the records say " + StampText(expected));
  };
  const auto count = [](std::uint32_t stored, std::uint32_t expected, bool agrees) {
    return GroupedNumber(stored) + (agrees ? "" : ", the records say " + GroupedNumber(expected));
  };
  return {"Trailer",
          std::string(trailer.Agrees() ? "agrees" : "disagrees") + ": count " +
              count(trailer.recordCount, trailer.expectedCount, trailer.CountAgrees()) + ", first " +
              field(trailer.firstTime, trailer.expectedFirst, trailer.FirstAgrees()) + ", last " +
              field(trailer.lastTime, trailer.expectedLast, trailer.LastAgrees()),
          ProblemIf(!trailer.Agrees())};
}

ReportRow VerdictRow(const HistoryReport& report) {
  ReportRow row{"Verdict", "read, sound"};
  const std::vector<std::string_view> problems = report.ProblemNames();
  if (!problems.empty()) {
    row = {"Verdict", "read, with problems: ", RowSeverity::Problem};
    for (std::size_t i = 0; i < problems.size(); ++i) row.value += std::string(i ? ", " : "") + std::string(problems[i]);
  }
  if (report.HasReadingProblems()) {
    row.value += "; readings: " + report.ReadingProblemsText();
    if (row.severity == RowSeverity::Plain) row.severity = RowSeverity::Note;
  }
  if (report.gapCount > 0) {
    row.value += "; " + GroupedNumber(report.gapCount) + (report.gapCount == 1 ? " gap" : " gaps") +
                 " (a note, not a problem)";
    if (row.severity == RowSeverity::Plain) row.severity = RowSeverity::Note;
  }
  return row;
}

// The rain ledger's faults, each with its time and millimetres: a note, not a problem of the file.
void AddRainFaults(std::vector<ReportRow>& rows, const HistoryReport& report) {
  const std::size_t told = std::min(report.rainFaults.size(), static_cast<std::size_t>(kRainFaultsTold));
  for (std::size_t i = 0; i < told; ++i) rows.push_back({"Rain fault", RainFaultText(report.rainFaults[i]), RowSeverity::Note});
  if (const std::int64_t more = report.rainFaultCounts.Total() - static_cast<std::int64_t>(told); more > 0)
    rows.push_back({"", "and " + GroupedNumber(more) + " more (info --json lists the first " +
                            GroupedNumber(static_cast<std::int64_t>(RainLedger::kFaultsKept)) + ")",
                    RowSeverity::Note});
}

}  // namespace

std::string ClustersText(const std::vector<DayCluster>& clusters) {
  if (clusters.size() < 2) return {};
  std::string text = ", in " + GroupedNumber(static_cast<std::int64_t>(clusters.size())) + " clusters more than a year apart: ";
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    const DayCluster& cluster = clusters[i];
    text += (i == 0 ? "" : ", ") + DateText(cluster.firstDay);
    if (cluster.lastDay != cluster.firstDay) text += " to " + DateText(cluster.lastDay);
    text += " (" + GroupedNumber(cluster.records) + (cluster.records == 1 ? " record)" : " records)");
  }
  return text;
}

std::vector<CoverageGap> ListedGaps(const HistoryReport& report, std::size_t most) {
  const bool allKept = static_cast<std::int64_t>(report.largestGaps.size()) == report.gapCount;
  if (most <= report.largestGaps.size() || allKept || !report.GapThresholdMinutes())
    return {report.largestGaps.begin(),
            report.largestGaps.begin() + static_cast<std::ptrdiff_t>(std::min(most, report.largestGaps.size()))};
  return report.coverage.LongestGaps(*report.GapLimitInForce(), most).longest;
}

std::vector<ReportRow> ReportRows(const HistoryReport& report, const RowChoices& choices) {
  if (!report.IsHistory()) return UnreadableRows(NotHistoryText(report));
  const Words words(choices.minutesEast);
  std::vector<ReportRow> rows{{"Kind", KindDescription(report.format)},
                              {"Size", BytesText(report.size)},
                              {"Records", GroupedNumber(report.recordCount)}};
  if (report.first) rows.push_back({"First record", words.Placed(*report.first)});
  if (report.last) rows.push_back({"Last record", words.Placed(*report.last)});
  // Told only where they differ from the first and last: records out of order.
  if (report.earliest && report.earliest->place.number != report.first->place.number)
    rows.push_back({"Earliest", words.Placed(*report.earliest)});
  if (report.latest && report.latest->place.number != report.last->place.number)
    rows.push_back({"Latest", words.Placed(*report.latest)});
  rows.push_back({"Per year", PerYearText(report)});
  rows.push_back(words.Occurred("Out of order", report.outOfOrder, "earlier than the one before"));
  rows.push_back(words.Occurred("Same minute", report.sameMinutePairs, "in the same minute as the one before"));
  // A minute held again further on (a file pasted in twice) is no neighbour of its first.
  rows.push_back(words.Occurred("Doubled", report.doubledMinutes, "in a minute an earlier record already held"));
  AddDays(rows, report);
  AddGaps(rows, report, choices.gapsListed);
  rows.push_back(words.Occurred("In the future", report.inTheFuture, "later than now"));
  if (report.format == HistoryFormat::Records56)
    rows.push_back(words.Occurred("Not a date", report.notADate, "whose time is no number or out of range"));
  if (report.trailer) rows.push_back(TrailerRow(*report.trailer));
  AddReadingRows(rows, report);
  AddRainFaults(rows, report);
  rows.push_back(VerdictRow(report));
  return rows;
}

std::vector<ReportRow> UnreadableRows(const std::string& why, bool noHistoryFile) {
  // A file that could not be read may well be a history file: said as its code says.
  return {{"Kind", (noHistoryFile ? "not a history file: " : "cannot be read: ") + why, RowSeverity::Problem}};
}

std::string NotHistoryText(const HistoryReport& report) {
  switch (report.notHistory) {
    case NotHistory::CannotOpen:
      return "it could not be opened";
    case NotHistory::TooSmall:
      return TooSmallText(report.size);
    default:
      return UnrecognisedText(report.size);
  }
}

}  // namespace orvandel
