#pragma once
// What a control shows and where, as the tests of the Windows window read them.
#include <windows.h>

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

}  // namespace orvandel::testing
