#pragma once
// What the program's own modal dialogs (details, weather) do alike: their window classes, their
// message loop, the default button that follows the focus, the system's dialog font, the screen
// they must fit, and a picture pane that scrolls by keys, wheel and bar.

#include <windows.h>

#include <cstddef>
#include <span>
#include <vector>

#include "GdiObjects.h"

namespace orvandel::ui {

// Registers the window class `name` unless this program already has.
void RegisterClassOnce(const wchar_t* name, WNDPROC procedure, int background);

// The work area of the screen `window` is on.
RECT WorkAreaOf(HWND window);

// The system's dialog font at `dpi`, as its message boxes use.
GdiObject<HFONT> SystemDialogFont(UINT dpi);

// Shows `dialog` and serves it, `owner` disabled, until `closed` turns true; a WM_QUIT that ends
// the loop is passed on. `focus` takes the focus first.
void RunDialogLoop(HWND dialog, HWND owner, HWND focus, const bool& closed);

// The button with the id `id` is the one Enter presses, and looks it; the others do not.
void MarkDefaultButton(std::span<const HWND> buttons, int id);

// A dialog's `count` action buttons (ids from `firstId` on) in their order, then Close.
std::vector<HWND> DialogButtons(HWND dialog, int firstId, std::size_t count);

// A nested dialog (file dialog, message box, progress) takes the activation: on leaving,
// `lastFocus` keeps the control of `window` that had the focus; on coming back the focus returns
// to it (or to `fallback`, if any, where it is gone or disabled), as in the system's own dialogs.
void KeepDialogFocus(HWND window, bool active, HWND& lastFocus, HWND fallback);

// The scroll bar's part a key stands for; -1 for a key that does not scroll.
int ScrollRequestOf(WPARAM key);

// Scrolls `pane` vertically as the scroll bar's part `request` asks (a line is `line` pixels)
// and repaints it.
void ScrollPane(HWND pane, int request, int line);

}  // namespace orvandel::ui
