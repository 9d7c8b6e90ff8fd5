/*
 * Looks texts up by context and English wording, and fills values into them. Count and Decimal ask
 * the virtual Text for their marks, so a language that overrides Text changes numbers too.
 */
#include "core/words/Wording.h"

#include <vector>

#include "core/words/GroupedNumber.h"

namespace orvandel {

std::string Wording::Text(std::string_view, std::string_view english) const { return std::string(english); }

// The marks are texts of the catalogue too, one character each: a language without them keeps
// the English ones.
char Wording::Mark(std::string_view english) const {
  const std::string mark = Text("Numbers", english);
  // A translation that is empty or longer than one char, as a multi-byte UTF-8 mark is, falls back
  // to the English mark.
  return mark.size() == 1 ? mark.front() : english.front();
}

std::string Wording::Count(std::int64_t number) const {
  std::string grouped = GroupedNumber(number);
  const char separator = Mark(TextOf("Numbers", ","));
  for (char& c : grouped)
    if (c == ',') c = separator;
  return grouped;
}

std::string Wording::Decimal(std::string number) const {
  const char mark = Mark(TextOf("Numbers", "."));
  for (char& c : number)
    if (c == '.') c = mark;
  return number;
}

const Wording& EnglishWording() {
  static const Wording english;
  return english;
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  // Copied because an initializer_list has no indexing; only the views are copied, not their
  // characters.
  const std::vector<std::string_view> given(values);
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A '%' at the very end sees '\0' here, matches neither form and is kept as it stands.
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (pattern[i] == '%' && next == '%') {
      text += '%';
      ++i;
    } else if (pattern[i] == '%' && next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < given.size()) {
      // Inserted values are not scanned again, so a "%1" inside a value stays. A placeholder
      // without a value, such as "%3" with two given, is copied unchanged.
      text += given[static_cast<std::size_t>(next - '1')];
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace orvandel
