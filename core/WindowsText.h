#pragma once
// UTF-8, the program's text, to and from UTF-16, the Windows API's, at the places where the two meet.

#include <optional>
#include <string>
#include <string_view>

namespace orvandel {

// Empty when the text is not valid UTF-8 (such a path names no file).
std::optional<std::wstring> WideFromUtf8(std::string_view text);
// Text that is not valid UTF-16 is kept readable: lone surrogates become U+FFFD.
std::wstring WideFromUtf8Lenient(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace orvandel
