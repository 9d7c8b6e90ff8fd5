#pragma once
// What the details view of a chosen source shows, once for both windows: the report on the file
// as rows of a table (the rows info prints, core/report/ReportRows), the coverage calendar when
// there is one, and what can be done with the file. A window draws it; reading the file runs
// through the window's OperationRunner.

#include <optional>
#include <string>
#include <vector>

#include "core/report/HistoryReport.h"
#include "core/report/ReportRows.h"
#include "plot/Shapes.h"

namespace orvandel::ui {

// What can be done with the file from its details. Each has its caption here and its step in
// FormSteps; a window makes a button for each one Details offers.
enum class DetailsAction { SavePicture, ExportReadings, Repair, Weather };

struct DetailsButton {
  DetailsAction action;
  std::string caption;
  std::string name;  // the button's component name in both windows
};

struct Details {
  std::string title;  // the dialog's caption
  std::string path;
  std::vector<ReportRow> rows;
  std::optional<plot::Picture> picture;  // in the window's language
  std::vector<DetailsButton> buttons;
  // The picture as Save Picture writes it: in English, as every file speaks; none where the
  // picture has no language of its own.
  std::optional<plot::Picture> filePicture = std::nullopt;
};

// The offset east of UTC, in minutes, of the computer's standard time: the window's time basis.
int WindowMinutesEast();

// The report's rows as info shows them, times in the computer's standard time and in UTC.
std::vector<ReportRow> DetailsRows(const HistoryReport& report);

// The coverage calendar of the file the report is on, when the layout can make one.
std::optional<plot::Picture> CoveragePicture(const std::string& path, const HistoryReport& report,
                                             const Wording& wording);

// Whether a repair of the file the report is on would change it: it mends what info calls problems
// but for records in the future, which it keeps.
bool RepairWouldChange(const HistoryReport& report);

// Everything the dialog shows for `path`, from its report.
Details MakeDetails(const std::string& path, const HistoryReport& report);

}  // namespace orvandel::ui
