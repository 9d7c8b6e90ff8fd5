// The line under a chosen source, the same in both windows: what it says, and how it gives way
// when its space is short.
#include <gtest/gtest.h>

#include "SourceSummaryLine.h"
#include "support/HistoryFixtures.h"

namespace orvandel::ui {
namespace {

// One pixel per character, however many bytes it takes.
int CharacterCount(std::string_view text) {
  int count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

TEST(SourceSummaryLine, SaysTheKindTheGroupedCountAndTheDays) {
  testing::ScopedBias bias{0};
  testing::TempDir folder;
  std::vector<testing::Bytes> records;
  for (std::uint32_t i = 0; i < 1234; ++i) records.push_back(testing::Record36(testing::Stamp(2023, 5, 1) + 60 * i));
  testing::WriteFile(folder.Path("a.dat"), testing::File36(records));
  NativeFileSystem files;
  EXPECT_EQ(SourceSummaryLine(folder.Path("a.dat"), files), "36-byte records: 1,234 from 2023-05-01 to 2023-05-01");
  testing::WriteFile(folder.Path("b.dat"), testing::Bytes(65, std::byte{'x'}));
  EXPECT_EQ(SourceSummaryLine(folder.Path("b.dat"), files), "Not a history file / Keine Verlaufsdatei");
}

TEST(SourceSummaryLine, GroupsDigitsInThrees) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {4166666, "4,166,666"}, {-1234567, "-1,234,567"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(GroupedNumber(number), text);
}

struct FitCase {
  const char* summary;
  int room;
  const char* line;
};

TEST(SourceSummaryLine, GivesWayBeforeTheLinkBetweenCharacters) {
  const FitCase cases[] = {
      {"36-byte records", 100, "36-byte records -> details"},  // fits whole
      {"36-byte records", 26, "36-byte records -> details"},   // exactly
      {"36-byte records", 25, "36-byte recor\u2026 -> details"},
      {"Grüße aus Köln", 16, "Grüß\u2026 -> details"},  // never inside a character
      {"36-byte records", 5, "\u2026 -> details"},       // no room at all: the link stays
  };
  for (const FitCase& each : cases) {
    const std::string line = FittedSummary(each.summary, " -> details", each.room, CharacterCount);
    EXPECT_EQ(line, each.line) << each.summary << " in " << each.room;
  }
}

}  // namespace
}  // namespace orvandel::ui
