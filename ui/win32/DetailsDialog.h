#pragma once
// A source's details in the Win32 window: the report as a two-column list, the coverage calendar
// when there is one (GdiPicturePainter), and Close in the system's word. Modal to its owner.

#include <windows.h>

#include "DetailsSteps.h"

namespace orvandel::ui {

class DetailsDialog {
 public:
  // The ids of its children, for its tests.
  static constexpr int kReport = 11;
  static constexpr int kPicture = 12;

  // Made hidden, centred on `owner`.
  DetailsDialog(HWND owner, Details details);
  ~DetailsDialog();
  DetailsDialog(const DetailsDialog&) = delete;
  DetailsDialog& operator=(const DetailsDialog&) = delete;

  HWND Handle() const { return dialog_; }
  // Shows the dialog and serves it, the owner disabled, until the user closes it.
  void RunModal();

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PictureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void FillReport(HWND list, int width) const;

  HWND owner_;
  Details details_;
  HWND dialog_ = nullptr;
  HFONT font_ = nullptr;
  bool closed_ = false;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
};

}  // namespace orvandel::ui
