// Shows the details dialog of the history file named on the command line, as the Windows window
// shows it, for scripts/screenshot-details-windows to photograph.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <ctime>

#include "DetailsDialog.h"
#include "DetailsSteps.h"
#include "core/files/FileSystem.h"
#include "Wide.h"
#include "Win32Services.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  orvandel::ui::ChooseDesktopLanguage();  // as the window: the user's interface language
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  const std::string path = orvandel::ui::Narrow(argv[1]);
  orvandel::NativeFileSystem files;
  orvandel::ReportOptions options;
  options.fileSystem = &files;
  options.nowUnixSeconds = static_cast<std::int64_t>(std::time(nullptr));
  orvandel::ui::DetailsDialog dialog(nullptr, orvandel::ui::MakeDetails(path, orvandel::ReadHistoryReport(path, options)));
  dialog.RunModal();
  return 0;
}
