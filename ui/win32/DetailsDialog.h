#pragma once
// A source's details in the Win32 window: the report as a two-column list, the coverage calendar
// when there is one (GdiPicturePainter), and in a row at the bottom a button per action the
// details offer, then Close in the system's word. Modal to its owner; each action button calls
// the handler, which may open dialogs of its own over this one.

#include <windows.h>

#include <string_view>
#include <vector>

#include "DetailsSteps.h"
#include "FormServices.h"
#include "GdiObjects.h"

namespace orvandel::ui {

class DetailsDialog {
 public:
  // The ids of its children, for its tests.
  static constexpr int kReport = 11;
  static constexpr int kPicture = 12;
  static constexpr int kFirstAction = 20;  // the action buttons, in the order the details offer them

  // Made hidden, centred on `owner`, in the system's dialog font at the owner's DPI. It follows
  // WM_DPICHANGED and takes another font with WM_SETFONT, its buttons as wide as their captions.
  DetailsDialog(HWND owner, Details details, FormServices::DetailsHandler act = {});
  ~DetailsDialog();
  DetailsDialog(const DetailsDialog&) = delete;
  DetailsDialog& operator=(const DetailsDialog&) = delete;

  HWND Handle() const { return dialog_; }
  // The action button of that component name (DetailsButton::name), or none.
  HWND ButtonNamed(std::string_view name) const;
  // Shows the dialog and serves it, the owner disabled, until the user closes it.
  void RunModal();

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PictureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateChildren();
  static void FillReport(HWND list, const std::vector<ReportRow>& rows);
  std::vector<ReportRow> WrappedRows(HWND list, int room) const;
  RECT WorkArea() const;
  void KeepOnScreen();
  void UseSystemFont();
  void UseFont(HFONT font);
  void Layout();
  struct PictureView {
    int width = 0, height = 0, fullHeight = 0;
  };
  PictureView PictureViewFor(int others) const;
  void ScrollPicture(HWND picture, int request) const;
  int Scaled(int pixels) const;
  void OnCommand(int id, int notification);
  void MakeDefault(int id);
  std::vector<HWND> Buttons() const;

  HWND owner_;
  Details details_;
  FormServices::DetailsHandler act_;
  HWND dialog_ = nullptr;
  GdiObject<HFONT> systemFont_;
  HFONT font_ = nullptr;  // systemFont_, or the one given with WM_SETFONT
  HWND lastFocus_ = nullptr;
  int defaultId_ = IDCANCEL;
  bool closed_ = false;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
};

}  // namespace orvandel::ui
