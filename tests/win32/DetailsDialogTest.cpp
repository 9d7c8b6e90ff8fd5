// The Windows details dialog's buttons: one per action the details offer, in a row with Close,
// each calling the handler; sized for their captions at every DPI and font the window meets;
// and dialogs or runs started from them belong to the dialog. Needs a display (under Wine, an
// X server).
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ControlsSeen.h"
#include "DetailsDialog.h"
#include "GdiObjects.h"
#include "ModalOwner.h"
#include "ProgressDialog.h"
#include "Wide.h"
#include "Win32OperationRunner.h"
#include "Win32Services.h"
#include "WindowLanguage.h"
#include "core/report/HistoryReport.h"
#include "support/HistoryFixtures.h"

namespace {

using orvandel::ui::DetailsAction;
using orvandel::ui::DetailsDialog;

using orvandel::testing::DialogTest;
using orvandel::testing::PlaceOf;
using orvandel::testing::Text;

// What a caption takes in its control's own font.
SIZE CaptionSize(HWND control) {
  const HDC context = GetDC(control);
  const HGDIOBJ previous =
      SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  const std::wstring caption = Text(control);
  SIZE size{};
  GetTextExtentPoint32W(context, caption.c_str(), static_cast<int>(caption.size()), &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(context, &metrics);
  size.cy = metrics.tmHeight;
  SelectObject(context, previous);
  ReleaseDC(control, context);
  return size;
}

orvandel::plot::Picture SmallPicture() {
  orvandel::plot::Picture picture;
  picture.width = 300;
  picture.height = 80;
  picture.shapes.push_back(orvandel::plot::Rectangle{10, 10, 20, 12, {200, 0, 0}, std::nullopt, ""});
  return picture;
}

// The details as ui/ makes them for a file with a picture, its actions named as in both windows;
// one caption long enough to need more than the designed width.
orvandel::ui::Details DetailsWithActions() {
  return {"Details: history.dat",
          "C:\\history.dat",
          {{"Kind", "36-byte records"}, {"Records", "1,234"}},
          SmallPicture(),
          {{DetailsAction::SavePicture, "Save Picture...", "SavePictureButton"},
           {DetailsAction::ExportReadings, "Export Readings / Messwerte exportieren...",
            "ExportReadingsButton"}}};
}

using DetailsDialogTest = DialogTest;

TEST_F(DetailsDialogTest, ShowsAButtonPerActionInARowEndingWithClose) {
  const orvandel::ui::Details details = DetailsWithActions();
  const DetailsDialog dialog(nullptr, details);
  const HWND close = GetDlgItem(dialog.Handle(), IDCANCEL);
  std::vector<HWND> row;
  for (std::size_t i = 0; i < details.buttons.size(); ++i) {
    const HWND button = dialog.ButtonNamed(details.buttons[i].name);
    ASSERT_TRUE(button) << details.buttons[i].name;
    EXPECT_EQ(GetDlgCtrlID(button), DetailsDialog::kFirstAction + static_cast<int>(i));
    EXPECT_EQ(Text(button), orvandel::ui::Widen(details.buttons[i].caption));
    row.push_back(button);
  }
  EXPECT_FALSE(dialog.ButtonNamed("NoSuchButton"));
  row.push_back(close);
  // Left to right in the order offered, on one line, below the calendar; Tab visits them so.
  const HWND picture = GetDlgItem(dialog.Handle(), DetailsDialog::kPicture);
  HWND previous = GetDlgItem(dialog.Handle(), DetailsDialog::kReport);
  for (std::size_t i = 0; i < row.size(); ++i) {
    EXPECT_EQ(PlaceOf(row[i]).top, PlaceOf(close).top) << i;
    EXPECT_GE(PlaceOf(row[i]).top, PlaceOf(picture).bottom) << i;
    if (i > 0) {
      EXPECT_GT(PlaceOf(row[i]).left, PlaceOf(row[i - 1]).right) << i;
    }
    EXPECT_EQ(GetNextDlgTabItem(dialog.Handle(), previous, FALSE), row[i]) << i;
    previous = row[i];
  }
  // Without actions: Close alone, as before.
  orvandel::ui::Details plain = details;
  plain.buttons.clear();
  const DetailsDialog alone(nullptr, plain);
  EXPECT_FALSE(GetDlgItem(alone.Handle(), DetailsDialog::kFirstAction));
  EXPECT_TRUE(GetDlgItem(alone.Handle(), IDCANCEL));
}

// More actions than one row of the screen takes (long captions, as a translation may make them):
// the buttons go on further rows, every one whole inside the dialog and none over another.
TEST_F(DetailsDialogTest, ButtonsTooWideForOneRowWrapInsideTheDialog) {
  orvandel::ui::Details details = DetailsWithActions();
  const std::string longer = " / a caption long enough that four of them fill the screen's width...";
  details.buttons = {{DetailsAction::SavePicture, "Save Picture" + longer, "SavePictureButton"},
                     {DetailsAction::Weather, "Weather" + longer, "WeatherButton"},
                     {DetailsAction::ExportReadings, "Export Readings" + longer, "ExportReadingsButton"},
                     {DetailsAction::Repair, "Repair" + longer, "RepairButton"}};
  const DetailsDialog dialog(nullptr, details);
  RECT client{};
  GetClientRect(dialog.Handle(), &client);
  std::vector<RECT> places;
  for (const auto& button : details.buttons) places.push_back(PlaceOf(dialog.ButtonNamed(button.name)));
  places.push_back(PlaceOf(GetDlgItem(dialog.Handle(), IDCANCEL)));
  const RECT picture = PlaceOf(GetDlgItem(dialog.Handle(), DetailsDialog::kPicture));
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_GE(places[i].left, client.left) << i;
    EXPECT_LE(places[i].right, client.right) << i;
    EXPECT_LE(places[i].bottom, client.bottom) << i;
    EXPECT_GE(places[i].top, picture.bottom) << i;
    for (std::size_t j = 0; j < i; ++j) {
      RECT both{};
      EXPECT_FALSE(IntersectRect(&both, &places[i], &places[j])) << i << " over " << j;
    }
  }
  EXPECT_GT(places.back().top, places.front().top);  // more than one row
}

TEST_F(DetailsDialogTest, EachButtonCallsTheHandlerWithItsActionFromTheMouseAndTheKeyboard) {
  std::vector<DetailsAction> acted;
  const DetailsDialog dialog(nullptr, DetailsWithActions(),
                             [&](DetailsAction action) { acted.push_back(action); });
  ShowWindow(dialog.Handle(), SW_SHOWNOACTIVATE);
  const HWND save = dialog.ButtonNamed("SavePictureButton");
  const HWND exportReadings = dialog.ButtonNamed("ExportReadingsButton");
  SendMessageW(exportReadings, BM_CLICK, 0, 0);
  SendMessageW(save, BM_CLICK, 0, 0);
  EXPECT_EQ(acted, (std::vector{DetailsAction::ExportReadings, DetailsAction::SavePicture}));

  // The focused button is the one Enter presses; Close is no longer the default meanwhile.
  SetFocus(exportReadings);
  ASSERT_EQ(GetFocus(), exportReadings);
  EXPECT_TRUE(SendMessageW(exportReadings, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
  EXPECT_FALSE(SendMessageW(GetDlgItem(dialog.Handle(), IDCANCEL), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
  MSG enter{exportReadings, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(IsDialogMessageW(dialog.Handle(), &enter));
  ASSERT_EQ(acted.size(), 3u);
  EXPECT_EQ(acted.back(), DetailsAction::ExportReadings);
  // Back on the report, Enter closes the dialog again.
  SetFocus(GetDlgItem(dialog.Handle(), DetailsDialog::kReport));
  EXPECT_TRUE(SendMessageW(GetDlgItem(dialog.Handle(), IDCANCEL), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
}

// Where the dialog is drawn: the designed scale, three larger ones, and a wider font at the
// designed scale.
struct Setting {
  const char* name;
  UINT dpi;
  bool wideFont;
};
constexpr Setting kSettings[] = {
    {"96 DPI", 96, false},
    {"120 DPI", 120, false},
    {"144 DPI", 144, false},
    {"192 DPI", 192, false},
    {"a wide font at 96 DPI", 96, true},
};

TEST_F(DetailsDialogTest, ButtonsFitTheirCaptionsAtEveryScaleAndFont) {
  const orvandel::ui::GdiObject<HFONT> wide(
      CreateFontW(-20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma"));
  int designedWidth = 0;
  for (const Setting& setting : kSettings) {
    const orvandel::ui::Details details = DetailsWithActions();
    const DetailsDialog dialog(nullptr, details);
    if (setting.dpi != USER_DEFAULT_SCREEN_DPI) {
      RECT suggested{};
      GetWindowRect(dialog.Handle(), &suggested);
      SendMessageW(dialog.Handle(), WM_DPICHANGED, MAKEWPARAM(setting.dpi, setting.dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    }
    if (setting.wideFont)
      SendMessageW(dialog.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(wide.get()), TRUE);
    RECT client{};
    GetClientRect(dialog.Handle(), &client);
    std::vector<HWND> row;
    for (const auto& button : details.buttons) row.push_back(dialog.ButtonNamed(button.name));
    row.push_back(GetDlgItem(dialog.Handle(), IDCANCEL));
    for (std::size_t i = 0; i < row.size(); ++i) {
      const RECT place = PlaceOf(row[i]);
      const SIZE caption = CaptionSize(row[i]);
      // The caption with room for the button's frame each side, never narrower than designed.
      EXPECT_GE(place.right - place.left, caption.cx + 8) << setting.name << ", button " << i;
      EXPECT_GE(place.right - place.left, MulDiv(75, static_cast<int>(setting.dpi), 96)) << setting.name;
      EXPECT_GE(place.bottom - place.top, caption.cy + 4) << setting.name << ", button " << i;
      EXPECT_LE(place.right, client.right) << setting.name << ", button " << i;
      EXPECT_LE(place.bottom, client.bottom) << setting.name << ", button " << i;
      if (i > 0) {
        EXPECT_GT(place.left, PlaceOf(row[i - 1]).right) << setting.name << ", button " << i;
      }
    }
    if (setting.dpi == USER_DEFAULT_SCREEN_DPI && !setting.wideFont)
      designedWidth = PlaceOf(row[1]).right - PlaceOf(row[1]).left;
    if (setting.wideFont) {
      EXPECT_GT(PlaceOf(row[1]).right - PlaceOf(row[1]).left, designedWidth);  // it widened
    }
    // The report and the calendar stay whole above them.
    for (const int id : {DetailsDialog::kReport, DetailsDialog::kPicture}) {
      const RECT place = PlaceOf(GetDlgItem(dialog.Handle(), id));
      EXPECT_LE(place.right, client.right) << setting.name << ", " << id;
      EXPECT_LE(place.bottom, PlaceOf(row[0]).top) << setting.name << ", " << id;
    }
    RECT picture{};
    GetClientRect(GetDlgItem(dialog.Handle(), DetailsDialog::kPicture), &picture);
    EXPECT_EQ(picture.right, MulDiv(300, static_cast<int>(setting.dpi), 96)) << setting.name;
  }
}

TEST_F(DetailsDialogTest, ACalendarTallerThanTheScreenScrollsAndTheButtonsStayOnIt) {
  orvandel::ui::Details details = DetailsWithActions();
  details.picture->height = 4000;  // some thirty years
  details.picture->shapes.push_back(
      orvandel::plot::Rectangle{10, 3980, 20, 12, {0, 0, 200}, std::nullopt, ""});
  const DetailsDialog dialog(nullptr, details);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(dialog.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT frame{};
  GetWindowRect(dialog.Handle(), &frame);
  EXPECT_GE(frame.top, monitor.rcWork.top);
  EXPECT_LE(frame.bottom, monitor.rcWork.bottom);
  const HWND picture = GetDlgItem(dialog.Handle(), DetailsDialog::kPicture);
  RECT shown{};
  GetClientRect(picture, &shown);
  EXPECT_EQ(shown.right, 300);  // the scroll bar beside the calendar, not over it
  SCROLLINFO range{};
  range.cbSize = sizeof range;
  range.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(picture, SB_VERT, &range));
  EXPECT_EQ(range.nMax + 1, 4000);
  EXPECT_EQ(static_cast<int>(range.nPage), shown.bottom);
  SendMessageW(picture, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(GetScrollPos(picture, SB_VERT), 4000 - shown.bottom);
  SendMessageW(picture, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_LT(GetScrollPos(picture, SB_VERT), 4000 - shown.bottom);
  SendMessageW(picture, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(GetScrollPos(picture, SB_VERT), 0);
  // From the keyboard too: a stop after the report, scrolled with the keys.
  EXPECT_EQ(GetNextDlgTabItem(dialog.Handle(), GetDlgItem(dialog.Handle(), DetailsDialog::kReport), FALSE),
            picture);
  SendMessageW(picture, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(GetScrollPos(picture, SB_VERT), 4000 - shown.bottom);
  SendMessageW(picture, WM_KEYDOWN, VK_PRIOR, 0);
  EXPECT_EQ(GetScrollPos(picture, SB_VERT), 4000 - 2 * shown.bottom);
  SendMessageW(picture, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(GetScrollPos(picture, SB_VERT), 0);
  // A calendar that fits has no bar.
  const DetailsDialog small(nullptr, DetailsWithActions());
  EXPECT_FALSE(GetWindowLongPtrW(GetDlgItem(small.Handle(), DetailsDialog::kPicture), GWL_STYLE) &
               WS_VSCROLL);
}

// A century's counts in one row, as a damaged file spanning a hundred years gives them.
std::string CenturyPerYear() {
  std::string years;
  for (int year = 1925; year <= 2024; ++year) years += (years.empty() ? "" : ", ") + std::to_string(year) + ": 52,560";
  return years;
}

// What a text takes in a control's own font.
int TextWidth(HWND control, const std::wstring& text) {
  const HDC context = GetDC(control);
  const HGDIOBJ previous =
      SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(context, previous);
  ReleaseDC(control, context);
  return size.cx;
}

// The report as the list holds it: a label and a value per line.
std::vector<std::pair<std::wstring, std::wstring>> ListedRows(HWND list) {
  std::vector<std::pair<std::wstring, std::wstring>> rows;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    std::pair<std::wstring, std::wstring> texts;
    for (int column = 0; column < 2; ++column) {
      wchar_t text[1024] = L"";
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = text;
      item.cchTextMax = 1024;
      SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
      (column == 0 ? texts.first : texts.second) = text;
    }
    rows.push_back(texts);
  }
  return rows;
}

// The dialog speaks the user's interface language: German where Windows speaks German (the test
// run with LANG=de_DE.UTF-8, which Wine takes as the user's language, expects it), English
// elsewhere; counts grouped as the language groups them.
TEST_F(DetailsDialogTest, SpeaksTheUsersInterfaceLanguage) {
  const char* expected = std::getenv("ORVANDEL_EXPECT_LANGUAGE");
  const bool german = expected && std::string_view(expected) == "de";
  orvandel::ui::ChooseDesktopLanguage();
  struct BackToEnglish {
    ~BackToEnglish() { orvandel::ui::ChooseLanguage("en"); }
  } backToEnglish;
  orvandel::testing::TempDir folder;
  std::vector<orvandel::testing::Bytes> records;
  for (std::uint32_t i = 0; i < 3717; ++i)
    records.push_back(orvandel::testing::Record36(orvandel::testing::Stamp(2024, 3, 1) + i * 300));
  const std::string path = folder.Path("big.dat");
  orvandel::testing::WriteFile(path, orvandel::testing::File36(records));
  const orvandel::ui::Details details = orvandel::ui::MakeDetails(path, orvandel::ReadHistoryReport(path, {}));
  const DetailsDialog dialog(nullptr, details);
  EXPECT_EQ(Text(dialog.Handle()), L"Details: big.dat");
  const auto rows = ListedRows(GetDlgItem(dialog.Handle(), DetailsDialog::kReport));
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[2].first, german ? L"Datens\u00e4tze" : L"Records");
  EXPECT_EQ(rows[2].second, german ? L"3.717" : L"3,717");
  EXPECT_EQ(Text(dialog.ButtonNamed("SavePictureButton")), german ? L"Bild speichern..." : L"Save Picture...");
}

TEST_F(DetailsDialogTest, ALongRowWrapsWholeAndTheDialogFitsTheScreenAtEveryScale) {
  const std::string perYear = CenturyPerYear();
  for (const Setting& setting : kSettings) {
    orvandel::ui::Details details = DetailsWithActions();
    details.rows = {{"Kind", "36-byte records"}, {"Per year", perYear}, {"Verdict", "read, with problems"}};
    details.picture->height = 4000;
    details.picture->width = 724;
    DetailsDialog dialog(nullptr, details);
    if (setting.dpi != USER_DEFAULT_SCREEN_DPI) {
      RECT suggested{};
      GetWindowRect(dialog.Handle(), &suggested);
      SendMessageW(dialog.Handle(), WM_DPICHANGED, MAKEWPARAM(setting.dpi, setting.dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(dialog.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT frame{};
    GetWindowRect(dialog.Handle(), &frame);
    EXPECT_GE(frame.left, monitor.rcWork.left) << setting.name;
    EXPECT_GE(frame.top, monitor.rcWork.top) << setting.name;
    EXPECT_LE(frame.right, monitor.rcWork.right) << setting.name;
    EXPECT_LE(frame.bottom, monitor.rcWork.bottom) << setting.name;
    RECT client{};
    GetClientRect(dialog.Handle(), &client);
    const RECT close = PlaceOf(GetDlgItem(dialog.Handle(), IDCANCEL));
    EXPECT_LE(close.bottom, client.bottom) << setting.name;
    EXPECT_LE(close.right, client.right) << setting.name;

    // The row goes on over lines of its own, each within the value's column, and every year's
    // count is there, the last one included.
    const HWND list = GetDlgItem(dialog.Handle(), DetailsDialog::kReport);
    const auto rows = ListedRows(list);
    const int valueColumn = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
    std::wstring joined;
    bool inRow = false;
    for (const auto& [label, value] : rows) {
      if (label == L"Per year") inRow = true;
      else if (!label.empty()) inRow = false;
      if (!inRow) continue;
      joined += (joined.empty() ? L"" : L" ") + value;
      EXPECT_LE(TextWidth(list, value), valueColumn) << setting.name;
    }
    EXPECT_GT(rows.size(), details.rows.size()) << setting.name;
    EXPECT_EQ(joined, orvandel::ui::Widen(perYear)) << setting.name;
    EXPECT_EQ(rows.back().first, L"Verdict") << setting.name;
  }
}

// The progress of a run started where the owner reaches beyond the screen: whole on the screen,
// and Enter or Space cancels, as its one button, the default, says.
TEST_F(DetailsDialogTest, TheProgressDialogOpensOnTheScreenAndEnterOrSpaceCancels) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const HWND owner = CreateWindowExW(0, WC_STATICW, L"owner", WS_POPUP | WS_VISIBLE, monitor.rcWork.right - 100,
                                     monitor.rcWork.bottom - 50, 300, 200, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(owner);
  const std::pair<UINT, WPARAM> keys[] = {{WM_KEYDOWN, VK_RETURN}, {WM_KEYDOWN, VK_SPACE}};
  for (const auto& [message, key] : keys) {
    int cancels = 0;
    const orvandel::ui::ProgressDialog progress(owner, {"Exporting...", "C:\\history.csv"}, [&] { ++cancels; });
    RECT frame{};
    GetWindowRect(progress.Handle(), &frame);
    EXPECT_LE(frame.right, monitor.rcWork.right);
    EXPECT_LE(frame.bottom, monitor.rcWork.bottom);
    ShowWindow(progress.Handle(), SW_SHOWNORMAL);
    SetActiveWindow(progress.Handle());
    const HWND cancel = GetDlgItem(progress.Handle(), IDCANCEL);
    EXPECT_EQ(GetFocus(), cancel) << key;
    // As the runner's loop serves them: through the dialog manager.
    MSG down{GetFocus(), message, key, 0, 0, {}};
    MSG up{GetFocus(), WM_KEYUP, key, 0, 0, {}};
    if (!IsDialogMessageW(progress.Handle(), &down)) DispatchMessageW(&down);
    if (!IsDialogMessageW(progress.Handle(), &up)) DispatchMessageW(&up);
    EXPECT_EQ(cancels, 1) << key;
  }
  DestroyWindow(owner);
}

// What the test saw from inside an action: who owned what, and how often it was entered.
struct NestedRun {
  std::atomic<int> entered{0};
  std::atomic<HWND> progressOwner{nullptr};
  HWND modalTop = nullptr;
  bool ownerEnabled = true;
  bool focusCameBack = false;
};

BOOL CALLBACK FindOwnedVisible(HWND window, LPARAM parameter) {
  auto* found = reinterpret_cast<std::pair<HWND, HWND>*>(parameter);
  if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == found->first) {
    found->second = window;
    return FALSE;
  }
  return TRUE;
}

TEST_F(DetailsDialogTest, DialogsAndRunsStartedFromItBelongToItAndHoldItsInput) {
  const HWND main = CreateWindowExW(0, WC_STATICW, L"main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(main);
  orvandel::ui::Win32OperationRunner runner;
  runner.SetWindow(main);
  const DWORD guiThread = GetCurrentThreadId();
  NestedRun seen;
  DetailsDialog* shown = nullptr;
  const auto act = [&](DetailsAction) {
    ++seen.entered;
    seen.modalTop = orvandel::ui::ModalTop(main);
    seen.ownerEnabled = IsWindowEnabled(main);
    const HWND dialog = shown->Handle();
    const HWND button = shown->ButtonNamed("ExportReadingsButton");
    // A run long enough for its progress dialog; a click and a key meanwhile must not reach the
    // details, whose action would otherwise start a second run inside the first.
    runner.Run(
        [&](const orvandel::OperationOptions&) {
          std::this_thread::sleep_for(orvandel::ui::Win32OperationRunner::kDialogDelay +
                                      std::chrono::milliseconds(300));
          std::pair<HWND, HWND> found{dialog, nullptr};
          EnumThreadWindows(guiThread, &FindOwnedVisible, reinterpret_cast<LPARAM>(&found));
          seen.progressOwner = found.second ? GetWindow(found.second, GW_OWNER) : nullptr;
          PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
          PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
          PostMessageW(button, WM_KEYDOWN, VK_SPACE, 0);
          PostMessageW(button, WM_KEYUP, VK_SPACE, 0);
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
        },
        {}, {"Exporting...", "C:\\history.csv"});
    // A dialog opened over this one and closed again: the activation, and with it the focus,
    // comes back to the button the user pressed.
    orvandel::ui::Details nestedDetails{"nested", "", {}, std::nullopt, {}};
    DetailsDialog nested(orvandel::ui::ModalTop(main), nestedDetails);
    PostMessageW(nested.Handle(), WM_CLOSE, 0, 0);
    nested.RunModal();
    seen.focusCameBack = GetFocus() == button;
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  };
  DetailsDialog dialog(main, DetailsWithActions(), act);
  shown = &dialog;
  PostMessageW(dialog.ButtonNamed("ExportReadingsButton"), BM_CLICK, 0, 0);
  dialog.RunModal();

  EXPECT_EQ(seen.entered, 1);
  EXPECT_EQ(seen.modalTop, dialog.Handle());
  EXPECT_FALSE(seen.ownerEnabled);
  EXPECT_EQ(seen.progressOwner.load(), dialog.Handle());
  EXPECT_TRUE(seen.focusCameBack);
  EXPECT_TRUE(IsWindowEnabled(main));  // given back once the dialog closed
  EXPECT_EQ(orvandel::ui::ModalTop(main), main);
  DestroyWindow(main);
}

// The message box the test answers: found among the thread's windows, its owner noted, then
// confirmed, from a timer that runs inside the box's own message loop.
HWND boxOwner = nullptr;

BOOL CALLBACK AnswerMessageBox(HWND window, LPARAM) {
  wchar_t kind[16] = L"";
  GetClassNameW(window, kind, 16);
  if (!IsWindowVisible(window) || wcscmp(kind, L"#32770") != 0) return TRUE;
  boxOwner = GetWindow(window, GW_OWNER);
  SendMessageW(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK AnswerWhenShown(HWND, UINT, UINT_PTR timer, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), &AnswerMessageBox, 0);
  if (boxOwner) KillTimer(nullptr, timer);
}

TEST_F(DetailsDialogTest, AMessageFromAnActionBelongsToTheDialogAndLeavesTheWindowDisabled) {
  const HWND main = CreateWindowExW(0, WC_STATICW, L"main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
  orvandel::ui::Win32Services services;
  services.SetOwner(main);
  HWND details = nullptr;
  bool mainEnabledAfterTheBox = true;
  boxOwner = nullptr;
  const auto act = [&](DetailsAction) {
    details = orvandel::ui::ModalTop(main);
    SetTimer(nullptr, 0, 100, &AnswerWhenShown);
    EXPECT_EQ(services.ShowMessage({orvandel::ui::Message::Icon::None, "Orvandel", "Saved.",
                                    orvandel::ui::Message::Buttons::Ok, orvandel::ui::Answer::Ok}),
              orvandel::ui::Answer::Ok);
    mainEnabledAfterTheBox = IsWindowEnabled(main);
    PostMessageW(details, WM_CLOSE, 0, 0);
  };
  // The action is pressed once the dialog serves its messages.
  const auto press = [](HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    const HWND dialog = FindWindowW(L"TDetailsDialog", L"Details: history.dat");
    PostMessageW(GetDlgItem(dialog, DetailsDialog::kFirstAction), BM_CLICK, 0, 0);
  };
  SetTimer(nullptr, 0, 50, press);
  services.ShowDetails(DetailsWithActions(), act);

  ASSERT_TRUE(details);
  EXPECT_NE(details, main);
  EXPECT_EQ(boxOwner, details);
  EXPECT_FALSE(mainEnabledAfterTheBox);  // the details dialog still holds the window
  EXPECT_TRUE(IsWindowEnabled(main));
  DestroyWindow(main);
}

TEST_F(DetailsDialogTest, ClosesWhenItsOwnerGoes) {
  const HWND main = CreateWindowExW(0, WC_STATICW, L"main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
  DetailsDialog dialog(main, DetailsWithActions(), [&](DetailsAction) { DestroyWindow(main); });
  PostMessageW(dialog.ButtonNamed("SavePictureButton"), BM_CLICK, 0, 0);
  dialog.RunModal();  // returns: the window it belonged to is gone, and so is the dialog
  EXPECT_FALSE(dialog.Handle());
}

}  // namespace
