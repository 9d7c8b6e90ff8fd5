#include "DetailsSteps.h"

#include <filesystem>

#include "WindowLanguage.h"
#include "core/time/DateTimeMilliseconds.h"
#include "core/time/UnixTime.h"

namespace orvandel::ui {

// The window shows every time in the computer's standard time, as the stations keep it: the
// offset the record times were made with, fixed at start-up (LocalEpoch).
int WindowMinutesEast() {
  return static_cast<int>((LocalEpochMilliseconds() - 2 * kMillisecondsPerDay) / kMillisecondsPerMinute);
}

std::vector<ReportRow> DetailsRows(const HistoryReport& report) {
  return ReportRows(report, {WindowMinutesEast(), HistoryReport::kLargestGaps, &WindowWording()});
}

bool RepairWouldChange(const HistoryReport& report) {
  if (!report.IsHistory()) return false;
  for (const std::string_view problem : report.ProblemNames())
    if (problem != "records in the future") return true;
  return false;
}

Details MakeDetails(const std::string& path, const HistoryReport& report) {
  const std::u8string name = std::filesystem::path(std::u8string(path.begin(), path.end())).filename().u8string();
  Details details{Fill(Translated("Window", "Details: %1"), {std::string(name.begin(), name.end())}),
                  path,
                  DetailsRows(report),
                  CoveragePicture(path, report, WindowWording()),
                  {},
                  CoveragePicture(path, report, EnglishWording())};
  if (details.picture)
    details.buttons.push_back({DetailsAction::SavePicture, Translated("Window", "Save Picture..."), "SavePictureButton"});
  if (report.IsHistory()) {
    details.buttons.push_back({DetailsAction::Weather, Translated("Window", "Weather..."), "WeatherButton"});
    details.buttons.push_back(
        {DetailsAction::ExportReadings, Translated("Window", "Export Readings..."), "ExportReadingsButton"});
  }
  // Offered only where info found something a repair changes: a sound file has nothing, and
  // records in the future stay as they are.
  if (RepairWouldChange(report)) details.buttons.push_back({DetailsAction::Repair, Translated("Window", "Repair..."), "RepairButton"});
  return details;
}

}  // namespace orvandel::ui
