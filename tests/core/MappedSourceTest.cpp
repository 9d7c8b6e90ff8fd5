// Sources read in place through windows of a mapping (Linux): the pieces a reader hands out are
// the file's bytes exactly as on the read road, and a file that shrinks under a window ends the
// pass with the shrink error instead of a bus error, before anything is reported or saved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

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

// The machine's own files, counting the windows its sources map, with `onFirstTouch` run once:
// right after the first window that reaches `touchFrom` bytes into the file is mapped, or after
// the first block (more than the probes of opening) that does is read where a pass reads.
class WatchedFiles final : public FileSystem {
 public:
  std::function<void()> onFirstTouch;
  std::int64_t touchFrom = 0;
  int windows = 0;
  // Every window reports lost bytes, as one does where the disk failed to give a page.
  bool losesBytes = false;

  std::unique_ptr<SourceFile> OpenSource(const std::string& path, Refusal* refusal = nullptr) override {
    std::unique_ptr<SourceFile> inner = native_.OpenSource(path, refusal);
    if (!inner) return nullptr;
    return std::make_unique<Source>(*this, std::move(inner));
  }
  std::unique_ptr<ReplacementFile> CreateReplacement(const std::string& path, Refusal* refusal = nullptr) override {
    return native_.CreateReplacement(path, refusal);
  }
  Refusal CheckReplacement(const std::string& path, std::int64_t size) override {
    return native_.CheckReplacement(path, size);
  }
  bool Exists(const std::string& path) override { return native_.Exists(path); }
  bool SameFile(const std::string& first, const std::string& second) override {
    return native_.SameFile(first, second);
  }
  std::string LandingPlace(const std::string& path) override { return native_.LandingPlace(path); }
  std::unique_ptr<ScratchFile> CreateScratch(const std::string& besidePath, Refusal* refusal = nullptr) override {
    return native_.CreateScratch(besidePath, refusal);
  }

 private:
  class Source final : public SourceFile {
   public:
    Source(WatchedFiles& files, std::unique_ptr<SourceFile> inner) : files_(files), inner_(std::move(inner)) {}
    std::int64_t Size() override { return inner_->Size(); }
    std::size_t ReadSome(std::span<std::byte> buffer) override {
      const std::size_t count = inner_->ReadSome(buffer);
      position_ += static_cast<std::int64_t>(count);
      if (buffer.size() > 4096) files_.Touched(position_);
      return count;
    }
    void Seek(std::int64_t offset) override {
      inner_->Seek(offset);
      position_ = offset;
    }
    std::unique_ptr<MappedWindow> MapWindow(std::int64_t offset, std::size_t length) override {
      std::unique_ptr<MappedWindow> window = inner_->MapWindow(offset, length);
      if (window) ++files_.windows;
      if (window && files_.losesBytes) window = std::make_unique<LosingWindow>(std::move(window));
      files_.Touched(offset + static_cast<std::int64_t>(length));
      return window;
    }

   private:
    class LosingWindow final : public MappedWindow {
     public:
      explicit LosingWindow(std::unique_ptr<MappedWindow> inner) : inner_(std::move(inner)) {}
      std::span<const std::byte> Bytes() const override { return inner_->Bytes(); }
      bool LostBytes() const override { return true; }

     private:
      std::unique_ptr<MappedWindow> inner_;
    };

    WatchedFiles& files_;
    std::unique_ptr<SourceFile> inner_;
    std::int64_t position_ = 0;
  };

  void Touched(std::int64_t reached) {
    if (!onFirstTouch || reached < touchFrom) return;
    const std::function<void()> once = std::move(onFirstTouch);
    onFirstTouch = nullptr;
    once();
  }

  NativeFileSystem native_;
};

constexpr std::int64_t kNow = 1'735'689'600;  // 2025-01-01 00:00 UTC

HistoryReport Report(const std::string& path, FileSystem& files, ReportThreads threads = ReportThreads::One) {
  ReportOptions options;
  options.fileSystem = &files;
  options.nowUnixSeconds = kNow;
  options.threads = threads;
  return ReadHistoryReport(path, options);
}

// The report as info prints it.
std::string Printed(const HistoryReport& report) {
  std::string text;
  for (const ReportRow& row : ReportRows(report, {60, 1'000'000}))
    text += row.label + " | " + row.value + " | " + std::to_string(static_cast<int>(row.severity)) + '\n';
  return text + report.ReadingProblemsText();
}

// About 3.6 MB, several windows: minutes with a gap, a doubled minute and a record out of order
// now and then, the tag varying the readings.
Bytes ManyWindows(HistoryFormat kind) {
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

// One walk of a reader, each piece checked against the file: pieces of a record or a few, runs of
// records, pieces of a whole block, copies that span windows, and a piece past the end, which throws.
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
  for (int step = 0; size - offset > static_cast<std::int64_t>(kWindowBytes) * 2; ++step) {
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
        Bytes copy(random() % (kWindowBytes + kWindowBytes / 2));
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

TEST(MappedSource, PiecesAreTheFilesBytesOnBothRoads) {
  TempDir dir;
  const std::string path = dir.Path("bytes.dat");
  Bytes file(kWindowBytes * 7 + 1234);
  std::mt19937 random(1);
  for (std::byte& b : file) b = static_cast<std::byte>(random());
  WriteFile(path, file);
  for (const std::size_t length : {std::size_t{36}, std::size_t{56}}) {
    SCOPED_TRACE(length);
    WatchedFiles mapped;
    FaultyFileSystem read(Faults{});  // its sources cannot be mapped
    for (FileSystem* files : {static_cast<FileSystem*>(&mapped), static_cast<FileSystem*>(&read)}) {
      const std::unique_ptr<SourceFile> source = files->OpenSource(path);
      ASSERT_TRUE(source);
      OperationOptions options;
      RunMonitor monitor(options, static_cast<std::int64_t>(file.size()));
      SourceReader reader(*source, path, static_cast<std::int64_t>(file.size()), length, monitor,
                          ReadRoad::MappedWherePossible);
      SCOPED_TRACE(files == &mapped ? "mapped" : "read");
      WalkAndCheck(reader, file, length);
      reader.ThrowIfShrunk();
    }
    EXPECT_GE(mapped.windows, 7);
  }
}

TEST(MappedSource, ReportReadInPlaceIsTheReadReport) {
  for (const HistoryFormat kind : kKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    TempDir dir;
    const std::string path = dir.Path("history.dat");
    WriteFile(path, ManyWindows(kind));
    WatchedFiles mapped;
    FaultyFileSystem read(Faults{});
    const HistoryReport inPlace = Report(path, mapped);
    EXPECT_GE(mapped.windows, 3);
    EXPECT_GT(inPlace.doubledMinutes.count + inPlace.outOfOrder.count, 0);
    EXPECT_EQ(Printed(inPlace), Printed(Report(path, read)));
  }
}

// The file is cut right after its first window is mapped (or its first block read): to nothing,
// on a page's edge inside the first window, off a page's edge in the second, inside its last page;
// info and a merge fail alike. Cut once its last window is mapped, where no window change is left
// to find it, info fails as well.
TEST(MappedSource, FileThatShrinksUnderTheReaderIsReportedAsShrunk) {
  struct Cut {
    std::int64_t newSize;  // less than 0: that many bytes off the end
    bool atTheLastWindow;
  };
  const Cut cuts[] = {{0, false},     {4096 * 100, false}, {static_cast<std::int64_t>(kWindowBytes) + 1000, false},
                      {-10, false},   {-10, true},         {-4096 * 40, true}};
  for (const HistoryFormat kind : kKinds) {
    const Bytes whole = ManyWindows(kind);
    const auto size = static_cast<std::int64_t>(whole.size());
    for (const Cut& cut : cuts) {
      const std::int64_t newSize = cut.newSize < 0 ? size + cut.newSize : cut.newSize;
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " cut to " + std::to_string(newSize) +
                   (cut.atTheLastWindow ? " at the last window" : ""));
      TempDir dir;
      const std::string source1 = dir.Path("a.dat");
      const std::string source2 = dir.Path("b.dat");
      const std::string output = dir.Path("out.dat");
      const auto watched = [&](WatchedFiles& files) {
        files.touchFrom = cut.atTheLastWindow ? size : 0;
        files.onFirstTouch = [&] {
          std::filesystem::resize_file(FsPath(source1), static_cast<std::uintmax_t>(newSize));
        };
      };

      for (const ReportThreads threads : {ReportThreads::One, ReportThreads::Two}) {
        WriteFile(source1, whole);
        WatchedFiles files;
        watched(files);
        ExpectShrunk([&] { Report(source1, files, threads); }, source1);
        EXPECT_FALSE(files.onFirstTouch);  // the cut came
        EXPECT_GE(files.windows, 1);
      }
      if (cut.atTheLastWindow) continue;  // a merge reads its sources

      WriteFile(source1, whole);
      WriteFile(source2, whole);
      const std::vector<std::string> before = dir.Entries();
      WatchedFiles files;
      watched(files);
      OperationOptions options;
      options.fileSystem = &files;
      ResultText result;
      ExpectShrunk([&] { ConcatenateHistoryFiles(source1, source2, output, result, options); }, source1);
      EXPECT_FALSE(files.onFirstTouch);
      EXPECT_EQ(dir.Entries(), before);  // no output, no temporary file
    }
  }
}

// A window that lost bytes while the file kept its size met a page the disk could not give: a
// read error, as the read road reports it, not a file that ended early.
TEST(MappedSource, LostBytesOfAWholeFileAreAReadError) {
  TempDir dir;
  const std::string path = dir.Path("history.dat");
  WriteFile(path, ManyWindows(HistoryFormat::Records36));
  for (const ReportThreads threads : {ReportThreads::One, ReportThreads::Two}) {
    WatchedFiles files;
    files.losesBytes = true;
    try {
      Report(path, files, threads);
      ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
      EXPECT_EQ(std::string(error.what()), "Could not read " + path + ": " + std::strerror(EIO));
    }
    EXPECT_GE(files.windows, 1);
  }
}

// Bytes added after the file was measured are not read: the report is the one before.
TEST(MappedSource, FileThatGrowsIsReadAsMeasured) {
  for (const HistoryFormat kind : kKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    TempDir dir;
    const std::string path = dir.Path("history.dat");
    const Bytes whole = ManyWindows(kind);
    WriteFile(path, whole);
    WatchedFiles files;
    const std::string expected = Printed(Report(path, files));
    files.onFirstTouch = [&] {
      std::ofstream out(FsPath(path), std::ios::binary | std::ios::app);
      out.write(reinterpret_cast<const char*>(whole.data()), 5000 * 56);
    };
    EXPECT_EQ(Printed(Report(path, files)), expected);
    EXPECT_FALSE(files.onFirstTouch);
  }
}

// A bus error outside the reader's windows is none of its business: it goes to the handler that
// was there before, or, where that was the default, ends the program as it would have.
void ExitWithSeven(int) { _exit(7); }

void BusErrorOutsideTheWindows() {
  TempDir dir;
  const std::string path = dir.Path("history.dat");
  WriteFile(path, ManyWindows(HistoryFormat::Records56));
  NativeFileSystem native;
  const HistoryReport report = Report(path, native);  // maps windows, so the handler is in place
  struct sigaction now {};
  sigaction(SIGBUS, nullptr, &now);
  if (!(now.sa_flags & SA_SIGINFO)) _exit(5);  // still the test's own: nothing in between to test
  const int fd = ::open(path.c_str(), O_RDONLY);
  auto* const bytes = static_cast<const volatile char*>(::mmap(nullptr, 8192, PROT_READ, MAP_SHARED, fd, 0));
  if (::ftruncate(::open(path.c_str(), O_WRONLY), 0) != 0) _exit(3);
  (void)bytes[4096];
  _exit(report.recordCount > 0 ? 0 : 4);
}

TEST(MappedSourceDeathTest, BusErrorsElsewhereGoToTheHandlerBefore) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the handler not yet installed
  EXPECT_EXIT(
      {
        struct sigaction earlier {};
        earlier.sa_handler = ExitWithSeven;
        sigaction(SIGBUS, &earlier, nullptr);
        BusErrorOutsideTheWindows();
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EXIT(
      {
        struct sigaction earlier {};
        earlier.sa_handler = SIG_DFL;
        sigaction(SIGBUS, &earlier, nullptr);
        BusErrorOutsideTheWindows();
      },
      ::testing::KilledBySignal(SIGBUS), "");
}

}  // namespace
}  // namespace orvandel
