/*
 * Reads a control's caption and measures text in a given font through a temporarily borrowed
 * device context.
 */
#include "ControlText.h"

#include "GdiObjects.h"

namespace orvandel::ui {

std::wstring TextOf(HWND control) {
  // One extra place for the terminator, which the resize below drops again.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

SIZE TextExtent(HWND window, HFONT font, const std::wstring& text) {
  const HDC context = GetDC(window);
  SIZE extent{};
  {
    const SelectedObject selected(context, font);
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    // The font's line height, whatever the text.
    extent.cy = metrics.tmHeight;
  }
  ReleaseDC(window, context);
  return extent;
}

}  // namespace orvandel::ui
