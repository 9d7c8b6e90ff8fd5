#pragma once
// What a control shows and where, as the tests of the Windows window read them.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

namespace orvandel::testing {

inline std::wstring Text(HWND control) {
  wchar_t text[1024] = L"";
  GetWindowTextW(control, text, 1024);
  return text;
}

// A control's place in its parent's client area.
inline RECT PlaceOf(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// The text of a list view's cell.
inline std::wstring ListText(HWND list, int row, int column) {
  wchar_t text[256] = L"";
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

// The tests of a dialog: none without a display to draw on, and no message left for the next.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetDC(nullptr)) GTEST_SKIP() << "no display to draw the dialog on";
  }
  void TearDown() override {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
};

}  // namespace orvandel::testing
