#pragma once
// What a control says, and how much room a text takes in a font: what both windows measure their
// controls by.
#include <windows.h>

#include <string>

namespace orvandel::ui {

std::wstring TextOf(HWND control);

// The width of `text` and the height of a line in `font`, in pixels, as `window` would draw them.
SIZE TextExtent(HWND window, HFONT font, const std::wstring& text);

}  // namespace orvandel::ui
