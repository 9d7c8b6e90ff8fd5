#pragma once
// A one-line edit box whose text sits in the middle of its height, as the other controls' captions
// do: taller than its text (at 144 DPI and more), it would otherwise keep the text at the top.

#include <windows.h>

namespace orvandel::ui {

// Moves the room above and below the text into the edit's frame, painted as its background.
void CentreEditText(HWND edit);

}  // namespace orvandel::ui
