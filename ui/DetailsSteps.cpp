#include "DetailsSteps.h"

#include <cstdio>
#include <filesystem>

#include "core/time/CalendarYear.h"
#include "core/time/MinuteKey.h"
#include "core/readings/RainFaultText.h"
#include "SourceSummaryLine.h"

namespace orvandel::ui {
namespace {

constexpr std::int64_t kMillisecondsPerMinute = 60'000;

std::string TimeText(std::int64_t milliseconds) {
  const RecordMinute minute = MinuteOfMilliseconds(milliseconds);
  const CivilDate date = DateOfDay(minute.day);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d", static_cast<long long>(date.year), date.month,
                date.day, minute.minuteOfDay / 60, minute.minuteOfDay % 60);
  return text;
}

std::string KindText(HistoryFormat format) {
  switch (format) {
    case HistoryFormat::Records36:
      return "36-byte records";
    case HistoryFormat::Records56:
      return "56-byte records";
    default:
      return "unrecognised";
  }
}

std::string NotHistoryText(NotHistory why) {
  switch (why) {
    case NotHistory::CannotOpen:
      return "not a history file: it could not be opened";
    case NotHistory::TooSmall:
      return "not a history file: smaller than 64 bytes";
    default:
      return "not a history file";
  }
}

std::string Occurred(const Occurrences& what) {
  if (what.count == 0) return "none";
  return GroupedNumber(what.count) + ", the first at record " + GroupedNumber(what.first->number);
}

std::string PerYear(const HistoryReport& report) {
  std::string years;
  for (const auto& [year, count] : report.recordsPerYear)
    years += (years.empty() ? "" : ", ") + std::to_string(year) + ": " + GroupedNumber(count);
  return years.empty() ? "none" : years;
}

// How many of the rain ledger's faults are shown one by one.
constexpr std::size_t kRainFaultsShown = 10;

void AddGaps(std::vector<ReportRow>& rows, const HistoryReport& report) {
  if (!report.usualIntervalMinutes) {
    rows.push_back({"Interval", "unknown"});
    return;
  }
  const std::int64_t interval = *report.usualIntervalMinutes * kMillisecondsPerMinute;
  std::string intervals = DurationText(report.intervalChanges.empty() || report.firstIntervalMinutes == 0
                                           ? interval
                                           : report.firstIntervalMinutes * kMillisecondsPerMinute);
  for (const IntervalChange& change : report.intervalChanges)
    intervals += " until " + TimeText(change.untilMinute * kMillisecondsPerMinute) + ", then " +
                 DurationText(change.afterMinutes * kMillisecondsPerMinute);
  rows.push_back({"Interval", intervals});
  const std::string limit = report.intervalChanges.empty() ? DurationText(interval * HistoryReport::kGapIntervals)
                                                           : "three intervals in force";
  if (report.gapCount == 0) {
    rows.push_back({"Gaps", "none longer than " + limit});
    return;
  }
  rows.push_back({"Gaps", GroupedNumber(report.gapCount) + " longer than " + limit});
  for (const CoverageGap& gap : report.largestGaps) {
    rows.push_back({"", DurationText(gap.Minutes() * kMillisecondsPerMinute) + " from " +
                            TimeText(gap.lastMinute * kMillisecondsPerMinute) + " to " +
                            TimeText(gap.nextMinute * kMillisecondsPerMinute)});
  }
}

}  // namespace

std::string DurationText(std::int64_t milliseconds) {
  const std::int64_t minutes = milliseconds / kMillisecondsPerMinute;
  const auto part = [](std::int64_t count, const char* unit) {
    return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
  };
  std::string text;
  const auto add = [&](std::int64_t count, const char* unit) {
    if (count != 0) text += (text.empty() ? "" : " ") + part(count, unit);
  };
  add(minutes / 1440, "day");
  add(minutes % 1440 / 60, "hour");
  add(minutes % 60, "minute");
  return text.empty() ? "less than a minute" : text;
}

std::vector<ReportRow> ReportRows(const HistoryReport& report) {
  if (!report.IsHistory()) return {{"Kind", NotHistoryText(report.notHistory)}};
  std::vector<ReportRow> rows{{"Kind", KindText(report.format)},
                              {"Size", GroupedNumber(report.size) + " bytes"},
                              {"Records", GroupedNumber(report.recordCount)}};
  if (report.first) rows.push_back({"First record", TimeText(report.first->milliseconds)});
  if (report.last) rows.push_back({"Last record", TimeText(report.last->milliseconds)});
  rows.push_back({"Per year", PerYear(report)});
  rows.push_back({"Out of order", Occurred(report.outOfOrder)});
  rows.push_back({"Same minute", Occurred(report.sameMinutePairs)});
  // A minute held again further on (a file pasted in twice) is no neighbour of its first.
  rows.push_back({"Doubled", Occurred(report.doubledMinutes)});
  AddGaps(rows, report);
  rows.push_back({"In the future", Occurred(report.inTheFuture)});
  if (report.format == HistoryFormat::Records56) rows.push_back({"Not a date", Occurred(report.notADate)});
  if (report.trailer) rows.push_back({"Trailer", report.trailer->Agrees() ? "agrees" : "disagrees"});
  // The readings' faults apart from the file's: the file may be sound.
  for (std::size_t i = 0; i < report.rainFaults.size() && i < kRainFaultsShown; ++i)
    rows.push_back({i == 0 ? "Rain faults" : "", RainFaultText(report.rainFaults[i])});
  std::string verdict = report.HasProblems() ? "read, with problems" : "read, sound";
  if (report.HasReadingProblems()) verdict += "; readings: " + report.ReadingProblemsText();
  rows.push_back({"Verdict", verdict});
  return rows;
}

Details MakeDetails(const std::string& path, const HistoryReport& report) {
  const std::u8string name = std::filesystem::path(std::u8string(path.begin(), path.end())).filename().u8string();
  Details details{"Details: " + std::string(name.begin(), name.end()), path, ReportRows(report), CoveragePicture(path, report), {}};
  if (details.picture) details.buttons.push_back({DetailsAction::SavePicture, "Save Picture...", "SavePictureButton"});
  if (report.IsHistory())
    details.buttons.push_back({DetailsAction::ExportReadings, "Export Readings...", "ExportReadingsButton"});
  // Offered only where info found something: a sound file has nothing a repair would change.
  if (report.IsHistory() && report.HasProblems())
    details.buttons.push_back({DetailsAction::Repair, "Repair...", "RepairButton"});
  return details;
}

}  // namespace orvandel::ui
