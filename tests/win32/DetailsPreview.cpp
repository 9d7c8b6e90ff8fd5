// Shows the details dialog of the history file named on the command line, as the Windows window
// shows it, or with "weather" after the file its weather dialog, for
// scripts/screenshot-details-windows to photograph.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <ctime>

#include "DetailsDialog.h"
#include "DetailsSteps.h"
#include "WeatherDialog.h"
#include "WeatherSteps.h"
#include "core/files/FileSystem.h"
#include "Wide.h"
#include "Win32Services.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2 && !(argc == 3 && std::wstring(argv[2]) == L"weather")) return 2;
  orvandel::ui::ChooseDesktopLanguage();  // as the window: the user's interface language
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  const std::string path = orvandel::ui::Narrow(argv[1]);
  if (argc == 3) {
    orvandel::SummaryOutcome outcome;
    orvandel::ResultText result;
    orvandel::SummariseWeather(path, orvandel::ui::WeatherReading(), outcome, result);
    if (!result.empty()) return 1;
    orvandel::ui::WeatherDialog dialog(nullptr, orvandel::ui::MakeWeather(path, outcome));
    // The year before the latest, as the user chooses it: the latest of a file may have begun
    // only just.
    const HWND years = GetDlgItem(dialog.Handle(), orvandel::ui::WeatherDialog::kYears);
    if (SendMessageW(years, CB_GETCOUNT, 0, 0) > 1) {
      SendMessageW(years, CB_SETCURSEL, 1, 0);
      SendMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(orvandel::ui::WeatherDialog::kYears, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(years));
    }
    dialog.RunModal();
    return 0;
  }
  orvandel::NativeFileSystem files;
  orvandel::ReportOptions options;
  options.fileSystem = &files;
  options.nowUnixSeconds = static_cast<std::int64_t>(std::time(nullptr));
  orvandel::ui::DetailsDialog dialog(nullptr, orvandel::ui::MakeDetails(path, orvandel::ReadHistoryReport(path, options)));
  dialog.RunModal();
  return 0;
}
