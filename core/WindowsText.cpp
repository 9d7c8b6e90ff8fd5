/*
 * Converts between the program's UTF-8 and Windows' wide strings by way of char16_t text, leaving
 * the decoding to Wtf8.
 */
#include "core/WindowsText.h"

#include "core/Wtf8.h"

namespace orvandel {
namespace {

// Text is copied unit for unit in both directions, which keeps surrogate pairs intact only while
// the sizes match.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

std::optional<std::wstring> WideFromUtf8(std::string_view text) {
  const std::optional<std::u16string> units = Utf16FromWtf8(text);
  if (!units) return std::nullopt;
  return Wide(*units);
}

std::wstring WideFromUtf8Lenient(std::string_view text) { return Wide(Utf16FromWtf8Lenient(text)); }

std::string Utf8FromWide(std::wstring_view text) {
  return Wtf8FromUtf16(std::u16string(text.begin(), text.end()));
}

}  // namespace orvandel
