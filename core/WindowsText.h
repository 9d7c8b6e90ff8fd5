#pragma once
// UTF-8, the program's text, to and from UTF-16, the Windows API's, at the places where the two meet.
// Names that are not valid UTF-16 (lone surrogates) survive the round trip (see Wtf8.h).

#include <optional>
#include <string>
#include <string_view>

namespace orvandel {

// Empty when the text is not valid UTF-8 (such a path names no file).
std::optional<std::wstring> WideFromUtf8(std::string_view text);
// For showing text: bytes that start no character become U+FFFD.
std::wstring WideFromUtf8Lenient(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace orvandel
