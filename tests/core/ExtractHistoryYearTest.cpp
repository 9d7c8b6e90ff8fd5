/*
 * Runs ExtractHistoryYear on small files built in a temporary folder and compares the output byte
 * for byte, for 36-byte records with a 28-byte trailer and for 56-byte records without one.
 * Ordinary refusals come back as a result text, empty on success, while a damaged time is thrown
 * as TimeError. Tests of failure also compare the old output or the folder listing, so a partial
 * write or a leftover temporary file shows. The last part checks file attributes, ownership, open
 * modes and links, with separate tests for Windows and for POSIX systems.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cmath>
#include <functional>
#include <limits>

#include "core/operations/FileIO.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

class ExtractHistoryYearTest : public ::testing::Test {
 protected:
  // Writes the source anew and leaves any earlier output in place, so a second call in one test
  // also exercises replacing an existing file. An empty return value means success.
  std::string Extract(const Bytes& source, std::int32_t year) {
    WriteFile(sourcePath, source);
    ResultText result;
    ExtractHistoryYear(sourcePath, outputPath, year, result);
    return result;
  }

  // Must stay declared before the two paths, whose initialisers call it; members are initialised
  // in order of declaration.
  TempDir dir;
  std::string sourcePath = dir.Path("history.dat");
  std::string outputPath = dir.Path("history2024.dat");
  ScopedBias bias{-60};  // one hour east of Greenwich
};

TEST_F(ExtractHistoryYearTest, Records36CopiesTheYearInLocalStandardTime) {
  // The second argument differs from record to record, so the byte comparison shows which records
  // were kept and in what order.
  const std::vector<Bytes> records = {
      Record36(Stamp(2023, 12, 31, 22, 59), 1),  // 23:59 local: still 2023
      Record36(Stamp(2023, 12, 31, 23, 30), 2),  // 00:30 local: 2024
      Record36(Stamp(2024, 6, 1), 3),
      Record36(Stamp(2024, 3, 1), 4),           // out of order: kept where it is
      Record36(Stamp(2024, 12, 31, 23, 0), 5),  // 2025 locally
      Record36(Stamp(2024, 12, 31, 22, 59), 6),
  };
  ASSERT_EQ(Extract(File36(records), 2024), "");

  const Bytes output = ReadFile(outputPath);
  const Bytes sourceTrailer = Trailer();
  EXPECT_EQ(Bytes(output.begin(), output.end() - 28),
            Concat({records[1], records[2], records[3], records[5]}));
  // Only the first 16 of the trailer's 28 bytes are compared with the source. Count, first and
  // last depend on the records written and are checked separately below.
  EXPECT_EQ(Bytes(output.end() - 28, output.end() - 12),
            Bytes(sourceTrailer.begin(), sourceTrailer.begin() + 16));  // kept from the source
  const TrailerFields trailer = ReadTrailer(output);
  EXPECT_EQ(trailer.count, 4u);
  EXPECT_EQ(trailer.first, Stamp(2023, 12, 31, 23, 30));  // only written records count
  EXPECT_EQ(trailer.last, Stamp(2024, 12, 31, 22, 59));
}

TEST_F(ExtractHistoryYearTest, Records56SelectsByTheStoredTime) {
  // The fixture's bias is still one hour east: if it were applied here, the first record would
  // move from 23:30 to 00:30 and wrongly count as 2024. The last record lies 0.4 ms before
  // midnight, with 86400000 ms to the day, so rounding to whole milliseconds gives 2024-01-01
  // 00:00.
  const std::vector<Bytes> records = {
      Record56(Date(2023, 12, 31, 23, 30), 1),  // no bias applied to stored times
      Record56(Date(2024, 1, 1, 0, 0), 2),
      Record56(Date(2024, 7, 7, 7, 7), 3),
      Record56(Date(2025, 1, 1), 4),
      Record56(Date(2024, 1, 1) - 0.4 / 86400000.0, 5),  // rounds up into 2024
  };
  ASSERT_EQ(Extract(File56(records), 2024), "");
  // There is no trailer to set aside, so the whole output is the three records, 168 bytes, in the
  // order of the source and not of time.
  EXPECT_EQ(ReadFile(outputPath), Concat({records[1], records[2], records[4]}));
}

TEST_F(ExtractHistoryYearTest, EveryRecordInTheYearCopiesThemAll) {
  std::vector<Bytes> records;
  for (int day = 1; day <= 28; ++day)
    records.push_back(Record36(Stamp(2024, 2, day, 12), static_cast<std::uint8_t>(day)));
  const Bytes source = File36(records);
  ASSERT_EQ(Extract(source, 2024), "");
  const Bytes output = ReadFile(outputPath);
  ASSERT_EQ(output.size(), source.size());
  // The comparison stops before the 28-byte trailer; the 28 records ahead of it take 28 * 36 =
  // 1008 bytes.
  EXPECT_TRUE(std::equal(source.begin(), source.end() - 28, output.begin()));
  EXPECT_EQ(ReadTrailer(output).count, 28u);

  const std::vector<Bytes> records56 = {Record56(Date(2024, 1, 2), 1), Record56(Date(2024, 1, 3), 2)};
  ASSERT_EQ(Extract(File56(records56), 2024), "");
  EXPECT_EQ(ReadFile(outputPath), File56(records56));
}

TEST_F(ExtractHistoryYearTest, NoRecordInTheYearStillSucceeds) {
  // A year without records is a success, not a refusal. The trailer must then show zeros and not
  // the source's own count and times, and a 56-byte file, having no trailer, becomes empty.
  ASSERT_EQ(Extract(File36({Record36(Stamp(2020, 5, 5)), Record36(Stamp(2021, 5, 5))}), 2024), "");
  const Bytes output = ReadFile(outputPath);
  ASSERT_EQ(output.size(), 28u);  // the trailer alone
  const TrailerFields trailer = ReadTrailer(output);
  EXPECT_EQ(trailer.count, 0u);
  EXPECT_EQ(trailer.first, 0u);
  EXPECT_EQ(trailer.last, 0u);

  ASSERT_EQ(Extract(File56({Record56(Date(2020, 5, 5)), Record56(Date(2021, 5, 5))}), 2024), "");
  EXPECT_EQ(ReadFile(outputPath).size(), 0u);
}

// One way to be refused. Source and output are names inside a fresh folder, and prepare runs there
// before the old output is put in place.
struct RefusalCase {
  const char* name;
  std::function<void(const TempDir&)> prepare;  // builds "source" (and maybe "output")
  const char* source;
  const char* output;
  const char* expected;
};

// Every refusal leaves an existing output byte for byte as it was, creates none, and leaves no
// temporary file behind.
TEST(ExtractHistoryYearRefusals, LeaveTheOutputAsItWas) {
  const Bytes good = File36({Record36(Stamp(2024, 1, 1))});
  const auto write = [](const char* name, Bytes bytes) {
    // Captures by copy, since the parameters are gone when the table's entry is finally called.
    return [=](const TempDir& dir) { WriteFile(dir.Path(name), bytes); };
  };
  // The smallest 36-byte file with a record has 36 + 28 = 64 bytes. A source of 63 bytes is one
  // short and counts as no data; 65 fits neither 36n + 28 nor 56n and gets the format message.
  // Opening a named pipe for reading normally waits for a writer, so a source opened without a
  // check would hang the test.
  const RefusalCase cases[] = {
      {"missing source", [](const TempDir&) {}, "source", "output", messages::kSourceOpenFailed.data()},
      {"source is a folder",
       [](const TempDir& dir) { std::filesystem::create_directory(dir.Path("source")); }, "source", "output",
       messages::kSourceOpenFailed.data()},
#ifdef _WIN32
      {"source is the device NUL", [](const TempDir&) {}, "NUL", "output",
       messages::kSourceOpenFailed.data()},
#else
      {"source is a named pipe", [](const TempDir& dir) { ::mkfifo(dir.Path("source").c_str(), 0600); },
       "source", "output", messages::kSourceOpenFailed.data()},
#endif
      {"40-byte source", write("source", Bytes(40)), "source", "output", messages::kNoData.data()},
      {"63-byte source", write("source", Bytes(63)), "source", "output", messages::kNoData.data()},
      {"65-byte source", write("source", Bytes(65)), "source", "output", messages::kWrongFormat.data()},
      {"output in a missing folder", write("source", good), "source", "missing/output",
       messages::kExtractOutputFailed.data()},
      {"output is a folder",
       [&](const TempDir& dir) {
         WriteFile(dir.Path("source"), good);
         std::filesystem::create_directory(dir.Path("output"));
       },
       "source", "output", messages::kExtractOutputFailed.data()},
  };
  for (const RefusalCase& c : cases) {
    for (const bool outputExists : {false, true}) {
      // Made anew for both passes of a case, so that nothing from an earlier run can affect the
      // listing.
      TempDir dir;
      c.prepare(dir);
      const std::string output = dir.Path(c.output);
      const Bytes before = {std::byte{1}, std::byte{2}, std::byte{3}};
      // False when the output's folder is missing or the output is itself a folder: no old bytes
      // can be put there, and only the message and the listing are checked.
      const bool plainOutput = std::filesystem::is_directory(std::filesystem::path(output).parent_path()) &&
                               !std::filesystem::exists(output);
      if (outputExists && plainOutput) WriteFile(output, before);
      // Taken after the old output is written, so that file belongs to the expected listing.
      const auto entriesBefore = dir.Entries();

      ResultText result;
      ExtractHistoryYear(dir.Path(c.source), output, 2024, result);
      EXPECT_EQ(result, c.expected) << c.name;
      EXPECT_EQ(dir.Entries(), entriesBefore) << c.name;
      if (outputExists && plainOutput) {
        EXPECT_EQ(ReadFile(output), before) << c.name;
      }
    }
  }
}

// The new file would hold one year of what it replaces: refused, with or without leave to
// replace, however the output reaches the source.
TEST_F(ExtractHistoryYearTest, AnOutputThatIsTheSourceIsRefused) {
  const Bytes source = File36({Record36(Stamp(2023, 6, 1), 1), Record36(Stamp(2024, 6, 1), 2)});
  WriteFile(sourcePath, source);
  const std::filesystem::path path = FsPath(sourcePath);
  // Inserts a "." into the path: the same file under a different text, which a plain comparison of
  // the two strings would miss.
  const std::string otherSpelling = Utf8(path.parent_path() / "." / path.filename());
  for (const std::string& output : {sourcePath, otherSpelling}) {
    // Without leave to replace, the output is also a file that already exists; the refusal must
    // still name the source as the reason.
    for (const bool replaceExisting : {true, false}) {
      Refusal refusal;
      OperationOptions options;
      options.replaceExisting = replaceExisting;
      options.refusal = &refusal;
      ResultText result;
      ExtractHistoryYear(sourcePath, output, 2024, result, options);
      EXPECT_EQ(result, messages::kExtractOutputFailed);
      // The refusal repeats the output as the caller spelled it, while the reason uses the
      // source's spelling.
      EXPECT_EQ(refusal.path, output);
      EXPECT_EQ(refusal.reason, "the same file as the source " + sourcePath + ", which it would replace");
      EXPECT_EQ(ReadFile(sourcePath), source);
    }
  }
}

// A damaged time ends the run, keeps the old output and names the file, the record (counted from 1,
// also past the first block) and the value in a few characters.
TEST_F(ExtractHistoryYearTest, TimeErrorEndsTheRunAndNamesTheRecord) {
  // The index counts from 0 and the message from 1, so 10'000 is reported as record 10001. The
  // value 1.5e300 is finite, so a test for NaN and infinity alone would let it through.
  const struct {
    std::size_t index;
    double value;
    const char* shown;
  } cases[] = {
      {1, std::numeric_limits<double>::quiet_NaN(), "nan"},
      {0, 1.5e300, "1.5e+300"},
      {10'000, -std::numeric_limits<double>::infinity(), "-inf"},
  };
  const Bytes old = File56({Record56(Date(2024, 2, 2), 9)});
  for (const auto& c : cases) {
    WriteFile(outputPath, old);
    // Two more than the index leaves one good record after the damaged one, so the damage is never
    // at the very end of the file.
    std::vector<Bytes> records(c.index + 2, Record56(Date(2024, 1, 1)));
    records[c.index] = Record56(c.value);
    WriteFile(sourcePath, File56(records));
    ResultText result;
    try {
      ExtractHistoryYear(sourcePath, outputPath, 2024, result);
      ADD_FAILURE() << "no TimeError for " << c.shown;
    } catch (const TimeError& error) {
      EXPECT_EQ(error.what(), "Invalid record time in " + sourcePath + ", record " +
                                  std::to_string(c.index + 1) + ": " + c.shown + " is not a date");
    }
    EXPECT_EQ(ReadFile(outputPath), old);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"history.dat", "history2024.dat"}));
  }
}

#ifdef _WIN32
// A replaced output keeps its attributes (hidden, say), as the file it replaces had them.
TEST_F(ExtractHistoryYearTest, OutputGetsTheAttributesOfANewFileOrKeepsItsOwn) {
  const std::wstring wide = FsPath(outputPath).wstring();
  ASSERT_EQ(Extract(File36({Record36(Stamp(2024, 1, 1))}), 2024), "");
  // A newly made output must not carry over hidden or read-only from a temporary file.
  EXPECT_EQ(GetFileAttributesW(wide.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY), 0u);

  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_EQ(Extract(File36({Record36(Stamp(2024, 1, 1))}), 2024), "");
  EXPECT_NE(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// Windows' counterpart of a source without write permission.
TEST_F(ExtractHistoryYearTest, ReadOnlySourceIsAccepted) {
  // Written directly and not through Extract, which would have to write the source again after it
  // became read-only.
  WriteFile(sourcePath, File36({Record36(Stamp(2024, 1, 1))}));
  const std::wstring wide = FsPath(sourcePath).wstring();
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  ResultText result;
  ExtractHistoryYear(sourcePath, outputPath, 2024, result);
  EXPECT_EQ(result, "");
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder can go
}

// A read-only output is refused, and stays as it was.
TEST_F(ExtractHistoryYearTest, ReadOnlyOutputIsRefused) {
  const Bytes old{std::byte{1}, std::byte{2}};
  WriteFile(outputPath, old);
  const std::wstring wide = FsPath(outputPath).wstring();
  // Only the output is read-only, so Extract can still write its source.
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(Extract(File36({Record36(Stamp(2024, 1, 1))}), 2024), messages::kExtractOutputFailed);
  EXPECT_EQ(ReadFile(outputPath), old);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"history.dat", "history2024.dat"}));
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ExtractHistoryYearTest, SymbolicLinkOutputStaysALink) {
  GTEST_SKIP() << "making a symbolic link needs a privilege on Windows that a test cannot count on";
}
#else
TEST_F(ExtractHistoryYearTest, OutputGetsTheModeOfANewFileOrKeepsItsOwn) {
  // A fixed umask makes the expected mode independent of the environment: 0666 without the bits of
  // 022 is 0644.
  const mode_t savedMask = ::umask(022);
  ASSERT_EQ(Extract(File36({Record36(Stamp(2024, 1, 1))}), 2024), "");
  struct stat status {};
  ASSERT_EQ(::stat(outputPath.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);

  ::chmod(outputPath.c_str(), 0640);
  // With this umask a new file would get 0644, so finding 0640 afterwards shows that the mode came
  // from the replaced file.
  ASSERT_EQ(Extract(File36({Record36(Stamp(2024, 1, 1))}), 2024), "");
  ASSERT_EQ(::stat(outputPath.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  ::umask(savedMask);
}

// Root may replace a file of another user's: that user keeps it, with its group. An ordinary user
// cannot make such a file, so this needs root.
TEST_F(ExtractHistoryYearTest, ReplacedOutputKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  constexpr uid_t kOwner = 4321;
  constexpr gid_t kGroup = 8765;
  WriteFile(outputPath, Bytes{std::byte{1}});
  ASSERT_EQ(::chown(outputPath.c_str(), kOwner, kGroup), 0);
  ASSERT_EQ(::chmod(outputPath.c_str(), 0640), 0);
  ASSERT_EQ(Extract(File36({Record36(Stamp(2024, 1, 1))}), 2024), "");
  struct stat status {};
  ASSERT_EQ(::stat(outputPath.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, kOwner);
  EXPECT_EQ(status.st_gid, kGroup);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // One record and the trailer. The old output had a single byte, so this proves that it was
  // replaced and that the owner checks did not merely look at an untouched file.
  EXPECT_EQ(status.st_size, 36 + 28);
}

// The access modes of this process's open descriptors on a file (read through /proc, so that a
// source opened for writing shows even to root, whom permission bits do not stop).
std::vector<int> AccessModesOn(const std::string& path) {
  std::vector<int> modes;
  // The links in /proc/self/fd give resolved absolute paths, so the path must be resolved too
  // before the two are compared.
  const auto wanted = std::filesystem::canonical(path);
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // On an error read_symlink returns an empty path, which cannot equal the wanted one, so a
    // descriptor that has since closed is skipped.
    if (std::filesystem::read_symlink(entry.path(), error) != wanted) continue;
    const int flags = ::fcntl(std::stoi(entry.path().filename().string()), F_GETFL);
    // F_GETFL also returns status flags; the mask leaves just the read or write mode. A negative
    // result means that the descriptor could not be queried.
    if (flags >= 0) modes.push_back(flags & O_ACCMODE);
  }
  return modes;
}

TEST_F(ExtractHistoryYearTest, SourceIsOpenedForReadingOnly) {
  WriteFile(sourcePath, File36({Record36(Stamp(2024, 1, 1))}));
  ::chmod(sourcePath.c_str(), 0444);
  std::vector<int> modes;
  OperationOptions options;
  // The progress callback runs inside the extraction, while the source is open. Each call
  // overwrites the list, and if no call came it would stay empty and the check below would fail.
  options.progress = [&](std::int64_t, std::int64_t) { modes = AccessModesOn(sourcePath); };
  ResultText result;
  ExtractHistoryYear(sourcePath, outputPath, 2024, result, options);
  EXPECT_EQ(result, "");
  // One element, holding O_RDONLY: the source must be open exactly once, and not for writing.
  EXPECT_EQ(modes, std::vector<int>{O_RDONLY});
}

TEST_F(ExtractHistoryYearTest, SymbolicLinkOutputStaysALink) {
  // The output is a link to an existing one-byte file. Renaming a new file onto the link's own
  // path would replace the link and leave that byte behind, so both the link and the target's new
  // size of 64 bytes are checked.
  const std::string target = dir.Path("real.dat");
  WriteFile(target, Bytes{std::byte{7}});
  std::filesystem::create_symlink(target, outputPath);
  ASSERT_EQ(Extract(File36({Record36(Stamp(2024, 1, 1), 1)}), 2024), "");
  EXPECT_TRUE(std::filesystem::is_symlink(outputPath));
  EXPECT_EQ(ReadFile(target).size(), 36u + 28u);
}

#endif

}  // namespace
}  // namespace orvandel
