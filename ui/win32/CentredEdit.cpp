/*
 * Centres the text of an edit control by shrinking its client area to the height of one line.
 * CentreEditText installs CentredProcedure and forces a frame recalculation, on which
 * WM_NCCALCSIZE turns the spare height into non-client area. WM_NCPAINT then fills those two
 * bands, and WM_SETFONT forces another recalculation because the line height may have changed.
 */
#include "CentredEdit.h"

#include <commctrl.h>

namespace orvandel::ui {
namespace {

constexpr UINT_PTR kSubclassId = 0x4345;  // "CE"

int TextHeight(HWND edit) {
  const HDC context = GetDC(edit);
  const HGDIOBJ previous = SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(context, &metrics);
  SelectObject(context, previous);
  ReleaseDC(edit, context);
  return metrics.tmHeight;
}

LRESULT CALLBACK CentredProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_NCCALCSIZE: {
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      RECT& client = reinterpret_cast<RECT*>(lParam)[0];  // the first rectangle in either form
      const int spare = (client.bottom - client.top) - TextHeight(edit);
      // A client height of 30 with a 17-pixel line leaves 13 spare: 6 go above and 7 below, so
      // exactly 17 remain. A spare of 1 or less changes nothing.
      if (spare > 1) {
        client.top += spare / 2;
        client.bottom -= spare - spare / 2;
      }
      return result;
    }
    case WM_NCPAINT: {
      DefSubclassProc(edit, message, wParam, lParam);
      // The room moved into the frame, in the edit's own background.
      RECT frame{};
      GetWindowRect(edit, &frame);
      RECT client{};
      GetClientRect(edit, &client);
      MapWindowPoints(edit, nullptr, reinterpret_cast<POINT*>(&client), 2);
      const int border = GetSystemMetrics(SM_CXEDGE);
      // GetWindowDC draws from the window's own corner, so both screen rectangles move there; the
      // client goes first because the next call zeroes the frame's offset.
      OffsetRect(&client, -frame.left, -frame.top);
      OffsetRect(&frame, -frame.left, -frame.top);
      InflateRect(&frame, -border, -border);
      const HDC context = GetWindowDC(edit);
      // The parent picks the brush, as for the edit's own text area; without one the system window
      // colour is used.
      const HBRUSH background = reinterpret_cast<HBRUSH>(
          SendMessageW(GetParent(edit), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(context), reinterpret_cast<LPARAM>(edit)));
      const HBRUSH fill = background ? background : GetSysColorBrush(COLOR_WINDOW);
      const RECT above{frame.left, frame.top, frame.right, client.top};
      const RECT below{frame.left, client.bottom, frame.right, frame.bottom};
      FillRect(context, &above, fill);
      FillRect(context, &below, fill);
      ReleaseDC(edit, context);
      return 0;
    }
    case WM_SETFONT: {
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, &CentredProcedure, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void CentreEditText(HWND edit) {
  SetWindowSubclass(edit, &CentredProcedure, kSubclassId, 0);
  SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

}  // namespace orvandel::ui
