/*
 * Runs a modal dialog on a plain window: RunDialogLoop disables the owner and handles messages
 * until the caller's flag turns true, which has to happen while one of them is being handled. The
 * other functions serve the dialog around and during that loop and keep no state here; what must
 * last between calls, such as the last focus, belongs to the caller. Scrolling takes two steps:
 * ScrollRequestOf turns a key into an SB_ request, and ScrollPane applies it to the pane's own
 * scroll bar, which holds the position.
 */
#include "DialogParts.h"

#include <algorithm>

namespace orvandel::ui {

void RegisterClassOnce(const wchar_t* name, WNDPROC procedure, int background) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // A class already found ends the call, so the first registration wins: a later call with another
  // procedure or background changes nothing.
  if (GetClassInfoExW(instance, name, &windowClass)) return;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.hbrBackground = GetSysColorBrush(background);
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

RECT WorkAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

GdiObject<HFONT> SystemDialogFont(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
  return GdiObject<HFONT>(CreateFontIndirectW(&metrics.lfMessageFont));
}

void RunDialogLoop(HWND dialog, HWND owner, HWND focus, const bool& closed) {
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOWNORMAL);
  SetFocus(focus);
  MSG message{};
  // `closed` is a reference, read again before each wait, so a message handler ends the loop by
  // setting the caller's flag. IsDialogMessageW goes first for Tab, Enter and Escape; what it has
  // handled must not be dispatched again.
  while (!closed && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));  // passed on
  // The owner first, so that the activation goes back to it, not to another program.
  if (owner) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) ShowWindow(dialog, SW_HIDE);
}

void MarkDefaultButton(std::span<const HWND> buttons, int id) {
  for (const HWND button : buttons) {
    const bool isDefault = GetDlgCtrlID(button) == id;
    SendMessageW(button, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

std::vector<HWND> DialogButtons(HWND dialog, int firstId, std::size_t count) {
  std::vector<HWND> buttons;
  for (std::size_t i = 0; i < count; ++i) buttons.push_back(GetDlgItem(dialog, firstId + static_cast<int>(i)));
  buttons.push_back(GetDlgItem(dialog, IDCANCEL));
  return buttons;
}

void KeepDialogFocus(HWND dialog, bool active, HWND& lastFocus, HWND fallback) {
  if (!active) {
    const HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus)) lastFocus = focus;
    return;
  }
  const HWND focus = lastFocus && IsWindow(lastFocus) && IsWindowEnabled(lastFocus) ? lastFocus : fallback;
  if (focus) SetFocus(focus);
}

int ScrollRequestOf(WPARAM key) {
  switch (key) {
    case VK_UP:
      return SB_LINEUP;
    case VK_DOWN:
      return SB_LINEDOWN;
    case VK_PRIOR:
      return SB_PAGEUP;
    case VK_NEXT:
      return SB_PAGEDOWN;
    case VK_HOME:
      return SB_TOP;
    case VK_END:
      return SB_BOTTOM;
    default:
      return -1;
  }
}

void ScrollPane(HWND pane, int request, int line) {
  SCROLLINFO place{};
  place.cbSize = sizeof place;
  place.fMask = SIF_ALL;
  GetScrollInfo(pane, SB_VERT, &place);
  // nMax is inclusive, hence the 1: nMax 599 with a page of 200 gives 400 as the last position.
  const int last = place.nMax - static_cast<int>(place.nPage) + 1;
  int position = place.nPos;
  switch (request) {
    case SB_LINEUP:
      position -= line;
      break;
    case SB_LINEDOWN:
      position += line;
      break;
    case SB_PAGEUP:
      position -= static_cast<int>(place.nPage);
      break;
    case SB_PAGEDOWN:
      position += static_cast<int>(place.nPage);
      break;
    case SB_THUMBTRACK:
      // Taken from the bar because a WM_VSCROLL message carries only 16 bits of the position.
      position = place.nTrackPos;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = last;
      break;
    default:
      return;
  }
  // The inner max keeps the upper bound from falling below 0, where std::clamp would be undefined.
  position = std::clamp(position, 0, std::max(0, last));
  if (position == place.nPos) return;
  SetScrollPos(pane, SB_VERT, position, TRUE);
  InvalidateRect(pane, nullptr, TRUE);
}

}  // namespace orvandel::ui
