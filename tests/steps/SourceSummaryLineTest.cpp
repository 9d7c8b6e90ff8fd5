// The line under a chosen source, the same in both windows: what it says, and how it gives way
// when its space is short.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "SourceSummaryLine.h"
#include "SummaryPass.h"
#include "core/Errors.h"
#include "support/FaultyFileSystem.h"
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

// Hourly records from a day on.
std::vector<testing::Bytes> Hourly(std::uint32_t from, int count) {
  std::vector<testing::Bytes> records;
  for (int i = 0; i < count; ++i) records.push_back(testing::Record36(from + 3600u * static_cast<std::uint32_t>(i)));
  return records;
}

std::string PassedLine(const std::string& path) {
  NativeFileSystem files;
  return ReadSourceSummaryLine(path, &files, {});
}

// The quick look tells the first and last record where they stand; the pass tells the earliest
// and latest, and where days lie years apart, the clusters as info tells them.
TEST(SourceSummaryLine, AfterThePassSpansTheEarliestToTheLatestDay) {
  testing::ScopedBias bias{0};
  testing::TempDir folder;
  testing::WriteFile(folder.Path("usual.dat"), testing::File36(Hourly(testing::Stamp(2023, 5, 1), 1234)));
  EXPECT_EQ(PassedLine(folder.Path("usual.dat")), "36-byte records: 1,234 from 2023-05-01 to 2023-06-21");

  // A clock that was wrong for a record at each end: years away from the rest, and in no order.
  std::vector<testing::Bytes> records = Hourly(testing::Stamp(2024, 1, 1), 200);
  records.insert(records.begin(), testing::Record36(testing::Stamp(2029, 12, 23, 10)));
  records.push_back(testing::Record36(testing::Stamp(1924, 5, 24, 10)));
  testing::WriteFile(folder.Path("strays.dat"), testing::File36(records));
  NativeFileSystem files;
  EXPECT_EQ(SourceSummaryLine(folder.Path("strays.dat"), files), "36-byte records: 202 from 2029-12-23 to 1924-05-24");
  EXPECT_EQ(PassedLine(folder.Path("strays.dat")),
            "36-byte records: 202 from 1924-05-24 to 2029-12-23, in 3 clusters more than a year apart: "
            "1924-05-24 (1 record), 2024-01-01 to 2024-01-09 (200 records), 2029-12-23 (1 record)");

  // No history file: the quick look has said why, the pass adds nothing.
  testing::WriteFile(folder.Path("none.dat"), testing::Bytes(65, std::byte{'x'}));
  EXPECT_EQ(PassedLine(folder.Path("none.dat")), "");
}

TEST(SourceSummaryLine, ThePassStopsWhenCancelled) {
  testing::TempDir folder;
  testing::WriteFile(folder.Path("a.dat"), testing::File36(Hourly(testing::Stamp(2023, 5, 1), 10)));
  NativeFileSystem files;
  OperationOptions options;
  options.cancelled = [] { return true; };
  EXPECT_THROW(ReadSourceSummaryLine(folder.Path("a.dat"), &files, options), Cancelled);
}

// Source 1's line shows its kind and count, its days beside it.
TEST(SourceSummaryLine, SplitsIntoTheCountAndTheDays) {
  const std::pair<const char*, SummaryParts> cases[] = {
      {"36-byte records: 1,234 from 2023-05-01 to 2023-06-21", {"36-byte records: 1,234", "from 2023-05-01 to 2023-06-21"}},
      {"56-byte records: 2 from 1924-05-24 to 2029-12-23, in 2 clusters more than a year apart: 1924-05-24 (1 record), "
       "2029-12-23 (1 record)",
       {"56-byte records: 2", "from 1924-05-24 to 2029-12-23, in 2 clusters more than a year apart: 1924-05-24 (1 "
                              "record), 2029-12-23 (1 record)"}},
      {"Not a history file / Keine Verlaufsdatei", {"Not a history file / Keine Verlaufsdatei", ""}},
      {"Could not read source: read from a dead disk", {"Could not read source: read from a dead disk", ""}},
  };
  for (const auto& [line, parts] : cases) {
    const SummaryParts split = SplitSummary(line);
    EXPECT_EQ(split.head, parts.head) << line;
    EXPECT_EQ(split.days, parts.days) << line;
  }
}

// The GUI thread's side of a pass: waits for wakes as a window's loop would, and takes the line.
struct PassWatcher {
  std::mutex mutex;
  std::condition_variable woken;
  SummaryPass pass{[this] {
    const std::lock_guard lock(mutex);
    woken.notify_all();
  }};

  std::optional<std::string> Served() {
    std::unique_lock lock(mutex);
    std::optional<std::string> line;
    woken.wait_for(lock, std::chrono::seconds(30), [&] { return (line = pass.Take()).has_value(); });
    return line;
  }
};

// A newer choice abandons the older pass: only the newer file's line is ever taken, once.
TEST(SummaryPass, ShowsOnlyTheNewestChoicesLine) {
  testing::ScopedBias bias{0};
  testing::TempDir folder;
  testing::WriteFile(folder.Path("big.dat"), testing::File36(Hourly(testing::Stamp(2003, 1, 1), 200000)));
  testing::WriteFile(folder.Path("small.dat"), testing::File36(Hourly(testing::Stamp(2023, 5, 1), 24)));
  PassWatcher watcher;
  watcher.pass.Start(folder.Path("big.dat"), nullptr);
  watcher.pass.Start(folder.Path("small.dat"), nullptr);
  EXPECT_EQ(watcher.Served(), "36-byte records: 24 from 2023-05-01 to 2023-05-01");
  EXPECT_EQ(watcher.pass.Take(), std::nullopt);
  EXPECT_FALSE(watcher.pass.IsRunning());

  watcher.pass.Start(folder.Path("big.dat"), nullptr);
  watcher.pass.Stop();
  EXPECT_EQ(watcher.pass.Take(), std::nullopt);
}

// A file that fails part-way says why in place of its line.
TEST(SummaryPass, SaysWhyAFileCouldNotBeReadToItsEnd) {
  testing::TempDir folder;
  testing::WriteFile(folder.Path("a.dat"), testing::File36(Hourly(testing::Stamp(2023, 5, 1), 100)));
  NativeFileSystem machine;
  testing::FaultyFileSystem files(testing::ReadFailsAt(36 * 50), machine);
  PassWatcher watcher;
  watcher.pass.Start(folder.Path("a.dat"), &files);
  EXPECT_EQ(watcher.Served(), "Could not read source: Input/output error");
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
