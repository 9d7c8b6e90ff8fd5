/*
 * Converts between UTF-16 and UTF-8 extended with lone surrogates. Wtf8FromUtf16 joins surrogate
 * pairs and encodes each code with AppendUtf8. The other direction runs through Decode, which
 * takes one character at a time from DecodeAt and either gives up or puts in a replacement where
 * none starts.
 */
#include "core/Wtf8.h"

#include <cstdint>

namespace orvandel {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t code) {
  const auto byte = [&](std::uint32_t value) { out += static_cast<char>(value); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {  // lone surrogates too: that is the whole of WTF-8
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
  } else {
    // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
    // DE00.
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  }
}

// The character starting at `at`, and how many bytes it takes; 0 bytes when none starts there.
// The shortest form only, as UTF-8 demands, but surrogates (ED A0..BF) are let through.
struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;
};
Decoded DecodeAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  char32_t code = 0;
  // C0 and C1 are left out: they could only spell codes below 0x80, which have a one-byte form.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    // After E0 a second byte below A0 would spell a code below 0x800, which fits in two bytes.
    length = 3, code = lead & 0x0F, low = lead == 0xE0 ? 0xA0 : 0x80;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    // F0 needs at least 90 to reach U+10000; F4 stops at 8F, as U+10FFFF is the last code.
    length = 4, code = lead & 0x07, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return {};
  }
  // The length test comes first, so that byte(1) is not read past the end.
  if (at + length > text.size() || byte(1) < low || byte(1) > high) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  return {code, length};
}

std::optional<std::u16string> Decode(std::string_view text, bool lenient) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Decoded decoded = DecodeAt(text, at);
    if (decoded.length == 0) {
      if (!lenient) return std::nullopt;
      AppendUtf16(out, kReplacement);
      // Only one byte is skipped, so a character may start at the next one. A text ending in E2 82
      // gives two replacements.
      ++at;
      continue;
    }
    AppendUtf16(out, decoded.code);
    at += decoded.length;
  }
  return out;
}

}  // namespace

std::string Wtf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::optional<std::u16string> Utf16FromWtf8(std::string_view text) { return Decode(text, false); }

// A lenient Decode has no empty result, so it can be dereferenced unchecked.
std::u16string Utf16FromWtf8Lenient(std::string_view text) { return *Decode(text, true); }

}  // namespace orvandel
