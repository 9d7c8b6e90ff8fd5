// A long path under a source row, the same in both windows: shortened in the middle of its
// folders, its start and its file name kept.
#include <gtest/gtest.h>

#include "ShortenedPath.h"

namespace orvandel::ui {
namespace {

// One pixel per character, however many bytes it takes.
int CharacterCount(std::string_view text) {
  int count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

struct PathCase {
  const char* path;
  int room;
  const char* shown;
};

TEST(ShortenedPath, CutsTheFoldersInTheMiddleAndKeepsTheName) {
  const PathCase cases[] = {
      {"/home/wetter/history.dat", 24, "/home/wetter/history.dat"},
      {"/home/wetter/archiv/2003-2026/history.dat", 30, "/home/wet\u2026003-2026/history.dat"},
      {"/home/wetter/archiv/2003-2026/history-2.dat", 30, "/home/we\u202603-2026/history-2.dat"},
      {"C:\\Users\\Wetter\\Archiv\\history.dat", 24, "C:\\Use\u2026rchiv\\history.dat"},
      // A letter beyond ASCII is one character, never split.
      {"/home/j\u00fcrgen/\u00e4rchiv/history.dat", 20, "/hom\u2026hiv/history.dat"},
      // Not even the name fits beside "…": the name whole all the same.
      {"/home/wetter/a-very-long-file-name.dat", 10, "\u2026/a-very-long-file-name.dat"},
  };
  for (const PathCase& path : cases)
    EXPECT_EQ(ShortenedPath(path.path, path.room, CharacterCount), path.shown) << path.path << " in " << path.room;
}

}  // namespace
}  // namespace orvandel::ui
