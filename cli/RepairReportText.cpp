/*
 * Gives a repair's report in two forms. The text form prints the lines that RepairSummaryLines
 * makes, indented under the success line; the JSON form is built here, with one key per kind of
 * change. Kinds that changed nothing are still listed, with a count of 0, so scripts find the same
 * keys on each run; only the trailer can be absent.
 */
#include "RepairReportText.h"

#include <string>

#include "core/time/DateTimeMilliseconds.h"
#include "core/repair/RepairSummary.h"
#include "TextOutput.h"

namespace orvandel::cli {
namespace {

// Formats the day's midnight and cuts the text at the first space, which leaves the date.
std::string DayText(std::int64_t day) {
  const std::string text = DateTimeText(day * kMillisecondsPerDay);
  return text.substr(0, text.find(' '));
}

// With `times` false the examples are record numbers and go under "firstRecords", so a script
// cannot take them for times. `count` covers all changes, while the list holds just the examples
// the report kept; with none it is [] and not null, as it starts out as an array.
nlohmann::ordered_json ChangeJson(const ChangeCount& change, bool times = true) {
  nlohmann::ordered_json first = nlohmann::ordered_json::array();
  for (const std::int64_t example : change.first) {
    if (times) {
      first.push_back(DateTimeText(example));
    } else {
      first.push_back(example);
    }
  }
  return {{"count", change.count}, {times ? "first" : "firstRecords", first}};
}

nlohmann::ordered_json TrailerJson(const TrailerFields& fields) {
  return {{"count", fields.count}, {"first", fields.first}, {"last", fields.last}};
}

}  // namespace

void PrintRepairReport(std::ostream& out, const RepairReport& report, const RepairOptions& options) {
  for (const std::string& line : RepairSummaryLines(report, options)) out << "  " << line << '\n';
}

nlohmann::ordered_json RepairReportJson(const RepairReport& report, const RepairOptions& options) {
  nlohmann::ordered_json json;
  json["recordsRead"] = report.recordsRead;
  json["recordsWritten"] = report.recordsWritten;
  json["changed"] = report.Changed();
  nlohmann::ordered_json shifted = ChangeJson(report.shifted);
  shifted["spans"] = nlohmann::ordered_json::array();
  // The spans come from the options, not from what was found, so one that moved no record is
  // listed too. "to" is the last second inside the span.
  for (const TimeShift& shift : options.shifts)
    shifted["spans"].push_back({{"from", DateTimeText(shift.fromMilliseconds)},
                                {"to", DateTimeText(shift.LastSecondMilliseconds())},
                                {"minutes", shift.minutes}});
  json["shifted"] = shifted;
  // These records have no time that could be written as a date, so they are given by number.
  json["notADate"] = ChangeJson(report.notADate, false);
  json["droppedBefore"] = ChangeJson(report.droppedBefore);
  json["droppedAfter"] = ChangeJson(report.droppedAfter);
  nlohmann::ordered_json filtered = nlohmann::ordered_json::array();
  // filterReasons runs parallel to filtered: entry i names the filter whose count is entry i, so
  // both must be filled in the same order.
  for (std::size_t i = 0; i < report.filtered.size(); ++i) {
    nlohmann::ordered_json change = ChangeJson(report.filtered[i]);
    change["reason"] = report.filterReasons[i];
    filtered.push_back(change);
  }
  json["filtered"] = filtered;
  nlohmann::ordered_json strays = nlohmann::ordered_json::array();
  for (const DayCluster& run : report.strays)
    strays.push_back({{"first", DayText(run.firstDay)},
                      {"last", DayText(run.lastDay)},
                      {"daysWithRecords", run.daysWithData},
                      {"records", run.records}});
  json["strays"] = strays;
  json["outOfOrder"] = ChangeJson(report.outOfOrder);
  json["ascendingRuns"] = report.ascendingRuns;
  json["sameMinute"] = ChangeJson(report.sameMinute);
  // The trailer is reported only when its state is known both before and after; otherwise the key
  // is left out.
  if (report.trailerBefore && report.trailerAfter) {
    json["trailer"] = {{"rebuilt", report.TrailerRebuilt()},
                       {"before", TrailerJson(*report.trailerBefore)},
                       {"after", TrailerJson(*report.trailerAfter)}};
  }
  json["scratchFiles"] = report.scratchFiles;
  return json;
}

}  // namespace orvandel::cli
