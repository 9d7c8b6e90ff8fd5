/*
 * Adds keyboard use to a static control by subclassing it: Enter and Space send the parent the
 * command a mouse click would, and a focus rectangle is drawn while the control has the focus.
 */
#include "LinkControl.h"

#include <commctrl.h>

namespace orvandel::ui {
namespace {

constexpr UINT_PTR kSubclassId = 0x4C4B;  // "LK"

void Clicked(HWND label) {
  SendMessageW(GetParent(label), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(label), STN_CLICKED),
               reinterpret_cast<LPARAM>(label));
}

bool IsClickKey(WPARAM key) { return key == VK_RETURN || key == VK_SPACE; }

LRESULT CALLBACK LinkProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter would otherwise go to the dialog's default button.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      if (key && key->message == WM_KEYDOWN && IsClickKey(key->wParam)) return DLGC_WANTMESSAGE;
      return 0;
    }
    case WM_KEYDOWN:
      if (IsClickKey(wParam)) {
        Clicked(label);
        return 0;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // A static does not repaint when the focus moves, so the rectangle would neither appear nor
      // vanish without this.
      InvalidateRect(label, nullptr, TRUE);
      break;
    case WM_PAINT: {
      // The static's own painting comes first, or it would cover the focus rectangle.
      const LRESULT painted = DefSubclassProc(label, message, wParam, lParam);
      if (GetFocus() == label) {
        const HDC context = GetDC(label);
        RECT area{};
        GetClientRect(label, &area);
        DrawFocusRect(context, &area);
        ReleaseDC(label, context);
      }
      return painted;
    }
    case WM_NCDESTROY:
      // Procedure and id together name the subclass, so both must match those in MakeKeyboardLink.
      RemoveWindowSubclass(label, &LinkProcedure, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(label, message, wParam, lParam);
}

}  // namespace

void MakeKeyboardLink(HWND label) { SetWindowSubclass(label, &LinkProcedure, kSubclassId, 0); }

}  // namespace orvandel::ui
