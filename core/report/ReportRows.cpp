/*
 * Turns a finished history report into labelled rows of text, each with a severity. A report that
 * is no history ends early in a single problem row; otherwise the rows are appended in a fixed
 * order, from the kind of file down to the verdict. The helpers share one object that joins the
 * wording with the offset from UTC, so that times and counts read alike throughout. The figures
 * are taken from the report as they are, except that a longer list of gaps than it keeps is
 * fetched from its coverage.
 */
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

// The rows' words: times in local standard time with UTC beside them, counts with the language's
// grouping, and every text through the wording.
class Words {
 public:
  Words(const Wording& wording, int minutesEast) : w(wording), minutesEast_(minutesEast) {}

  std::string Say(std::string_view translated, std::initializer_list<std::string_view> values) const {
    return Fill(translated, values);
  }
  std::string Count(std::int64_t number) const { return w.Count(number); }

  std::string Place(const RecordPlace& place) const {
    return Say(w.Text("Report", "record %1 (byte %2)"), {Count(place.number), Count(place.offset)});
  }

  std::string Time(std::int64_t milliseconds) const {
    // The stored time is local standard time, so the offset is taken off for the second one: with
    // 60 minutes east, 2024-01-02 00:00:00 is shown with 2024-01-01 23:00:00 UTC.
    const std::int64_t utc = ClockUtcMilliseconds(milliseconds, minutesEast_);
    return Say(w.Text("Report", "%1 (%2 UTC)"), {DateTimeText(milliseconds), DateTimeText(utc)});
  }

  std::string Placed(const PlacedTime& time) const {
    return Say(w.Text("Report", "%1, %2"), {Time(time.milliseconds), Place(time.place)});
  }

  // "3 records earlier than the one before, the first at 2024-01-02 00:00:00 (2024-01-01 23:00:00
  // UTC), record 17 (byte 576)": `one` and `many` are the sentence for a record and for more.
  ReportRow Occurred(const std::string& label, const Occurrences& what, std::string_view one,
                     std::string_view many) const {
    // Returning here also protects the dereferences below: the first place is read only when
    // something was counted, and must then be set. The row stays plain.
    if (what.count == 0) return {label, w.Text("Report", "none")};
    // The time is optional on its own, since a record can be counted without a usable one; then
    // its number and byte must do.
    const std::string first =
        what.firstMilliseconds ? Say(w.Text("Report", "%1, %2"), {Time(*what.firstMilliseconds), Place(*what.first)})
                               : Place(*what.first);
    // Both sentences take the count as %1 and the first occurrence as %2, so a caller's pair of
    // texts must keep to those two places.
    return {label, Say(what.count == 1 ? one : many, {Count(what.count), first}), RowSeverity::Problem};
  }

  // "every 5 minutes"
  std::string Every(std::int64_t minutes) const {
    return Say(minutes == 1 ? w.Text("Report", "every %1 minute") : w.Text("Report", "every %1 minutes"), {Count(minutes)});
  }

  // Held by reference, so the wording must outlive this object. It is public because the functions
  // below take their own texts from it.
  const Wording& w;

 private:
  int minutesEast_;
};

// "3 days 20 hours 40 minutes without records, after 2024-01-01 00:55 until 2024-01-05 00:45"
std::string GapText(const CoverageGap& gap, const Words& words) {
  // The gap is kept in whole minutes while the text functions take milliseconds, hence the factor
  // on all three values.
  return words.Say(words.w.Text("Report", "%1 without records, after %2 until %3"),
                   {DurationText(gap.Minutes() * kMillisecondsPerMinute, words.w),
                    MinuteText(gap.lastMinute * kMillisecondsPerMinute), MinuteText(gap.nextMinute * kMillisecondsPerMinute)});
}

// "2024: 8,760, 2025: 12, other years: 3" as pieces that a narrow table breaks between.
std::string PerYearText(const HistoryReport& report, const Words& words) {
  const Wording& w = words.w;
  std::string text;
  // Puts the comma before every piece but the first, so the pieces need not know which of them
  // comes last.
  const auto add = [&](const std::string& piece) { text += (text.empty() ? "" : ", ") + piece; };
  for (const auto& [year, count] : report.recordsPerYear)
    add(words.Say(w.Text("Report", "%1: %2"), {std::to_string(year), words.Count(count)}));
  // Records outside the years listed one by one are told as a single sum, and only if there are
  // some. With no piece at all the row reads "none".
  if (report.recordsInOtherYears > 0)
    add(words.Say(w.Text("Report", "other years: %1"), {words.Count(report.recordsInOtherYears)}));
  return text.empty() ? w.Text("Report", "none") : text;
}

void AddDays(std::vector<ReportRow>& rows, const HistoryReport& report, const Words& words) {
  const Wording& w = words.w;
  const std::vector<DayCluster> clusters = report.coverage.Clusters();
  // Without a day that holds records there is no row, rather than one that counts zero.
  if (clusters.empty()) return;
  const auto days = static_cast<std::int64_t>(report.coverage.Days().size());
  // The cluster text is joined on without a separator because it brings its own leading comma, or
  // is empty when the days form a single cluster.
  rows.push_back({w.Text("Report", "Days"),
                  words.Say(days == 1 ? w.Text("Report", "%1 day holds records") : w.Text("Report", "%1 days hold records"),
                            {words.Count(days)}) +
                      ClustersText(clusters, w)});
}

// How many interval changes are told one by one (rain faults: kRainFaultsTold).
constexpr std::size_t kIntervalChangesTold = 5;

// "every 60 minutes until 2024-03-21 00:00, then every 5 minutes", or "every 5 minutes throughout".
std::string IntervalsText(const HistoryReport& report, const Words& words) {
  const Wording& w = words.w;
  // A first interval of 0 stands for none known, and the usual one takes its place. That one is
  // dereferenced unchecked, so the caller must have made sure it is set, as AddGaps does.
  const std::int64_t first = report.firstIntervalMinutes != 0 ? report.firstIntervalMinutes : *report.usualIntervalMinutes;
  std::string text = words.Every(first);
  if (report.intervalChanges.empty()) return words.Say(w.Text("Report", "%1 throughout"), {text});
  // Each pass puts the whole sentence so far in as %1, so it grows at its end: "every 60 minutes"
  // becomes "every 60 minutes until 2024-03-21 00:00, then every 5 minutes", and the next change
  // carries on from there.
  for (std::size_t i = 0; i < report.intervalChanges.size() && i < kIntervalChangesTold; ++i) {
    const IntervalChange& change = report.intervalChanges[i];
    text = words.Say(w.Text("Report", "%1 until %2, then %3"),
                     {text, MinuteText(change.untilMinute * kMillisecondsPerMinute), words.Every(change.afterMinutes)});
  }
  // Taken from the full count, not from the length of the list. With 7 changes, 5 are told and
  // "and 2 more changes" follows; with 2 the difference is -3 and nothing is added.
  const std::int64_t more = report.intervalChangeCount - static_cast<std::int64_t>(kIntervalChangesTold);
  if (more > 0)
    text = words.Say(more == 1 ? w.Text("Report", "%1, and %2 more change") : w.Text("Report", "%1, and %2 more changes"),
                     {text, words.Count(more)});
  return text;
}

void AddGaps(std::vector<ReportRow>& rows, const HistoryReport& report, std::size_t gapsListed, const Words& words) {
  const Wording& w = words.w;
  // Without a usual interval there is no measure for a gap, so this one row stands for the whole
  // section. The code below relies on the value being set.
  if (!report.usualIntervalMinutes) {
    rows.push_back({w.Text("Report", "Interval"), w.Text("Report", "unknown (no two records a day or less apart)")});
    return;
  }
  rows.push_back({w.Text("Report", "Interval"), IntervalsText(report, words)});
  // One duration can be named as the limit only while the interval stays the same. Once it
  // changes, the limit changes with it, and the rule is told in words instead.
  const std::string limit = report.intervalChanges.empty()
                                ? DurationText(*report.GapThresholdMinutes() * kMillisecondsPerMinute, w)
                                : w.Text("Report", "three intervals in force");
  if (report.gapCount == 0) {
    rows.push_back({w.Text("Report", "Gaps"), words.Say(w.Text("Report", "none longer than %1"), {limit})});
    return;
  }
  // May hold fewer gaps than were counted, or none when the caller asks for 0. The heading below
  // has a form for each case: the bare count, all of them, or only the longest.
  const std::vector<CoverageGap> gaps = ListedGaps(report, gapsListed);
  const bool all = gaps.size() == static_cast<std::size_t>(report.gapCount);
  const std::string longer = words.Say(w.Text("Report", "%1 longer than %2"), {words.Count(report.gapCount), limit});
  rows.push_back({w.Text("Report", "Gaps"),
                  gaps.empty() ? longer
                  : all        ? words.Say(w.Text("Report", "%1, longest first:"), {longer})
                               : words.Say(w.Text("Report", "%1; the longest:"), {longer}),
                  RowSeverity::Note});
  // The empty label ties each gap to the "Gaps" row above, so these must follow it directly.
  for (const CoverageGap& gap : gaps) rows.push_back({"", GapText(gap, words), RowSeverity::Note});
}

// "3600000000 (2014-01-29 16:00:00 UTC)"; 0 is no time.
std::string StampText(std::uint32_t stamp, const Words& words) {
  constexpr std::int64_t kDay1900 = 2;  // 1900-01-01 in days since 1899-12-30
  if (stamp == 0) return "0";
  // The stamp counts seconds from 1900-01-01. It is widened before the multiplication because
  // 3600000000 * 1000 doesn't fit in 32 bits. That stamp is 41,666 days and 16 hours; the 2 days
  // added make it day 41,668 since 1899-12-30, which is 2014-01-29, at 16:00:00.
  return words.Say(words.w.Text("Report", "%1 (%2 UTC)"),
                   {std::to_string(stamp), DateTimeText(std::int64_t{stamp} * 1000 + kDay1900 * kMillisecondsPerDay)});
}

ReportRow TrailerRow(const TrailerCheck& trailer, const Words& words) {
  const Wording& w = words.w;
  // A field that agrees is shown once; one that doesn't is followed by what the records give, so
  // the reader sees which of the three is off and by how much.
  const auto field = [&](std::uint32_t stored, std::uint32_t expected, bool agrees) {
    return agrees ? StampText(stored, words)
                  : words.Say(w.Text("Report", "%1, the records say %2"), {StampText(stored, words), StampText(expected, words)});
  };
  const auto count = [&](std::uint32_t stored, std::uint32_t expected, bool agrees) {
    return agrees ? words.Count(stored)
                  : words.Say(w.Text("Report", "%1, the records say %2"), {words.Count(stored), words.Count(expected)});
  };
  // The word at the start and the severity both come from the check as a whole, while each field
  // is judged for itself: a wrong count alone reads like "disagrees: count 10, the records say
  // 12", with the two times shown plainly.
  return {w.Text("Report", "Trailer"),
          words.Say(trailer.Agrees() ? w.Text("Report", "agrees: count %1, first %2, last %3")
                                     : w.Text("Report", "disagrees: count %1, first %2, last %3"),
                    {count(trailer.recordCount, trailer.expectedCount, trailer.CountAgrees()),
                     field(trailer.firstTime, trailer.expectedFirst, trailer.FirstAgrees()),
                     field(trailer.lastTime, trailer.expectedLast, trailer.LastAgrees())}),
          ProblemIf(!trailer.Agrees())};
}

// Starts from a sound verdict and adds to it in order of weight: problems of the file first, then
// faulty readings, then gaps. Each later step wraps the sentence so far, as in "read, sound; 2
// gaps (a note, not a problem)".
ReportRow VerdictRow(const HistoryReport& report, const Words& words) {
  const Wording& w = words.w;
  ReportRow row{w.Text("Report", "Verdict"), w.Text("Report", "read, sound")};
  const std::vector<std::string_view> problems = report.ProblemNames();
  if (!problems.empty()) {
    std::string names;
    // The names arrive untranslated and are looked up one by one, so each needs an entry among the
    // "Report" texts to appear in another language.
    for (std::size_t i = 0; i < problems.size(); ++i) names += std::string(i ? ", " : "") + w.Text("Report", problems[i]);
    row = {row.label, words.Say(w.Text("Report", "read, with problems: %1"), {names}), RowSeverity::Problem};
  }
  if (report.HasReadingProblems()) {
    row.value = words.Say(w.Text("Report", "%1; readings: %2"),
                          {row.value, RainFaultSummary(report.rainFaultCounts, report.rainFaults, w)});
    // Raises a plain row only. Setting the note unconditionally would hide a problem found above;
    // the same holds for the gaps below.
    if (row.severity == RowSeverity::Plain) row.severity = RowSeverity::Note;
  }
  if (report.gapCount > 0) {
    row.value = words.Say(report.gapCount == 1 ? w.Text("Report", "%1; %2 gap (a note, not a problem)")
                                               : w.Text("Report", "%1; %2 gaps (a note, not a problem)"),
                          {row.value, words.Count(report.gapCount)});
    if (row.severity == RowSeverity::Plain) row.severity = RowSeverity::Note;
  }
  return row;
}

// The rain ledger's faults, each with its time and millimetres: a note, not a problem of the file.
void AddRainFaults(std::vector<ReportRow>& rows, const HistoryReport& report, const Words& words) {
  const Wording& w = words.w;
  // Bounded by the list as well as by the limit, since the report may hold fewer faults than the
  // limit allows.
  const std::size_t told = std::min(report.rainFaults.size(), static_cast<std::size_t>(kRainFaultsTold));
  for (std::size_t i = 0; i < told; ++i)
    rows.push_back({w.Text("Report", "Rain fault"), RainFaultText(report.rainFaults[i], w), RowSeverity::Note});
  // The total counts every fault, also those that the list doesn't hold. With 10 in total and 3
  // told, the row says "and 7 more"; with none left over there is no row.
  if (const std::int64_t more = report.rainFaultCounts.Total() - static_cast<std::int64_t>(told); more > 0)
    rows.push_back({"",
                    words.Say(w.Text("Report", "and %1 more (info --json lists the first %2)"),
                              {words.Count(more), words.Count(static_cast<std::int64_t>(RainLedger::kFaultsKept))}),
                    RowSeverity::Note});
}

}  // namespace

std::string ClustersText(const std::vector<DayCluster>& clusters, const Wording& w) {
  // Empty for fewer than two clusters, so callers can append the result to their count without a
  // test of their own.
  if (clusters.size() < 2) return {};
  std::string list;
  for (const DayCluster& cluster : clusters) {
    // A cluster of a single day is named by that date alone instead of as a range from the day to
    // itself.
    const std::string days = cluster.lastDay == cluster.firstDay
                                 ? DateText(cluster.firstDay)
                                 : Fill(w.Text("Report", "%1 to %2"), {DateText(cluster.firstDay), DateText(cluster.lastDay)});
    list += (list.empty() ? "" : ", ") +
            Fill(cluster.records == 1 ? w.Text("Report", "%1 (%2 record)") : w.Text("Report", "%1 (%2 records)"),
                 {days, w.Count(cluster.records)});
  }
  return Fill(w.Text("Report", ", in %1 clusters more than a year apart: %2"),
              {w.Count(static_cast<std::int64_t>(clusters.size())), list});
}

std::vector<CoverageGap> ListedGaps(const HistoryReport& report, std::size_t most) {
  // The report counts all gaps but keeps only the longest, so equal numbers mean that the kept
  // list is complete.
  const bool allKept = static_cast<std::int64_t>(report.largestGaps.size()) == report.gapCount;
  // The kept list is enough when it is long enough or complete, and it is all there is when no
  // threshold is known. Being sorted longest first, its front is the answer. With 10 kept of 40,
  // asking for 3 copies the first three, while asking for 20 goes on to the coverage.
  if (most <= report.largestGaps.size() || allKept || !report.GapThresholdMinutes())
    return {report.largestGaps.begin(),
            report.largestGaps.begin() + static_cast<std::ptrdiff_t>(std::min(most, report.largestGaps.size()))};
  // Searches the coverage again with the limit in force at each point, so that the longer list
  // follows the same rule for what a gap is. The limit is dereferenced on the strength of the
  // threshold tested above.
  return report.coverage.LongestGaps(*report.GapLimitInForce(), most).longest;
}

std::vector<ReportRow> ReportRows(const HistoryReport& report, const RowChoices& choices) {
  // Dereferenced without a test: the choices may name another wording, but never a null one.
  const Wording& w = *choices.wording;
  // Everything below takes a history for granted, so a report that is none leaves here with its
  // one row.
  if (!report.IsHistory()) return UnreadableRows(NotHistoryText(report, w), true, w);
  const Words words(w, choices.minutesEast);
  std::vector<ReportRow> rows{{w.Text("Report", "Kind"), KindDescription(report.format, w)},
                              {w.Text("Report", "Size"), BytesText(report.size, w)},
                              {w.Text("Report", "Records"), words.Count(report.recordCount)}};
  if (report.first) rows.push_back({w.Text("Report", "First record"), words.Placed(*report.first)});
  if (report.last) rows.push_back({w.Text("Report", "Last record"), words.Placed(*report.last)});
  // Told only where they differ from the first and last: records out of order.
  if (report.earliest && report.earliest->place.number != report.first->place.number)
    rows.push_back({w.Text("Report", "Earliest"), words.Placed(*report.earliest)});
  if (report.latest && report.latest->place.number != report.last->place.number)
    rows.push_back({w.Text("Report", "Latest"), words.Placed(*report.latest)});
  rows.push_back({w.Text("Report", "Per year"), PerYearText(report, words)});
  rows.push_back(words.Occurred(w.Text("Report", "Out of order"), report.outOfOrder,
                                w.Text("Report", "%1 record earlier than the one before, the first at %2"),
                                w.Text("Report", "%1 records earlier than the one before, the first at %2")));
  rows.push_back(words.Occurred(w.Text("Report", "Same minute"), report.sameMinutePairs,
                                w.Text("Report", "%1 record in the same minute as the one before, the first at %2"),
                                w.Text("Report", "%1 records in the same minute as the one before, the first at %2")));
  // A minute held again further on (a file pasted in twice) is no neighbour of its first.
  rows.push_back(words.Occurred(w.Text("Report", "Doubled"), report.doubledMinutes,
                                w.Text("Report", "%1 record in a minute an earlier record already held, the first at %2"),
                                w.Text("Report", "%1 records in a minute an earlier record already held, the first at %2")));
  AddDays(rows, report, words);
  AddGaps(rows, report, choices.gapsListed, words);
  rows.push_back(words.Occurred(w.Text("Report", "In the future"), report.inTheFuture,
                                w.Text("Report", "%1 record later than now, the first at %2"),
                                w.Text("Report", "%1 records later than now, the first at %2")));
  // Told for this format only; for others the row is left out rather than shown as "none".
  if (report.format == HistoryFormat::Records56)
    rows.push_back(words.Occurred(w.Text("Report", "Not a date"), report.notADate,
                                  w.Text("Report", "%1 record whose time is no number or out of range, the first at %2"),
                                  w.Text("Report", "%1 records whose time is no number or out of range, the first at %2")));
  // Without a trailer there is nothing to compare, and its absence is not reported here.
  if (report.trailer) rows.push_back(TrailerRow(*report.trailer, words));
  AddReadingRows(rows, report, w);
  AddRainFaults(rows, report, words);
  // Comes last as the sum of the rows above. It is worked out from the report itself, not from
  // their severities, so a new problem row doesn't change the verdict by itself.
  rows.push_back(VerdictRow(report, words));
  return rows;
}

// The flag chooses only the sentence around the reason; either way the result is a single row
// marked as a problem.
std::vector<ReportRow> UnreadableRows(const std::string& why, bool noHistoryFile, const Wording& w) {
  // A file that could not be read may well be a history file: said as its code says.
  return {{w.Text("Report", "Kind"),
           Fill(noHistoryFile ? w.Text("Report", "not a history file: %1") : w.Text("Report", "cannot be read: %1"), {why}),
           RowSeverity::Problem}};
}

std::string NotHistoryText(const HistoryReport& report, const Wording& w) {
  switch (report.notHistory) {
    case NotHistory::CannotOpen:
      return w.Text("Report", "it could not be opened");
    case NotHistory::TooSmall:
      return TooSmallText(report.size, w);
    // Takes every value without a case of its own, so a new reason would read as unrecognised
    // until it is given one.
    default:
      return UnrecognisedText(report.size, w);
  }
}

}  // namespace orvandel
