#pragma once
// A static control that works as a link: reached with Tab, showing the focus, and clicked with
// Enter or Space as well as the mouse (its parent hears STN_CLICKED either way).

#include <windows.h>

namespace orvandel::ui {

// Gives `label` (a static control with SS_NOTIFY and WS_TABSTOP) a link's keyboard handling.
void MakeKeyboardLink(HWND label);

}  // namespace orvandel::ui
