// A long report value in lines that fit beside its label, the same in both windows.
#include <gtest/gtest.h>

#include "WrappedValue.h"

namespace orvandel::ui {
namespace {

int CharacterCount(std::string_view text) { return static_cast<int>(text.size()); }

struct WrapCase {
  const char* value;
  int room;
  std::vector<std::string> lines;
};

TEST(WrappedValue, BreaksAfterTheListsCommasElseBetweenWordsAndLosesNothing) {
  const WrapCase cases[] = {
      // Fits: one line, as it is.
      {"2024: 1,000", 11, {"2024: 1,000"}},
      // A year and its count stay together; a count's own comma is no break; the space a line ends
      // with does not count against the room.
      {"2023: 1,000, 2024: 52,560, 2025: 7", 13, {"2023: 1,000, ", "2024: 52,560, ", "2025: 7"}},
      {"2023: 1,000, 2024: 52,560, 2025: 7", 26, {"2023: 1,000, 2024: 52,560, ", "2025: 7"}},
      // A part wider than the room alone breaks between its words (a time and its UTC on a narrow
      // screen); a word wider than the room keeps a line of its own.
      {"1900-01-01 01:01:40 (1900-01-01 00:01:40 UTC), record 1 (byte 0)", 24,
       {"1900-01-01 01:01:40 ", "(1900-01-01 00:01:40 ", "UTC), record 1 (byte 0)"}},
      {"1900: 3, 2024: 52,560", 5, {"1900: ", "3, ", "2024: ", "52,560"}},
      // Without a list, between words.
      {"3 days 20 hours from 2024-01-01 00:00", 16, {"3 days 20 hours ", "from 2024-01-01 ", "00:00"}},
  };
  for (const WrapCase& wrap : cases) {
    const std::vector<std::string> lines = WrappedValue(wrap.value, wrap.room, CharacterCount);
    EXPECT_EQ(lines, wrap.lines) << wrap.value << " in " << wrap.room;
    std::string joined;
    for (const std::string& line : lines) joined += line;
    EXPECT_EQ(joined, wrap.value);
  }
}

}  // namespace
}  // namespace orvandel::ui
