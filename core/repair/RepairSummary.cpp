/*
 * Turns a finished repair's report into English lines. RepairSummaryLines opens with the totals,
 * stops early when nothing changed, and otherwise passes each kind of change to AddChange, which
 * leaves out those with a count of zero. The options are read only for the labels, such as the
 * shifts and the time bounds, so they must be the ones the repair ran with. RepairSummaryText
 * calls the same function and joins its lines, which keeps the two forms alike.
 */
#include "core/repair/RepairSummary.h"

#include "core/time/DateTimeMilliseconds.h"
#include "core/words/DateText.h"
#include "core/words/DateTimeText.h"
#include "core/words/GroupedNumber.h"
#include "core/time/UnixTime.h"

namespace orvandel {
namespace {

std::string Records(std::int64_t count) {
  return GroupedNumber(count) + (count == 1 ? " record" : " records");
}

// "2024-03-01 10:00:00, 2024-03-01 10:05:00, ..." for times; "5, 9" for record numbers.
std::string Examples(const ChangeCount& change, bool times) {
  std::string text;
  for (const std::int64_t example : change.first) {
    if (!text.empty()) text += ", ";
    text += times ? DateTimeText(example) : GroupedNumber(example);
  }
  // The change counts more records than it holds examples of: a count of 7 with 3 examples lists
  // the 3 and then ", ...".
  if (change.count > static_cast<std::int64_t>(change.first.size())) text += ", ...";
  return text;
}

// A count of zero adds no line, so callers can pass a change without testing it first. With
// `times` false the examples are record numbers: a count of 1 with example 5 gives "what: 1 record
// (record 5)".
void AddChange(std::vector<std::string>& lines, const std::string& what, const ChangeCount& change,
               bool times = true) {
  if (change.count == 0) return;
  const char* examples = times ? "first: " : (change.count == 1 ? "record " : "records ");
  lines.push_back(what + ": " + Records(change.count) + " (" + examples + Examples(change, times) + ")");
}

// A stamp of 0 stands for no time and must not reach the conversion, which would show it as a real
// date.
std::string StampText(std::uint32_t stamp) {
  if (stamp == 0) return "none";
  return DateTimeText(StampToLocalMilliseconds(stamp, LocalEpochMilliseconds()));
}

std::string ShiftsText(const RepairOptions& options) {
  std::string text;
  for (const TimeShift& shift : options.shifts) {
    if (!text.empty()) text += "; ";
    // std::to_string writes a minus sign but no plus, so the plus is added here: 60 gives "+60
    // min", -60 gives "-60 min".
    text += DateTimeText(shift.fromMilliseconds) + " to " + DateTimeText(shift.LastSecondMilliseconds()) + " by " +
            (shift.minutes < 0 ? "" : "+") + std::to_string(shift.minutes) + " min";
  }
  return text;
}

// "2005-02-17 to 2005-02-18": the days a run of strays spans.
std::string SpanText(const DayCluster& run) {
  return DateText(run.firstDay) + (run.lastDay == run.firstDay ? "" : " to " + DateText(run.lastDay));
}

std::string TrailerText(const TrailerFields& before, const TrailerFields& after) {
  return "Trailer rebuilt: count " + GroupedNumber(before.count) + " -> " + GroupedNumber(after.count) +
         ", first " + StampText(before.first) + " -> " + StampText(after.first) + ", last " +
         StampText(before.last) + " -> " + StampText(after.last);
}

}  // namespace

std::vector<std::string> RepairSummaryLines(const RepairReport& report, const RepairOptions& options) {
  std::vector<std::string> lines{"Read " + Records(report.recordsRead) + ", kept " +
                                 GroupedNumber(report.recordsWritten)};
  // An unchanged report ends here with two lines. The trailer is mentioned only if the file had
  // one.
  if (!report.Changed()) {
    lines.push_back(
        std::string("Nothing to repair: every record has a date and stands in order, each minute once") +
        (report.trailerBefore ? ", and the trailer agrees" : ""));
    return lines;
  }
  AddChange(lines, "Moved in time (" + ShiftsText(options) + ")", report.shifted);
  AddChange(lines, "Dropped, time is no date", report.notADate, false);
  // The bound is optional and the label dereferences it, so the label may be built only inside
  // this test. The same goes for the upper bound below.
  if (options.keepFromMilliseconds)
    AddChange(lines, "Dropped, before " + DateTimeText(*options.keepFromMilliseconds), report.droppedBefore);
  if (options.keepUntilMilliseconds)
    AddChange(lines, "Dropped, at or after " + DateTimeText(*options.keepUntilMilliseconds),
              report.droppedAfter);
  // The two lists run in parallel: filterReasons needs an entry for each entry of filtered, in the
  // same order.
  for (std::size_t i = 0; i < report.filtered.size(); ++i)
    AddChange(lines, "Dropped, " + report.filterReasons[i], report.filtered[i]);
  // The strays' filter is the last: its runs follow its line.
  for (const DayCluster& run : report.strays)
    lines.push_back("  " + SpanText(run) + ": " + Records(run.records) + ", more than a year from the rest");
  // AddChange would skip a count of zero anyway; the test spares building the label.
  if (report.outOfOrder.count > 0)
    AddChange(lines,
              "Out of order, put in order from " + GroupedNumber(report.ascendingRuns) + " ascending runs",
              report.outOfOrder);
  AddChange(lines, "Dropped, same minute as a record kept", report.sameMinute);
  // Both trailers are optional and dereferenced here, which relies on TrailerRebuilt() being true
  // only when both are set.
  if (report.TrailerRebuilt()) lines.push_back(TrailerText(*report.trailerBefore, *report.trailerAfter));
  if (report.TooSmallToReadBack())
    lines.push_back("Note: the repaired file holds " +
                    (report.recordsWritten == 0 ? std::string("no records") : Records(report.recordsWritten)) +
                    " in " + GroupedNumber(report.BytesWritten()) + " bytes; no history file smaller than " +
                    std::to_string(kSmallestHistoryFile) + " bytes can be read back");
  return lines;
}

std::string RepairSummaryText(const RepairReport& report, const RepairOptions& options) {
  std::string text;
  // The separator goes in front of each line but the first, so the text has no line end at its
  // close. This works because the first line is not empty.
  for (const std::string& line : RepairSummaryLines(report, options))
    text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace orvandel
