#include "RepairReportText.h"

#include <string>

#include "core/time/DateTimeMilliseconds.h"
#include "core/repair/RepairSummary.h"
#include "JsonReport.h"
#include "TextOutput.h"
#include "core/words/DateText.h"

namespace orvandel::cli {
namespace {

// The first few records a change touched: their times, or their numbers where they have no time.
nlohmann::ordered_json ChangeJson(const ChangeCount& change, bool times = true) {
  nlohmann::ordered_json first = nlohmann::ordered_json::array();
  for (const std::int64_t example : change.first) {
    if (times) {
      first.push_back(JsonTime(example));
    } else {
      first.push_back(example);
    }
  }
  return {{"count", change.count}, {times ? "first" : "first_records", first}};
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
  json["records_read"] = report.recordsRead;
  json["records_written"] = report.recordsWritten;
  json["changed"] = report.Changed();
  nlohmann::ordered_json shifted = ChangeJson(report.shifted);
  shifted["spans"] = nlohmann::ordered_json::array();
  for (const TimeShift& shift : options.shifts)
    shifted["spans"].push_back({{"from", JsonTime(shift.fromMilliseconds)},
                                {"to", JsonTime(shift.LastSecondMilliseconds())},
                                {"minutes", shift.minutes}});
  json["shifted"] = shifted;
  json["not_a_date"] = ChangeJson(report.notADate, false);
  json["dropped_before"] = ChangeJson(report.droppedBefore);
  json["dropped_after"] = ChangeJson(report.droppedAfter);
  nlohmann::ordered_json filtered = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < report.filtered.size(); ++i) {
    nlohmann::ordered_json change = ChangeJson(report.filtered[i]);
    change["reason"] = report.filterCodes[i];
    change["text"] = report.filterReasons[i];
    filtered.push_back(change);
  }
  json["filtered"] = filtered;
  nlohmann::ordered_json strays = nlohmann::ordered_json::array();
  for (const DayCluster& run : report.strays)
    strays.push_back({{"first", DateText(run.firstDay)},
                      {"last", DateText(run.lastDay)},
                      {"days_with_records", run.daysWithData},
                      {"records", run.records}});
  json["strays"] = strays;
  json["out_of_order"] = ChangeJson(report.outOfOrder);
  json["ascending_runs"] = report.ascendingRuns;
  json["same_minute"] = ChangeJson(report.sameMinute);
  if (report.trailerBefore && report.trailerAfter) {
    json["trailer"] = {{"rebuilt", report.TrailerRebuilt()},
                       {"before", TrailerJson(*report.trailerBefore)},
                       {"after", TrailerJson(*report.trailerAfter)}};
  }
  json["scratch_files"] = report.scratchFiles;
  return json;
}

}  // namespace orvandel::cli
