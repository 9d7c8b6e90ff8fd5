// Names as Windows hands them over, lone surrogates included, come back unchanged through the
// program's UTF-8; what is neither UTF-8 nor such a surrogate names nothing.
#include <gtest/gtest.h>

#include "core/Wtf8.h"

namespace orvandel {
namespace {

TEST(Wtf8, EveryNameComesBackUnchanged) {
  const struct {
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {u"history.dat", "history.dat"},
      {u"J\u00e4hrlich \u20ac", "J\xc3\xa4hrlich \xe2\x82\xac"},
      {u"\U0001F600", "\xf0\x9f\x98\x80"},                         // a pair is one character
      {std::u16string(u"a\xD800" u"b"), "a\xed\xa0\x80" "b"},      // a lone high surrogate
      {std::u16string(u"\xDFFF"), "\xed\xbf\xbf"},                 // a lone low one
      {std::u16string(u"\xDC00\xD800"), "\xed\xb0\x80\xed\xa0\x80"},  // low before high: two lone ones
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Wtf8FromUtf16(c.utf16), c.utf8);
    EXPECT_EQ(Utf16FromWtf8(c.utf8), c.utf16) << c.utf8;
  }
}

TEST(Wtf8, WhatIsNoCharacterNamesNothingAndIsShownReplaced) {
  for (const std::string bad : {"\xff", "a\xc0\x80", "\xe2\x82", "\xf4\x90\x80\x80", "\x80", "\xe0\x80\xaf"}) {
    EXPECT_EQ(Utf16FromWtf8(bad), std::nullopt) << testing::PrintToString(bad);
  }
  EXPECT_EQ(Utf16FromWtf8Lenient("a\xff" "b"), u"a\uFFFDb");
}

}  // namespace
}  // namespace orvandel
