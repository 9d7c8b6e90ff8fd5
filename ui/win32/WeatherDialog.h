#pragma once
// A source's weather in the Win32 window, over its details: the year chooser (the latest year
// first), that year's chart (GdiPicturePainter, as wide as the dialog, scrolled where it is taller)
// and its months as a list with headings, a note, a button per action and Close in the system's
// word. Within the screen's work area; choosing a year only draws. Modal to its owner.

#include <windows.h>

#include <string_view>
#include <vector>

#include "FormServices.h"
#include "GdiObjects.h"
#include "WeatherSteps.h"

namespace orvandel::ui {

class WeatherDialog {
 public:
  // The ids of its children, for its tests.
  static constexpr int kYearLabel = 10;
  static constexpr int kYears = 11;
  static constexpr int kChart = 12;
  static constexpr int kTable = 13;
  static constexpr int kNote = 14;
  static constexpr int kFirstAction = 20;  // the action buttons, in the order the weather offers them

  // Made hidden, centred on `owner`, in the system's dialog font at the owner's DPI.
  WeatherDialog(HWND owner, Weather weather, FormServices::WeatherHandler act = {});
  ~WeatherDialog();
  WeatherDialog(const WeatherDialog&) = delete;
  WeatherDialog& operator=(const WeatherDialog&) = delete;

  HWND Handle() const { return dialog_; }
  HWND ButtonNamed(std::string_view name) const;
  // The year shown.
  int Year() const;
  void RunModal();

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ChartProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateChildren();
  void ShowYear();
  void UseSystemFont();
  void Layout();
  RECT WorkArea() const;
  int Scaled(int pixels) const;
  // The chart's scale: the dialog's DPI, less where the dialog is narrower than the chart.
  double ChartScale() const;
  void ScrollChart(int request);
  void OnCommand(int id, int notification);
  void MakeDefault(int id);
  std::vector<HWND> Buttons() const;

  HWND owner_;
  Weather weather_;
  FormServices::WeatherHandler act_;
  HWND dialog_ = nullptr;
  GdiObject<HFONT> systemFont_;
  HFONT font_ = nullptr;
  HWND lastFocus_ = nullptr;
  int defaultId_ = IDCANCEL;
  int chartWidth_ = 0;  // the chart's room, scroll bar not counted
  bool closed_ = false;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
};

}  // namespace orvandel::ui
