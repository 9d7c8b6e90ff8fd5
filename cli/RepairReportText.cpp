#include "RepairReportText.h"

#include <string>

#include "DateTimeMilliseconds.h"
#include "TextOutput.h"
#include "UnixTime.h"

namespace orvandel::cli {
namespace {

std::string Records(std::int64_t count) {
  return GroupedNumber(count) + (count == 1 ? " record" : " records");
}

// "2024-03-01 10:00:00, 2024-03-01 10:05:00, ..." for times; "5, 9" for record numbers.
std::string Examples(const ChangeCount& change, bool times) {
  std::string text;
  for (const std::int64_t example : change.first) {
    if (!text.empty()) text += ", ";
    text += times ? DateTimeText(example) : std::to_string(example);
  }
  if (change.count > static_cast<std::int64_t>(change.first.size())) text += ", ...";
  return text;
}

void Line(std::ostream& out, const std::string& what, const ChangeCount& change, bool times = true) {
  if (change.count == 0) return;
  out << "  " << what << ": " << Records(change.count) << " (" << (times ? "first: " : "records ")
      << Examples(change, times) << ")\n";
}

std::string StampText(std::uint32_t stamp) {
  if (stamp == 0) return "none";
  return DateTimeText(StampToLocalMilliseconds(stamp, LocalEpochMilliseconds()));
}

std::string ShiftsText(const RepairOptions& options) {
  std::string text;
  for (const TimeShift& shift : options.shifts) {
    if (!text.empty()) text += "; ";
    text += DateTimeText(shift.fromMilliseconds) + " to " + DateTimeText(shift.toMilliseconds) + " by " +
            (shift.minutes < 0 ? "" : "+") + std::to_string(shift.minutes) + " min";
  }
  return text;
}

std::string DayText(std::int64_t day) { return DateTimeText(day * kMillisecondsPerDay).substr(0, 10); }

// "2005-02-17 to 2005-02-18": the days a run of strays spans.
std::string SpanText(const DayCluster& run) {
  return DayText(run.firstDay) + (run.lastDay == run.firstDay ? "" : " to " + DayText(run.lastDay));
}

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
  out << "  Read " << Records(report.recordsRead) << ", kept " << GroupedNumber(report.recordsWritten) << '\n';
  if (!report.Changed()) {
    out << "  Nothing to repair: every record has a date and stands in order, each minute once"
        << (report.trailerBefore ? ", and the trailer agrees" : "") << '\n';
    return;
  }
  Line(out, "Moved in time (" + ShiftsText(options) + ")", report.shifted);
  Line(out, "Dropped, time is no date", report.notADate, false);
  if (options.keepFromMilliseconds)
    Line(out, "Dropped, before " + DateTimeText(*options.keepFromMilliseconds), report.droppedBefore);
  if (options.keepUntilMilliseconds)
    Line(out, "Dropped, at or after " + DateTimeText(*options.keepUntilMilliseconds), report.droppedAfter);
  for (std::size_t i = 0; i < report.filtered.size(); ++i)
    Line(out, "Dropped, " + report.filterReasons[i], report.filtered[i]);
  // The strays' filter is the last: its runs follow its line.
  for (const DayCluster& run : report.strays)
    out << "    " << SpanText(run) << ": " << Records(run.records) << ", more than a year from the rest\n";
  if (report.outOfOrder.count > 0)
    Line(out, "Out of order, put in order from " + GroupedNumber(report.ascendingRuns) + " ascending runs",
         report.outOfOrder);
  Line(out, "Dropped, same minute as a record kept", report.sameMinute);
  if (report.TrailerRebuilt()) {
    const TrailerFields& before = *report.trailerBefore;
    const TrailerFields& after = *report.trailerAfter;
    out << "  Trailer rebuilt: count " << GroupedNumber(before.count) << " -> " << GroupedNumber(after.count) << ", first "
        << StampText(before.first) << " -> " << StampText(after.first) << ", last " << StampText(before.last)
        << " -> " << StampText(after.last) << '\n';
  }
}

nlohmann::ordered_json RepairReportJson(const RepairReport& report, const RepairOptions& options) {
  nlohmann::ordered_json json;
  json["recordsRead"] = report.recordsRead;
  json["recordsWritten"] = report.recordsWritten;
  json["changed"] = report.Changed();
  nlohmann::ordered_json shifted = ChangeJson(report.shifted);
  shifted["spans"] = nlohmann::ordered_json::array();
  for (const TimeShift& shift : options.shifts)
    shifted["spans"].push_back({{"from", DateTimeText(shift.fromMilliseconds)},
                                {"to", DateTimeText(shift.toMilliseconds)},
                                {"minutes", shift.minutes}});
  json["shifted"] = shifted;
  json["notADate"] = ChangeJson(report.notADate, false);
  json["droppedBefore"] = ChangeJson(report.droppedBefore);
  json["droppedAfter"] = ChangeJson(report.droppedAfter);
  nlohmann::ordered_json filtered = nlohmann::ordered_json::array();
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
  if (report.trailerBefore && report.trailerAfter) {
    json["trailer"] = {{"rebuilt", report.TrailerRebuilt()},
                       {"before", TrailerJson(*report.trailerBefore)},
                       {"after", TrailerJson(*report.trailerAfter)}};
  }
  json["scratchFiles"] = report.scratchFiles;
  return json;
}

}  // namespace orvandel::cli
