#pragma once
// Which of our windows a new dialog belongs to. A modal dialog of ours disables its owner; a
// message box, file dialog or progress dialog opened from it must belong to it, not to the
// disabled window beneath, or closing it would enable that window while the dialog is still up.

#include <windows.h>

namespace orvandel::ui {

// `window`, or while a dialog of this thread holds it disabled, that dialog (and so on up the
// chain of dialogs opened from dialogs).
HWND ModalTop(HWND window);

}  // namespace orvandel::ui
