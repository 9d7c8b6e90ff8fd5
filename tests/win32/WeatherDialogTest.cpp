// The Windows weather dialog: the years offered the latest first, the chosen year's months in its
// list, each button calling the handler with the year shown, Tab in the order the eye reads, and
// the whole dialog within the screen's work area however tall the chart. Needs a display (under
// Wine, an X server).
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ControlsSeen.h"
#include "Wide.h"
#include "WeatherDialog.h"

namespace {

using orvandel::testing::DialogTest;
using orvandel::testing::ListText;
using orvandel::testing::PlaceOf;
using orvandel::testing::Text;
using orvandel::ui::WeatherAction;
using orvandel::ui::WeatherDialog;

orvandel::plot::Picture Chart(double height) {
  orvandel::plot::Picture picture;
  picture.width = 1000;
  picture.height = height;
  picture.shapes.push_back(orvandel::plot::Rectangle{10, 10, 20, 12, {200, 0, 0}, std::nullopt, ""});
  return picture;
}

// Two years as ui/ makes them: 2024 with two months, 2023 with one, the latest first.
orvandel::ui::Weather TwoYears(double chartHeight = 500) {
  orvandel::ui::Weather weather;
  weather.title = "Weather: history.dat";
  weather.path = "C:\\history.dat";
  weather.yearCaption = "&Year:";
  weather.columns = {"Month", "Mean", "Rain", "Dir"};
  weather.note = "Temperatures in °C, rain in mm.";
  weather.years = {{2024, Chart(chartHeight), {{"Jan", "-3.0", "12.0", "E"}, {"Mar", "26.0", "12.0", "E"}}, "csv"},
                   {2023, Chart(chartHeight), {{"Dec", "2.1", "11.5", "E"}}, "csv"}};
  weather.buttons = {{WeatherAction::SavePicture, "Save Picture...", "SaveChartButton"},
                     {WeatherAction::ExportSummary, "Export Summary...", "ExportSummaryButton"}};
  return weather;
}

std::vector<std::wstring> FirstCells(HWND list) {
  std::vector<std::wstring> cells;
  const auto rows = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  for (int row = 0; row < rows; ++row) cells.push_back(ListText(list, row, 0));
  return cells;
}

std::wstring ComboItem(HWND combo, int index) {
  wchar_t text[64] = L"";
  SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

using WeatherDialogTest = DialogTest;

TEST_F(WeatherDialogTest, OffersTheLatestYearFirstAndShowsTheChosenYearsMonths) {
  const WeatherDialog dialog(nullptr, TwoYears());
  const HWND years = GetDlgItem(dialog.Handle(), WeatherDialog::kYears);
  ASSERT_EQ(SendMessageW(years, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(ComboItem(years, 0), L"2024");
  EXPECT_EQ(ComboItem(years, 1), L"2023");
  EXPECT_EQ(dialog.Year(), 2024);
  const HWND table = GetDlgItem(dialog.Handle(), WeatherDialog::kTable);
  EXPECT_EQ(FirstCells(table), (std::vector<std::wstring>{L"Jan", L"Mar"}));
  EXPECT_EQ(ListText(table, 1, 1), L"26.0");
  EXPECT_EQ(ListText(table, 0, 3), L"E");
  // Another year, as the user chooses it in the list: its months replace the others.
  SendMessageW(years, CB_SETCURSEL, 1, 0);
  SendMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(WeatherDialog::kYears, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(years));
  EXPECT_EQ(dialog.Year(), 2023);
  EXPECT_EQ(FirstCells(table), (std::vector<std::wstring>{L"Dec"}));
  EXPECT_EQ(Text(GetDlgItem(dialog.Handle(), WeatherDialog::kNote)), L"Temperatures in °C, rain in mm.");
}

TEST_F(WeatherDialogTest, EachButtonCallsTheHandlerWithTheYearShown) {
  std::vector<std::pair<WeatherAction, int>> acted;
  const WeatherDialog dialog(nullptr, TwoYears(), [&](WeatherAction action, int year) { acted.emplace_back(action, year); });
  const HWND save = dialog.ButtonNamed("SaveChartButton");
  const HWND exportSummary = dialog.ButtonNamed("ExportSummaryButton");
  ASSERT_TRUE(save && exportSummary);
  EXPECT_FALSE(dialog.ButtonNamed("NoSuchButton"));
  EXPECT_EQ(Text(exportSummary), L"Export Summary...");
  SendMessageW(save, BM_CLICK, 0, 0);
  const HWND years = GetDlgItem(dialog.Handle(), WeatherDialog::kYears);
  SendMessageW(years, CB_SETCURSEL, 1, 0);
  SendMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(WeatherDialog::kYears, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(years));
  SendMessageW(exportSummary, BM_CLICK, 0, 0);
  EXPECT_EQ(acted, (std::vector<std::pair<WeatherAction, int>>{{WeatherAction::SavePicture, 2024},
                                                               {WeatherAction::ExportSummary, 2023}}));
}

TEST_F(WeatherDialogTest, TabGoesYearChartTableButtonsClose) {
  const WeatherDialog dialog(nullptr, TwoYears());
  const HWND window = dialog.Handle();
  const std::vector<HWND> order = {GetDlgItem(window, WeatherDialog::kYears), GetDlgItem(window, WeatherDialog::kChart),
                                   GetDlgItem(window, WeatherDialog::kTable), dialog.ButtonNamed("SaveChartButton"),
                                   dialog.ButtonNamed("ExportSummaryButton"), GetDlgItem(window, IDCANCEL)};
  for (std::size_t i = 0; i + 1 < order.size(); ++i)
    EXPECT_EQ(GetNextDlgTabItem(window, order[i], FALSE), order[i + 1]) << i;
  EXPECT_EQ(GetNextDlgTabItem(window, order.back(), FALSE), order.front());
  // The buttons in a row below the note, the note below the table, the table below the chart.
  EXPECT_GE(PlaceOf(order[2]).top, PlaceOf(order[1]).bottom);
  EXPECT_GE(PlaceOf(GetDlgItem(window, WeatherDialog::kNote)).top, PlaceOf(order[2]).bottom);
  for (std::size_t i = 3; i < order.size(); ++i)
    EXPECT_GE(PlaceOf(order[i]).top, PlaceOf(GetDlgItem(window, WeatherDialog::kNote)).bottom) << i;
}

// A chart far taller than the screen: the dialog stays within the work area, the chart scrolls,
// and the table and the buttons are whole inside the dialog.
TEST_F(WeatherDialogTest, FitsTheWorkAreaWithItsButtonsInSight) {
  const WeatherDialog dialog(nullptr, TwoYears(4000));
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(dialog.Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
  RECT frame{};
  GetWindowRect(dialog.Handle(), &frame);
  EXPECT_GE(frame.left, monitor.rcWork.left);
  EXPECT_GE(frame.top, monitor.rcWork.top);
  EXPECT_LE(frame.right, monitor.rcWork.right);
  EXPECT_LE(frame.bottom, monitor.rcWork.bottom);
  RECT client{};
  GetClientRect(dialog.Handle(), &client);
  const HWND close = GetDlgItem(dialog.Handle(), IDCANCEL);
  EXPECT_LE(PlaceOf(close).bottom, client.bottom);
  EXPECT_LE(PlaceOf(close).right, client.right);
  SCROLLINFO range{};
  range.cbSize = sizeof range;
  range.fMask = SIF_ALL;
  GetScrollInfo(GetDlgItem(dialog.Handle(), WeatherDialog::kChart), SB_VERT, &range);
  EXPECT_LT(static_cast<int>(range.nPage), range.nMax + 1);  // part of the chart shown, the rest scrolled to
}

}  // namespace
