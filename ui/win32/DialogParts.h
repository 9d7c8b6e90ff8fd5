#pragma once
// What the program's own modal dialogs (details, weather) do alike: their window classes, their
// message loop, the default button that follows the focus, the system's dialog font, the screen
// they must fit, and a picture pane that scrolls by keys, wheel and bar.

#include <windows.h>

#include <span>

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

// The scroll bar's part a key stands for; -1 for a key that does not scroll.
int ScrollRequestOf(WPARAM key);

// Scrolls `pane` vertically as the scroll bar's part `request` asks (a line is `line` pixels)
// and repaints it.
void ScrollPane(HWND pane, int request, int line);

}  // namespace orvandel::ui
