#include "DetailsDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "GdiPicturePainter.h"
#include "ProgressDialog.h"
#include "Wide.h"

namespace orvandel::ui {
namespace {

constexpr wchar_t kWindowClass[] = L"TDetailsDialog";
constexpr wchar_t kPictureClass[] = L"TCoveragePicture";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr int kMargin = 12;        // at 96 DPI
constexpr int kReportWidth = 520;  // at 96 DPI
constexpr int kRowHeight = 20;     // at 96 DPI, a list row with its spacing
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

void RegisterClassOnce(const wchar_t* name, WNDPROC procedure, int background) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (GetClassInfoExW(instance, name, &windowClass)) return;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.hbrBackground = GetSysColorBrush(background);
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

}  // namespace

DetailsDialog::DetailsDialog(HWND owner, Details details) : owner_(owner), details_(std::move(details)) {
  RegisterClassOnce(kWindowClass, &DetailsDialog::WindowProcedure, COLOR_BTNFACE);
  RegisterClassOnce(kPictureClass, &DetailsDialog::PictureProcedure, COLOR_WINDOW);
  dpi_ = owner ? GetDpiForWindow(owner) : USER_DEFAULT_SCREEN_DPI;
  if (dpi_ == 0) dpi_ = USER_DEFAULT_SCREEN_DPI;
  const auto scaled = [this](double pixels) {
    return static_cast<int>(std::lround(pixels * dpi_ / USER_DEFAULT_SCREEN_DPI));
  };
  const int rows = static_cast<int>(details_.rows.size());
  const int reportHeight = scaled(kRowHeight) * rows + scaled(8);
  const int pictureWidth = details_.picture ? scaled(details_.picture->width) : 0;
  const int pictureHeight = details_.picture ? scaled(details_.picture->height) + scaled(kMargin) : 0;
  const int width = std::max(scaled(kReportWidth), pictureWidth) + 2 * scaled(kMargin);
  const int height = scaled(kMargin) + reportHeight + pictureHeight + scaled(kMargin) + scaled(kButtonHeight) +
                     scaled(kMargin);

  RECT frame{0, 0, width, height};
  AdjustWindowRectExForDpi(&frame, kStyle, FALSE, WS_EX_DLGMODALFRAME, dpi_);
  RECT ownerPlace{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner) GetWindowRect(owner, &ownerPlace);
  const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  dialog_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kWindowClass, Widen(details_.title).c_str(), kStyle,
                            std::max<int>(0, (ownerPlace.left + ownerPlace.right - frameWidth) / 2),
                            std::max<int>(0, (ownerPlace.top + ownerPlace.bottom - frameHeight) / 2), frameWidth,
                            frameHeight, owner, nullptr, instance, nullptr);
  SetWindowLongPtrW(dialog_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi_);
  font_ = CreateFontIndirectW(&metrics.lfMessageFont);
  const auto child = [&](const wchar_t* kind, const wchar_t* text, DWORD style, int id, RECT place,
                         DWORD extended = 0) {
    const HWND control = CreateWindowExW(extended, kind, text,
                                         WS_CHILD | WS_VISIBLE | style, place.left, place.top, place.right,
                                         place.bottom, dialog_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                         instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  };
  const int inner = width - 2 * scaled(kMargin);
  const HWND list = child(WC_LISTVIEWW, nullptr, WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL, kReport,
                          {scaled(kMargin), scaled(kMargin), inner, reportHeight}, WS_EX_CLIENTEDGE);
  FillReport(list, inner);
  int top = scaled(kMargin) + reportHeight + scaled(kMargin);
  if (details_.picture) {
    const HWND picture = child(kPictureClass, nullptr, 0, kPicture, {scaled(kMargin), top, pictureWidth, pictureHeight - scaled(kMargin)});
    SetWindowLongPtrW(picture, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    top += pictureHeight;
  }
  // A file's actions get their buttons here once the window carries out their steps.
  child(WC_BUTTONW, SystemButtonCaption(IDCLOSE, L"Close").c_str(), WS_TABSTOP | BS_DEFPUSHBUTTON, IDCANCEL,
        {width - scaled(kMargin) - scaled(kButtonWidth), top, scaled(kButtonWidth), scaled(kButtonHeight)});
}

DetailsDialog::~DetailsDialog() {
  if (dialog_) DestroyWindow(dialog_);
  if (font_) DeleteObject(font_);
}

void DetailsDialog::FillReport(HWND list, int width) const {
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  const int labelWidth = width / 4;
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH | LVCF_SUBITEM;
  column.cx = labelWidth;
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  column.cx = width - labelWidth - GetSystemMetrics(SM_CXVSCROLL);
  column.iSubItem = 1;
  SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
  for (std::size_t row = 0; row < details_.rows.size(); ++row) {
    std::wstring label = Widen(details_.rows[row].label);
    std::wstring value = Widen(details_.rows[row].value);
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

void DetailsDialog::RunModal() {
  if (owner_) EnableWindow(owner_, FALSE);
  ShowWindow(dialog_, SW_SHOWNORMAL);
  SetFocus(GetDlgItem(dialog_, IDCANCEL));
  MSG message;
  while (!closed_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(dialog_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));  // passed on
  // The owner first, so that the activation goes back to it, not to another program.
  if (owner_) EnableWindow(owner_, TRUE);
  ShowWindow(dialog_, SW_HIDE);
}

LRESULT CALLBACK DetailsDialog::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<DetailsDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  const bool closing = (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) || message == WM_CLOSE;
  if (dialog && closing) {
    dialog->closed_ = true;
    PostMessageW(window, WM_NULL, 0, 0);  // wakes the loop to see it
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK DetailsDialog::PictureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<DetailsDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_PAINT && dialog && dialog->details_.picture) {
    PAINTSTRUCT paint;
    const HDC context = BeginPaint(window, &paint);
    PaintPicture(context, *dialog->details_.picture, {0, 0}, static_cast<double>(dialog->dpi_) / USER_DEFAULT_SCREEN_DPI);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace orvandel::ui
