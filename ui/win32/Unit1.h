#pragma once
// The program's one window on Windows, from the platform's own controls: static labels, push
// buttons, an edit box with an up-down control, the common file dialogs and message boxes. It
// draws them and forwards their events to the shared handler steps (FormSteps).

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <shellapi.h>

#include <array>
#include <memory>
#include <string>

#include "ControlPlaces.h"
#include "FormSteps.h"
#include "SummaryPass.h"
#include "Win32OperationRunner.h"

struct ControlMaking;

class TForm1 final : private orvandel::ui::FormView {
 public:
  // Creates the window as designed, hidden, and prepares it (FormCreate). Dialogs, messages and
  // the browser go through `services`, which must outlive the window.
  explicit TForm1(orvandel::ui::FormServices& services, orvandel::FileSystem* fileSystem = nullptr);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle() const { return window_; }
  // The child window of a component (ControlId).
  HWND Component(int id) const { return GetDlgItem(window_, id); }
  bool IsRunning() const { return steps_.IsRunning(); }
  // The whole summary a source's line shows (SourceSummary1 or SourceSummary2), before fitting.
  std::string SummaryOf(int id) const;
  // A pass over a chosen source is still reading, or its line is still to be shown.
  bool SummariesPending() const { return pass1_.IsRunning() || pass2_.IsRunning(); }

  void FormCreate();
  void BitBtn1Click();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Label7Click();
  void Button4Click();
  void UpdateButtons();

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateComponents();
  void Layout();
  orvandel::ui::Box ScaledBox(const orvandel::ui::Box& place) const;
  int NeededWidth(const ControlMaking& design) const;
  int NeededHeight(const ControlMaking& design) const;
  RECT PlaceOf(int id) const;
  void GrowToFit(const orvandel::ui::Box& spread);
  void DrawPath(const DRAWITEMSTRUCT& item) const;
  void FitSummary(int id);
  // A source's summary line; source 1's days go beside its line, and its path stops before them.
  void ShowSummaryLine(orvandel::ui::FormSteps::Source source, const std::string& line);
  void FitDays();
  void SetTip(HWND control, const std::wstring& tip);
  // Shows the lines whose passes have ended.
  void ShowPassedSummaries();
  void KeepFocus(bool active);
  void DropFiles(HDROP drop);
  void EndSession();
  void ApplyFont();
  void SetDoorPicture();
  void OnCommand(int id, int notification);
  int Scaled(int pixels) const;
  void CorrectYear();

  // What the steps see of the window.
  std::string Caption(orvandel::ui::Control control) const override;
  void ShowPath(orvandel::ui::Control label, const std::string& path) override;
  void SetEnabled(orvandel::ui::Control button, bool enabled) override;
  int Year() override;
  void SetYearRange(int minimum, int maximum) override;
  void SetYear(int year) override;
  void CloseWindow() override;
  void QuitProgram() override;

  HWND window_ = nullptr;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  HFONT font_ = nullptr;
  HIMAGELIST door_ = nullptr;
  HWND tips_ = nullptr;
  HWND lastFocus_ = nullptr;
  std::array<std::string, 2> summaries_;
  int yearMinimum_ = 2000;
  int yearMaximum_ = 2001;
  orvandel::ui::Win32OperationRunner runner_;
  orvandel::ui::FormSteps steps_;
  orvandel::FileSystem* fileSystem_;
  std::string days1_;  // SourceDays1's whole text, before fitting
  // Last: they stop and wait for their threads before anything those reach is gone.
  orvandel::ui::SummaryPass pass1_;
  orvandel::ui::SummaryPass pass2_;
};
