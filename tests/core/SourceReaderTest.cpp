// Sources as a reader hands them out: the pieces are the file's bytes whatever their size and
// however the reads come back; a file that shrinks while info reads it ends the run with the
// shrink error, on one thread and two; bytes added after it was measured are not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <utility>

#include "core/Errors.h"
#include "core/files/RecordStream.h"
#include "core/operations/FileIO.h"
#include "core/report/HistoryReport.h"
#include "core/report/ReportRows.h"
#include "support/FaultyFileSystem.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

constexpr std::int64_t kNow = 1'735'689'600;  // 2025-01-01 00:00 UTC

// The report, with `onFirstBlock` run once, right after the first block is read.
HistoryReport Report(const std::string& path, ReportThreads threads, std::function<void()> onFirstBlock = nullptr) {
  ReportOptions options;
  options.nowUnixSeconds = kNow;
  options.threads = threads;
  options.progress = [&](std::int64_t, std::int64_t) {
    if (onFirstBlock) std::exchange(onFirstBlock, nullptr)();
  };
  return ReadHistoryReport(path, options);
}

// The report as info prints it.
std::string Printed(const HistoryReport& report) {
  std::string text;
  for (const ReportRow& row : ReportRows(report, {60, 1'000'000}))
    text += row.label + " | " + row.value + " | " + std::to_string(static_cast<int>(row.severity)) + '\n';
  return text + report.ReadingProblemsText();
}

// About 3.6 MB, many blocks: minutes with a gap, a doubled minute and a record out of order now
// and then, the tag varying the readings.
Bytes ManyBlocks(HistoryFormat kind) {
  const bool is36 = kind == HistoryFormat::Records36;
  const int count = is36 ? 100'000 : 64'000;
  std::vector<Bytes> records;
  records.reserve(count);
  for (int i = 0; i < count; ++i) {
    int minute = i + i / 5000 * 30;
    if (i % 7919 == 0) minute -= 3;
    const auto tag = static_cast<std::uint8_t>(i * 7);
    records.push_back(is36 ? Record36(Stamp(2023, 3, 1) + 60u * static_cast<std::uint32_t>(minute), tag)
                           : Record56(Date(2023, 3, 1) + minute / 1440.0, tag));
  }
  return is36 ? File36(records) : File56(records);
}

// Runs `pass`, which must fail as a source that ended early does, naming `path`.
void ExpectShrunk(const std::function<void()>& pass, const std::string& path) {
  try {
    pass();
    ADD_FAILURE() << "no error";
  } catch (const IoError& error) {
    EXPECT_STREQ(error.what(), SourceEndedEarly(path).what());
  }
}

const HistoryFormat kKinds[] = {HistoryFormat::Records36, HistoryFormat::Records56};
const ReportThreads kThreads[] = {ReportThreads::One, ReportThreads::Two};

// One walk of a reader, each piece checked against the file: pieces of a record or a few, runs of
// records, pieces of a whole block, copies that span blocks, and a piece past the measured end,
// which throws.
void WalkAndCheck(SourceReader& reader, const Bytes& file, std::size_t length) {
  const auto expect = [&](std::span<const std::byte> piece, std::int64_t offset) {
    ASSERT_EQ(reader.LastPieceOffset(), offset);
    ASSERT_EQ(reader.Position(), offset + static_cast<std::int64_t>(piece.size()));
    ASSERT_TRUE(std::equal(piece.begin(), piece.end(), file.begin() + offset)) << "at " << offset;
    ASSERT_EQ(reader.LastPiece().data(), piece.data());
  };
  std::int64_t offset = 0;
  const auto size = static_cast<std::int64_t>(file.size());
  std::mt19937 random(7);
  for (int step = 0; size - offset > static_cast<std::int64_t>(kBlockBytes) * 8; ++step) {
    SCOPED_TRACE(step);
    switch (step % 4) {
      case 0: {
        const std::span<const std::byte> piece = reader.Next(length * (1 + random() % 3) + random() % 5);
        expect(piece, offset);
        offset += static_cast<std::int64_t>(piece.size());
        break;
      }
      case 1: {
        const std::span<const std::byte> block = reader.NextRecords(length, 1 + random() % 20'000);
        ASSERT_EQ(block.size() % length, 0u);
        ASSERT_LE(block.size(), kBlockBytes);
        expect(block, offset);
        offset += static_cast<std::int64_t>(block.size());
        break;
      }
      case 2: {
        Bytes copy(random() % (kBlockBytes * 6));
        reader.ReadInto(copy);
        ASSERT_TRUE(std::equal(copy.begin(), copy.end(), file.begin() + offset)) << "copy at " << offset;
        offset += static_cast<std::int64_t>(copy.size());
        ASSERT_EQ(reader.Position(), offset);
        break;
      }
      default: {
        const std::span<const std::byte> piece = reader.Next(kBlockBytes / length * length - random() % length);
        expect(piece, offset);
        offset += static_cast<std::int64_t>(piece.size());
      }
    }
  }
  while (offset < size) {
    const auto left = static_cast<std::size_t>(size - offset);
    const std::span<const std::byte> piece = reader.Next(std::min(left, kBlockBytes / length * length));
    expect(piece, offset);
    offset += static_cast<std::int64_t>(piece.size());
  }
  ExpectShrunk([&] { reader.Next(1); }, reader.name());
}

// Whole reads and reads that come back a little at a time give the same pieces. The file holds
// more than the reader was told (it grew after it was measured): those bytes are never handed out.
TEST(SourceReader, PiecesAreTheFilesBytes) {
  TempDir dir;
  const std::string path = dir.Path("bytes.dat");
  Bytes file(kBlockBytes * 28 + 1234);
  std::mt19937 random(1);
  for (std::byte& b : file) b = static_cast<std::byte>(random());
  Bytes grown = file;
  grown.resize(file.size() + 5000, std::byte{0x5A});
  WriteFile(path, grown);
  for (const std::size_t length : {std::size_t{36}, std::size_t{56}}) {
    for (const std::size_t readPiece : {std::size_t{0}, std::size_t{1000}}) {
      SCOPED_TRACE(std::to_string(length) + (readPiece ? " in pieces" : " whole"));
      FaultyFileSystem files(ReadsInPieces(readPiece));
      const std::unique_ptr<SourceFile> source = files.OpenSource(path);
      ASSERT_TRUE(source);
      OperationOptions options;
      RunMonitor monitor(options, static_cast<std::int64_t>(file.size()));
      SourceReader reader(*source, path, static_cast<std::int64_t>(file.size()), length, monitor);
      WalkAndCheck(reader, file, length);
    }
  }
}

// The file is cut right after its first block is read: to nothing, on a page's edge in a later
// block, inside its last record (or the trailer).
TEST(ChangingSource, FileThatShrinksWhileInfoReadsItIsReportedAsShrunk) {
  for (const HistoryFormat kind : kKinds) {
    const Bytes whole = ManyBlocks(kind);
    const auto size = static_cast<std::int64_t>(whole.size());
    for (const std::int64_t newSize : {std::int64_t{0}, std::int64_t{4096} * 100, size - 10}) {
      for (const ReportThreads threads : kThreads) {
        SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " cut to " + std::to_string(newSize) + " on " +
                     (threads == ReportThreads::One ? "one thread" : "two threads"));
        TempDir dir;
        const std::string path = dir.Path("history.dat");
        WriteFile(path, whole);
        bool cut = false;
        ExpectShrunk(
            [&] {
              Report(path, threads, [&] {
                std::filesystem::resize_file(FsPath(path), static_cast<std::uintmax_t>(newSize));
                cut = true;
              });
            },
            path);
        EXPECT_TRUE(cut);
      }
    }
  }
}

// Bytes added after the file was measured are not read: the report is the one before.
TEST(ChangingSource, FileThatGrowsIsReadAsMeasured) {
  for (const HistoryFormat kind : kKinds) {
    for (const ReportThreads threads : kThreads) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + (threads == ReportThreads::One ? " one" : " two"));
      TempDir dir;
      const std::string path = dir.Path("history.dat");
      const Bytes whole = ManyBlocks(kind);
      WriteFile(path, whole);
      const std::string expected = Printed(Report(path, threads));
      const HistoryReport grown = Report(path, threads, [&] {
        std::ofstream out(FsPath(path), std::ios::binary | std::ios::app);
        out.write(reinterpret_cast<const char*>(whole.data()), 5000 * 56);
      });
      EXPECT_EQ(std::filesystem::file_size(FsPath(path)), whole.size() + 5000 * 56);  // it did grow
      EXPECT_EQ(Printed(grown), expected);
    }
  }
}

}  // namespace
}  // namespace orvandel
