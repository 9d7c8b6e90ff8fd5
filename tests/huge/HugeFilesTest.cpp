// Sources past 2 GiB and 4 GiB, made sparse so that they cost no disk: sizes, offsets and counts
// must hold all the way. Most records are zeros (stamp 0, or DateTime 0.0 = 1899-12-30); a few
// real ones sit at the start, just past the 2 GiB or 4 GiB mark, and at the end.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/format/ByteOrder.h"
#include "core/operations/FileIO.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

constexpr std::int64_t kGiB = std::int64_t{1} << 30;

// A file of `size` bytes, all holes but for the pieces written at chosen offsets.
// (Growing a file leaves a hole on Linux, and under Wine, which grows it the same way; NTFS
// fills it with zeros unless the file is marked sparse.)
void MakeSparseFile(const std::string& path, std::int64_t size, const std::map<std::int64_t, Bytes>& pieces) {
  WriteFile(path, {});
  std::filesystem::resize_file(FsPath(path), static_cast<std::uintmax_t>(size));
  std::fstream file(FsPath(path), std::ios::binary | std::ios::in | std::ios::out);
  for (const auto& [offset, bytes] : pieces) {
    file.seekp(offset);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  file.close();
  ASSERT_FALSE(file.fail()) << path;
}

// Reads up to `length` bytes at `offset` of an open file.
std::size_t ReadAt(std::ifstream& file, std::int64_t offset, std::span<std::byte> bytes) {
  file.clear();
  file.seekg(offset);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<std::size_t>(file.gcount());
}

Bytes ReadAt(const std::string& path, std::int64_t offset, std::size_t length) {
  Bytes bytes(length);
  std::ifstream file(FsPath(path), std::ios::binary);
  bytes.resize(ReadAt(file, offset, bytes));
  return bytes;
}

// What an output holds: its record count, every record that is not all zeros (by index), and
// the trailer. Read in one pass, so that outputs of gigabytes need no memory.
struct OutputScan {
  std::int64_t records = 0;
  std::map<std::int64_t, Bytes> nonZero;
  Bytes trailer;
};

OutputScan ScanOutput(const std::string& path, std::size_t length, std::size_t trailerLength) {
  OutputScan scan;
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(FsPath(path)));
  EXPECT_EQ((size - static_cast<std::int64_t>(trailerLength)) % static_cast<std::int64_t>(length), 0) << path;
  scan.records = (size - static_cast<std::int64_t>(trailerLength)) / static_cast<std::int64_t>(length);
  std::ifstream file(FsPath(path), std::ios::binary);
  EXPECT_TRUE(file.is_open()) << path;
  Bytes block(length * 32768);
  const Bytes zeros(length);
  for (std::int64_t first = 0; first < scan.records;) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(32768, scan.records - first));
    const std::size_t got =
        ReadAt(file, first * static_cast<std::int64_t>(length), std::span(block).first(want * length));
    if (got != want * length) {
      ADD_FAILURE() << "short read of " << path;
      break;
    }
    for (std::size_t i = 0; i < want; ++i) {
      const auto record = block.begin() + static_cast<std::ptrdiff_t>(i * length);
      if (!std::equal(zeros.begin(), zeros.end(), record))
        scan.nonZero[first + static_cast<std::int64_t>(i)] =
            Bytes(record, record + static_cast<std::ptrdiff_t>(length));
    }
    first += static_cast<std::int64_t>(want);
  }
  scan.trailer = ReadAt(path, size - static_cast<std::int64_t>(trailerLength), trailerLength);
  return scan;
}

// Huge outputs are real files: make sure they fit before writing one.
void ExpectFreeSpace(const TempDir& dir, std::int64_t bytes) {
  const auto free = static_cast<std::int64_t>(std::filesystem::space(dir.root()).available);
  ASSERT_GE(free, bytes + kGiB) << "not enough free space in " << dir.root() << " for a huge output";
}

// The source is only read: same size, same real records, still sparse.
void ExpectSourceUntouched(const std::string& path, std::int64_t size,
                           const std::map<std::int64_t, Bytes>& pieces) {
  EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(FsPath(path))), size);
  for (const auto& [offset, bytes] : pieces) EXPECT_EQ(ReadAt(path, offset, bytes.size()), bytes);
#ifndef _WIN32  // Windows reports no allocated size through the C run time
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_LT(status.st_blocks * 512, 64 << 20) << "the source was filled in";
#endif
}

// About 2.5 GiB of 36-byte records; real records at the start, the first record wholly past
// 2 GiB, and the end.
class Huge36 : public ::testing::Test {
 protected:
  static constexpr std::int64_t kRecords = (5 * kGiB / 2 - 28) / 36;
  static constexpr std::int64_t kSize = kRecords * 36 + 28;
  static constexpr std::int64_t kPast2GiB = 2 * kGiB / 36 + 1;

  void SetUp() override { MakeSparseFile(source, kSize, Pieces()); }

  std::map<std::int64_t, Bytes> Pieces() const {
    return {
        {0, first}, {kPast2GiB * 36, middle}, {(kRecords - 1) * 36, last}, {kRecords * 36, Trailer(0x3C)}};
  }

  ScopedBias bias{0};
  TempDir dir;
  std::string source = dir.Path("huge36.dat");
  std::string output = dir.Path("out.dat");
  Bytes first = Record36(Stamp(2024, 3, 1, 12), 1);
  Bytes middle = Record36(Stamp(2024, 6, 1), 2);
  Bytes last = Record36(Stamp(2024, 9, 1), 3);
};

TEST_F(Huge36, ExtractsTheFewRecordsOfAYear) {
  ResultText result;
  ExtractHistoryYear(source, output, 2024, result);
  ASSERT_EQ(result, "");
  EXPECT_EQ(ReadFile(output), File36({first, middle, last}, [&] {
              Bytes trailer = Trailer(0x3C);
              StoreU32(trailer, 16, 3);
              StoreU32(trailer, 20, Stamp(2024, 3, 1, 12));
              StoreU32(trailer, 24, Stamp(2024, 9, 1));
              return trailer;
            }()));
  ExpectSourceUntouched(source, kSize, Pieces());
}

TEST_F(Huge36, ConcatenatesWithASmallFile) {
  // The first record of the small file shares the huge file's first minute and is dropped; its
  // second comes after everything.
  const Bytes dropped = Record36(Stamp(2024, 3, 1, 12, 0, 30), 101);
  const Bytes after = Record36(Stamp(2030, 1, 1), 102);
  WriteFile(dir.Path("small.dat"), File36({dropped, after}));
  ExpectFreeSpace(dir, kSize);
  ResultText result;
  ConcatenateHistoryFiles(source, dir.Path("small.dat"), output, result);
  ASSERT_EQ(result, "");

  const OutputScan scan = ScanOutput(output, 36, 28);
  EXPECT_EQ(scan.records, kRecords + 1);
  EXPECT_EQ(scan.nonZero, (std::map<std::int64_t, Bytes>{
                              {0, first}, {kPast2GiB, middle}, {kRecords - 1, last}, {kRecords, after}}));
  const Bytes sourceTrailer = Trailer(0x3C);
  EXPECT_TRUE(std::equal(sourceTrailer.begin(), sourceTrailer.begin() + 16, scan.trailer.begin()));
  const TrailerFields fields = ReadTrailer(scan.trailer);
  EXPECT_EQ(fields.count, static_cast<std::uint32_t>(kRecords + 1));
  // Every record read is folded, zeros too; a stamp of 0 means "none yet", so the last real
  // record read (the huge file's last) is where first ends up. last is the largest stamp.
  EXPECT_EQ(fields.first, Stamp(2024, 9, 1));
  EXPECT_EQ(fields.last, Stamp(2030, 1, 1));
  ExpectSourceUntouched(source, kSize, Pieces());
}

// About 4.5 GiB of 56-byte records; real records at the start (its probe float makes the kind),
// the first record wholly past 4 GiB, and the end.
class Huge56 : public ::testing::Test {
 protected:
  static constexpr std::int64_t kRecords = 9 * kGiB / 2 / 56;
  static constexpr std::int64_t kSize = kRecords * 56;
  static constexpr std::int64_t kPast4GiB = 4 * kGiB / 56 + 1;

  void SetUp() override { MakeSparseFile(source, kSize, Pieces()); }

  std::map<std::int64_t, Bytes> Pieces() const {
    return {{0, first}, {kPast4GiB * 56, middle}, {(kRecords - 1) * 56, last}};
  }

  TempDir dir;
  std::string source = dir.Path("huge56.dat");
  std::string output = dir.Path("out.dat");
  Bytes first = Record56(Date(2024, 3, 1, 12), 1);
  Bytes middle = Record56(Date(2024, 6, 1), 2);
  Bytes last = Record56(Date(2024, 9, 1), 3);
};

TEST_F(Huge56, ExtractsTheFewRecordsOfAYear) {
  ResultText result;
  ExtractHistoryYear(source, output, 2024, result);
  ASSERT_EQ(result, "");
  EXPECT_EQ(ReadFile(output), File56({first, middle, last}));
  ExpectSourceUntouched(source, kSize, Pieces());
}

TEST_F(Huge56, ConcatenatesWithASmallFile) {
  const Bytes dropped = Record56(Date(2024, 3, 1, 12, 0, 30), 101);
  const Bytes after = Record56(Date(2030, 1, 1), 102);
  WriteFile(dir.Path("small.dat"), File56({dropped, after}));
  ExpectFreeSpace(dir, kSize);
  ResultText result;
  ConcatenateHistoryFiles(source, dir.Path("small.dat"), output, result);
  ASSERT_EQ(result, "");

  const OutputScan scan = ScanOutput(output, 56, 0);
  EXPECT_EQ(scan.records, kRecords + 1);
  EXPECT_EQ(scan.nonZero, (std::map<std::int64_t, Bytes>{
                              {0, first}, {kPast4GiB, middle}, {kRecords - 1, last}, {kRecords, after}}));
  ExpectSourceUntouched(source, kSize, Pieces());
}

}  // namespace
}  // namespace orvandel
