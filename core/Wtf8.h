#pragma once
// UTF-8 that can also hold the lone surrogates Windows allows in a file name (WTF-8): each is
// written as the three bytes its value would take, so that a name read from the command line or a
// dialog comes back unchanged when it is handed to the file system. Valid UTF-16 gives plain UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace orvandel {

std::string Wtf8FromUtf16(std::u16string_view text);

// Empty when the text is neither UTF-8 nor a lone surrogate's three bytes somewhere.
std::optional<std::u16string> Utf16FromWtf8(std::string_view text);
// Every byte that starts no character becomes U+FFFD: for showing text, never for naming a file.
std::u16string Utf16FromWtf8Lenient(std::string_view text);

}  // namespace orvandel
