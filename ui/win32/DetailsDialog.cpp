#include "DetailsDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ControlText.h"
#include "DialogParts.h"
#include "GdiPicturePainter.h"
#include "ProgressDialog.h"
#include "Wide.h"
#include "WrappedValue.h"

namespace orvandel::ui {
namespace {

constexpr wchar_t kWindowClass[] = L"TDetailsDialog";
constexpr wchar_t kPictureClass[] = L"TCoveragePicture";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExtendedStyle = WS_EX_DLGMODALFRAME;
// At 96 DPI, as the main window's buttons: designed 75 by 25, wider where a caption needs it.
constexpr int kMargin = 12;
constexpr int kReportWidth = 520;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonPadding = 8;  // a button's frame and the room around its caption, each side
constexpr int kButtonGap = 6;
constexpr int kLeastPictureHeight = 120;  // a year of the calendar, on however small a screen
constexpr int kScrollLine = 24;           // two rows of tiles
constexpr int kLeastReportRows = 4;       // of the report, however small a screen
constexpr int kCellPadding = 12;          // the list's room around a value, both sides together



}  // namespace

DetailsDialog::DetailsDialog(HWND owner, Details details, FormServices::DetailsHandler act)
    : owner_(owner), details_(std::move(details)), act_(std::move(act)) {
  RegisterClassOnce(kWindowClass, &DetailsDialog::WindowProcedure, COLOR_BTNFACE);
  RegisterClassOnce(kPictureClass, &DetailsDialog::PictureProcedure, COLOR_WINDOW);
  // Without an owner (a dialog shown alone), at the system's DPI.
  dpi_ = owner ? GetDpiForWindow(owner) : GetDpiForSystem();
  if (dpi_ == 0) dpi_ = USER_DEFAULT_SCREEN_DPI;
  dialog_ = CreateWindowExW(kExtendedStyle, kWindowClass, Widen(details_.title).c_str(), kStyle, 0, 0, 0, 0,
                            owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(dialog_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  CreateChildren();
  UseSystemFont();
  // Centred on its owner, or on the screen without one.
  RECT ownerPlace = WorkArea();
  if (owner) GetWindowRect(owner, &ownerPlace);
  RECT frame{};
  GetWindowRect(dialog_, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(dialog_, nullptr, (ownerPlace.left + ownerPlace.right - width) / 2,
               (ownerPlace.top + ownerPlace.bottom - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  KeepOnScreen();
}

// Whole on the owner's screen: moved into its work area where it reaches beyond.
void DetailsDialog::KeepOnScreen() {
  const RECT work = WorkArea();
  RECT frame{};
  GetWindowRect(dialog_, &frame);
  const auto within = [](long place, long low, long high) {
    return static_cast<int>(std::max(low, std::min(place, high)));
  };
  SetWindowPos(dialog_, nullptr, within(frame.left, work.left, work.right - (frame.right - frame.left)),
               within(frame.top, work.top, work.bottom - (frame.bottom - frame.top)), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

DetailsDialog::~DetailsDialog() {
  if (dialog_) DestroyWindow(dialog_);
}

// In tab order: the report, each action, Close. Places and sizes come with the font (Layout).
void DetailsDialog::CreateChildren() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto child = [&](const wchar_t* kind, const std::wstring& text, DWORD style, int id,
                         DWORD extended = 0) {
    return CreateWindowExW(extended, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  };
  const HWND list = child(WC_LISTVIEWW, L"", WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL,
                          kReport, WS_EX_CLIENTEDGE);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  LVCOLUMNW column{};
  column.mask = LVCF_SUBITEM;
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  column.iSubItem = 1;
  SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
  // A calendar of many years may be taller than the screen: it scrolls then (the bar shows only
  // when needed).
  if (details_.picture)
    SetWindowLongPtrW(child(kPictureClass, L"", WS_VSCROLL, kPicture), GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(this));
  // BS_NOTIFY: a button that takes the focus says so, and becomes the one Enter presses.
  for (std::size_t i = 0; i < details_.buttons.size(); ++i) {
    child(WC_BUTTONW, Widen(details_.buttons[i].caption), WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY,
          kFirstAction + static_cast<int>(i));
  }
  child(WC_BUTTONW, SystemButtonCaption(IDCLOSE, L"Close"), WS_TABSTOP | BS_DEFPUSHBUTTON | BS_NOTIFY,
        IDCANCEL);
}

void DetailsDialog::FillReport(HWND list, const std::vector<ReportRow>& rows) {
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    std::wstring label = Widen(rows[row].label);
    std::wstring value = Widen(rows[row].value);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(row);
    item.pszText = label.data();
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = value.data();
    SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  }
}

// The report's rows with every value wrapped to `room` pixels of the list's font, a row of its
// own per further line: the list draws no more than one line a row, and cuts a long one short.
std::vector<ReportRow> DetailsDialog::WrappedRows(HWND list, int room) const {
  const auto width = [this, list](std::string_view text) {
    return static_cast<int>(TextExtent(list, font_, Widen(std::string(text))).cx);
  };
  std::vector<ReportRow> rows;
  for (const ReportRow& row : details_.rows) {
    std::string label = row.label;
    for (std::string& line : WrappedValue(row.value, room, width)) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      rows.push_back({std::exchange(label, {}), std::move(line)});
    }
  }
  return rows;
}

// The system's dialog font at the dialog's DPI, as its message boxes use.
void DetailsDialog::UseSystemFont() {
  GdiObject<HFONT> previous = std::move(systemFont_);  // deleted once no child uses it
  systemFont_ = SystemDialogFont(dpi_);
  UseFont(systemFont_.get());
}

void DetailsDialog::UseFont(HFONT font) {
  font_ = font;
  for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  Layout();
  InvalidateRect(dialog_, nullptr, TRUE);
}

int DetailsDialog::Scaled(int pixels) const {
  return MulDiv(pixels, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
}

// The report as wide as the calendar or the buttons need (at least as designed), its long values
// wrapped to that width; the calendar at its size, the buttons right-aligned below, each as wide
// as its caption needs. All of it within the screen's work area: the report and the calendar
// scroll where their whole would not fit, the buttons never leave the dialog.
void DetailsDialog::Layout() {
  const HWND list = GetDlgItem(dialog_, kReport);
  const int margin = Scaled(kMargin);
  const int textHeight = TextExtent(dialog_, font_, L"Ag").cy;
  const RECT work = WorkArea();
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExtendedStyle, dpi_);
  const int widest = (work.right - work.left) - (frame.right - frame.left) - 2 * margin;
  const int tallest = (work.bottom - work.top) - (frame.bottom - frame.top) - 2 * margin;

  const std::vector<HWND> buttons = Buttons();
  const int buttonHeight = std::max(Scaled(kButtonHeight), textHeight + Scaled(kButtonPadding));
  std::vector<int> buttonWidths;
  int rowWidth = 0;
  for (const HWND button : buttons) {
    buttonWidths.push_back(
        std::max(Scaled(kButtonWidth),
                 static_cast<int>(TextExtent(button, font_, TextOf(button)).cx) + 2 * Scaled(kButtonPadding)));
    rowWidth += buttonWidths.back() + (rowWidth > 0 ? Scaled(kButtonGap) : 0);
  }

  FillReport(list, details_.rows);
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
  const int labelWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
  const int scrollBar = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi_);
  const int border = 2 * GetSystemMetricsForDpi(SM_CXEDGE, dpi_);
  const int pictureWidth =
      details_.picture ? Scaled(static_cast<int>(std::ceil(details_.picture->width))) + scrollBar : 0;
  const int inner = std::min(widest, std::max({Scaled(kReportWidth), pictureWidth, rowWidth}));
  const int valueWidth = inner - labelWidth - scrollBar - border;
  // A tenth kept in reserve: the list can draw small faces wider than they measure (seen under
  // Wine with its own Tahoma), and a line too long loses its end.
  const std::vector<ReportRow> rows = WrappedRows(list, (valueWidth - Scaled(kCellPadding)) * 9 / 10);
  FillReport(list, rows);

  RECT row{LVIR_BOUNDS, 0, 0, 0};
  const bool hasRows = SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)) != 0;
  const int rowHeight = hasRows ? static_cast<int>(row.bottom - row.top) : textHeight;
  // The buttons in as many rows as the width takes (a narrow screen, a large scale), each row
  // right-aligned: none ever left of the dialog.
  std::vector<std::pair<std::size_t, int>> rowsOfButtons;  // each row's first button and width
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const int gap = Scaled(kButtonGap);
    if (rowsOfButtons.empty() || rowsOfButtons.back().second + gap + buttonWidths[i] > inner)
      rowsOfButtons.emplace_back(i, buttonWidths[i]);
    else
      rowsOfButtons.back().second += gap + buttonWidths[i];
  }
  const int buttonRows = static_cast<int>(rowsOfButtons.size());
  const int buttonsHeight = margin + buttonRows * buttonHeight + (buttonRows - 1) * Scaled(kButtonGap) + margin;
  // The report's whole where it fits beside the least of the calendar; scrolled beyond.
  const int reportRoom = tallest - buttonsHeight + margin -
                         (details_.picture ? Scaled(kLeastPictureHeight) + margin : 0);
  const int reportHeight =
      std::min(rowHeight * static_cast<int>(rows.size()) + border + Scaled(4),
               std::max(rowHeight * kLeastReportRows + border, reportRoom));
  const PictureView view = PictureViewFor(margin + reportHeight + margin + buttonsHeight);

  MoveWindow(list, margin, margin, inner, reportHeight, TRUE);
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, valueWidth);
  int top = margin + reportHeight + margin;
  if (details_.picture) {
    const HWND picture = GetDlgItem(dialog_, kPicture);
    MoveWindow(picture, margin, top, view.width, view.height, TRUE);
    SCROLLINFO range{};
    range.cbSize = sizeof range;
    range.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    range.nMax = view.fullHeight - 1;
    range.nPage = static_cast<UINT>(view.height);
    range.nPos = std::min<int>(GetScrollPos(picture, SB_VERT), view.fullHeight - view.height);
    SetScrollInfo(picture, SB_VERT, &range, TRUE);
    // Reached with Tab, and scrolled with the keys, only where there is something to scroll.
    const LONG_PTR style = GetWindowLongPtrW(picture, GWL_STYLE);
    SetWindowLongPtrW(picture, GWL_STYLE,
                      view.height < view.fullHeight ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    top += view.height + margin;
  }
  for (std::size_t row = 0; row < rowsOfButtons.size(); ++row) {
    const std::size_t end = row + 1 < rowsOfButtons.size() ? rowsOfButtons[row + 1].first : buttons.size();
    int left = margin + std::max(0, inner - rowsOfButtons[row].second);
    for (std::size_t i = rowsOfButtons[row].first; i < end; ++i) {
      MoveWindow(buttons[i], left, top, std::min(buttonWidths[i], inner), buttonHeight, TRUE);
      left += buttonWidths[i] + Scaled(kButtonGap);
    }
    if (row + 1 < rowsOfButtons.size()) top += buttonHeight + Scaled(kButtonGap);
  }

  RECT outer{0, 0, inner + 2 * margin, top + buttonHeight + margin};
  AdjustWindowRectExForDpi(&outer, kStyle, FALSE, kExtendedStyle, dpi_);
  SetWindowPos(dialog_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The work area of the screen the owner is on (the dialog's own without one).
RECT DetailsDialog::WorkArea() const { return WorkAreaOf(owner_ ? owner_ : dialog_); }

// The calendar at its size, as much of its height as the screen leaves beside `others` (the rest
// of the dialog), with a scroll bar for the remainder.
DetailsDialog::PictureView DetailsDialog::PictureViewFor(int others) const {
  if (!details_.picture) return {};
  PictureView view;
  view.width = Scaled(static_cast<int>(std::ceil(details_.picture->width)));
  view.fullHeight = Scaled(static_cast<int>(std::ceil(details_.picture->height)));
  const RECT work = WorkArea();
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExtendedStyle, dpi_);
  const int room = (work.bottom - work.top) - (frame.bottom - frame.top) - others;
  view.height = std::min(view.fullHeight, std::max(Scaled(kLeastPictureHeight), room));
  if (view.height < view.fullHeight) view.width += GetSystemMetricsForDpi(SM_CXVSCROLL, dpi_);
  return view;
}

// The action buttons in their order, then Close.
std::vector<HWND> DetailsDialog::Buttons() const { return DialogButtons(dialog_, kFirstAction, details_.buttons.size()); }

HWND DetailsDialog::ButtonNamed(std::string_view name) const {
  for (std::size_t i = 0; i < details_.buttons.size(); ++i)
    if (details_.buttons[i].name == name) return GetDlgItem(dialog_, kFirstAction + static_cast<int>(i));
  return nullptr;
}

void DetailsDialog::RunModal() { RunDialogLoop(dialog_, owner_, GetDlgItem(dialog_, IDCANCEL), closed_); }

LRESULT CALLBACK DetailsDialog::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<DetailsDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return dialog ? dialog->Handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT DetailsDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      // The report takes the focus: Enter closes again.
      if (reinterpret_cast<const NMHDR*>(lParam)->code == NM_SETFOCUS) MakeDefault(IDCANCEL);
      return 0;
    case DM_GETDEFID:
      return MAKELRESULT(defaultId_, DC_HASDEFID);
    case WM_CLOSE:
      closed_ = true;
      PostMessageW(dialog_, WM_NULL, 0, 0);  // wakes the loop to see it
      return 0;
    case WM_ACTIVATE:
      KeepDialogFocus(dialog_, LOWORD(wParam) != WA_INACTIVE, lastFocus_, GetDlgItem(dialog_, IDCANCEL));
      return 0;
    case WM_SETFONT:
      UseFont(wParam ? reinterpret_cast<HFONT>(wParam) : systemFont_.get());
      return 0;
    case WM_MOUSEWHEEL:  // from a button with the focus: the calendar is what scrolls
      if (const HWND picture = GetDlgItem(dialog_, kPicture))
        SendMessageW(picture, WM_MOUSEWHEEL, wParam, lParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(dialog_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      UseSystemFont();
      KeepOnScreen();  // it grew with the font
      return 0;
    }
    case WM_DESTROY:
      // Gone with its owner: the loop ends, and nothing is destroyed twice.
      closed_ = true;
      SetWindowLongPtrW(dialog_, GWLP_USERDATA, 0);
      dialog_ = nullptr;
      return 0;
    default:
      return DefWindowProcW(dialog_, message, wParam, lParam);
  }
}

void DetailsDialog::OnCommand(int id, int notification) {
  if (notification == BN_SETFOCUS) {
    MakeDefault(id);
    return;
  }
  if (notification != BN_CLICKED) return;
  if (id == IDCANCEL) {
    SendMessageW(dialog_, WM_CLOSE, 0, 0);
    return;
  }
  const int index = id - kFirstAction;
  if (index >= 0 && index < static_cast<int>(details_.buttons.size()) && act_)
    act_(details_.buttons[index].action);
}

// The focused button is the one Enter presses, and looks it; elsewhere Close is.
void DetailsDialog::MakeDefault(int id) {
  if (id == defaultId_) return;
  MarkDefaultButton(Buttons(), id);
  defaultId_ = id;
}

LRESULT CALLBACK DetailsDialog::PictureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<DetailsDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!dialog || !dialog->details_.picture) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC context = BeginPaint(window, &paint);
      PaintPicture(context, *dialog->details_.picture, {0, -GetScrollPos(window, SB_VERT)},
                   static_cast<double>(dialog->dpi_) / USER_DEFAULT_SCREEN_DPI);
      if (GetFocus() == window) {
        RECT shown{};
        GetClientRect(window, &shown);
        DrawFocusRect(context, &shown);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_VSCROLL:
      dialog->ScrollPicture(window, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      dialog->ScrollPicture(window, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      dialog->ScrollPicture(window, ScrollRequestOf(wParam));
      return 0;
    case WM_SETFOCUS:
      dialog->MakeDefault(IDCANCEL);
      InvalidateRect(window, nullptr, FALSE);  // its focus frame
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      if (GetWindowLongPtrW(window, GWL_STYLE) & WS_TABSTOP) SetFocus(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Scrolls the calendar as the scroll bar's part or the wheel asks.
void DetailsDialog::ScrollPicture(HWND picture, int request) const { ScrollPane(picture, request, Scaled(kScrollLine)); }

}  // namespace orvandel::ui
