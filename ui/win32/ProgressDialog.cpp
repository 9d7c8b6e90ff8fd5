/*
 * Builds a small owned window with two text lines, a progress bar and a Cancel button, and turns
 * the ways of dismissing it into one callback. The constructor registers the window class if
 * needed, sizes everything for the owner's DPI and stores the object's pointer in the window,
 * where the window procedure looks it up. Dismissing only requests the stop: the window lives
 * until the object is destroyed. Progress arrives separately, by window handle.
 */
#include "ProgressDialog.h"

#include <commctrl.h>

#include <algorithm>

#include "Wide.h"

namespace orvandel::ui {
namespace {

constexpr wchar_t kWindowClass[] = L"TProgressDialog";
constexpr int kBar = 11;
constexpr SIZE kClientSize{400, 130};  // at 96 DPI
// Without WS_VISIBLE, so the window is created hidden. The frame calculation and the creation must
// use the same style, or the client area comes out the wrong size.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Centred on `owner`, but whole on the owner's screen's work area: a dialog that opened beyond
// it would leave the program looking frozen.
POINT CentredOnScreen(HWND owner, SIZE size) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT ownerPlace = monitor.rcWork;
  if (owner) GetWindowRect(owner, &ownerPlace);
  const RECT& work = monitor.rcWork;
  // The low edge wins when the dialog is larger than the work area, keeping its top left corner on
  // screen. On a work area 0 to 1920 wide, a 416 wide dialog centred at 1692 is moved back to
  // 1504.
  const auto within = [](long centred, long low, long high) {
    return static_cast<int>(std::max(low, std::min(centred, high)));
  };
  return {within((ownerPlace.left + ownerPlace.right - size.cx) / 2, work.left, work.right - size.cx),
          within((ownerPlace.top + ownerPlace.bottom - size.cy) / 2, work.top, work.bottom - size.cy)};
}

}  // namespace

// user32 holds the message boxes' button captions; MB_GetString hands them out by the button's
// place (IDOK - 1 onwards). Looked up at run time: the import libraries do not declare it.
std::wstring SystemButtonCaption(int button, const wchar_t* fallback) {
  using GetString = LPCWSTR(WINAPI*)(UINT);
  if (const HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
    const auto getString = reinterpret_cast<GetString>(
        reinterpret_cast<void*>(GetProcAddress(user32, "MB_GetString")));
    if (getString) {
      // The places count from 0 and the ids from 1, so IDCANCEL (2) asks for place 1. A null or
      // empty answer falls through to `fallback`.
      if (const LPCWSTR caption = getString(static_cast<UINT>(button - 1)); caption && *caption) return caption;
    }
  }
  return fallback;
}

std::wstring SystemCancelCaption() { return SystemButtonCaption(IDCANCEL, L"Cancel"); }

ProgressDialog::ProgressDialog(HWND owner, const RunDescription& description, std::function<void()> cancel)
    : cancel_(std::move(cancel)) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // A class stays registered for the process, so only the first dialog registers it.
  if (!GetClassInfoExW(instance, kWindowClass, &windowClass)) {
    windowClass.lpfnWndProc = &ProgressDialog::WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
  }
  const UINT dpi = GetDpiForWindow(owner);
  const auto scaled = [dpi](int pixels) {
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
  };
  // At 144 DPI the 400 by 130 client area becomes 600 by 195; the frame is then added around it.
  RECT frame{0, 0, scaled(kClientSize.cx), scaled(kClientSize.cy)};
  AdjustWindowRectExForDpi(&frame, kStyle, FALSE, WS_EX_DLGMODALFRAME, dpi);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const POINT place = CentredOnScreen(owner, {width, height});
  dialog_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kWindowClass, L"Orvandel", kStyle, place.x, place.y, width,
                            height, owner, nullptr, instance, nullptr);
  // Messages sent during creation come before this and find a null pointer, which is why
  // WindowProcedure tests it before use.
  SetWindowLongPtrW(dialog_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
  font_ = CreateFontIndirectW(&metrics.lfMessageFont);
  // `place` holds left, top, width and height at 96 DPI, not the right and bottom edges its RECT
  // fields suggest.
  const auto child = [&](const wchar_t* kind, const wchar_t* text, DWORD style, int id, RECT place) {
    const HWND control =
        CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, scaled(place.left), scaled(place.top),
                        scaled(place.right), scaled(place.bottom), dialog_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  };
  child(WC_STATICW, Widen(description.action).c_str(), SS_LEFT | SS_NOPREFIX, kAction, {12, 12, 376, 20});
  child(WC_STATICW, Widen(description.file).c_str(), SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, kFile,
        {12, 34, 376, 20});
  const HWND bar = child(PROGRESS_CLASSW, nullptr, 0, kBar, {12, 60, 376, 20});
  // A range of 1000 lets ShowProgress pass its thousandths on unchanged: 375 fills 37.5%.
  SendMessageW(bar, PBM_SETRANGE32, 0, 1000);
  child(WC_BUTTONW, SystemCancelCaption().c_str(), WS_TABSTOP | BS_DEFPUSHBUTTON, IDCANCEL, {313, 94, 75, 25});
}

ProgressDialog::~ProgressDialog() {
  // The window goes first, taking its children with it, since they use the font until then.
  DestroyWindow(dialog_);
  DeleteObject(font_);
}

LRESULT CALLBACK ProgressDialog::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<ProgressDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // The dialog manager (IsDialogMessage in the runner's loop) asks which button Enter presses.
  if (message == DM_GETDEFID) return MAKELRESULT(IDCANCEL, DC_HASDEFID);
  // Shown or given back the activation: the focus on Cancel, so that Space presses it too.
  if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
    // Once cancelled, the button is disabled and must not be given the focus.
    if (const HWND cancel = GetDlgItem(window, IDCANCEL); cancel && IsWindowEnabled(cancel)) SetFocus(cancel);
    return 0;
  }
  // Escape arrives here too, as the dialog manager sends it as IDCANCEL. WM_CLOSE is answered
  // without DefWindowProcW, which would destroy the window while the run is still stopping.
  const bool cancelled = (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) || message == WM_CLOSE;
  if (dialog && cancelled) {
    EnableWindow(GetDlgItem(window, IDCANCEL), FALSE);  // once is enough; the run stops at its next check
    dialog->cancel_();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void ShowProgress(HWND dialog, int permille) {
  SendDlgItemMessageW(dialog, kBar, PBM_SETPOS, static_cast<WPARAM>(permille), 0);
}

}  // namespace orvandel::ui
