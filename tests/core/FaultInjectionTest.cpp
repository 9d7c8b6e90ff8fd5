// Faults of the disk and of the sources, injected under both operations. Whatever fails, the
// operation throws IoError, its temporary file is gone, an existing output keeps its bytes and
// the sources keep theirs.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <optional>

#include "core/operations/FileIO.h"
#include "support/FaultyFileSystem.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

enum class Operation { Extract, Concat };

// Sources of about 2.5 MiB, so that every fault can strike between the 1 MiB blocks the
// operations read and write. Source 1 holds the even minutes of 2024, source 2 the odd ones,
// so a concatenation writes every record and an extraction of 2024 copies all of source 1.
constexpr int kRecordsPerSource36 = 70'000;
constexpr int kRecordsPerSource56 = 45'000;

Bytes ManyRecords(HistoryFormat format, int firstMinute) {
  const bool is36 = format == HistoryFormat::Records36;
  const int count = is36 ? kRecordsPerSource36 : kRecordsPerSource56;
  std::vector<Bytes> records;
  records.reserve(count);
  for (int i = 0; i < count; ++i) {
    const int minute = firstMinute + 2 * i;
    const auto tag = static_cast<std::uint8_t>(i);
    records.push_back(is36 ? Record36(Stamp(2024, 1, 1) + 60u * static_cast<std::uint32_t>(minute), tag)
                           : Record56(Date(2024, 1, 1) + minute / 1440.0, tag));
  }
  return is36 ? File36(records, Trailer(static_cast<std::uint8_t>(firstMinute))) : File56(records);
}

// Two sources, an output path and what the folder held before the operation ran.
class FaultScene {
 public:
  FaultScene(HistoryFormat format, bool outputExists)
      : source1_(ManyRecords(format, 0)), source2_(ManyRecords(format, 1)) {
    WriteFile(Source1(), source1_);
    WriteFile(Source2(), source2_);
    if (outputExists) {
      oldOutput_ = Bytes(100, std::byte{0x5A});
      WriteFile(Output(), *oldOutput_);
    }
    entries_ = dir_.Entries();
  }

  std::string Source1() const { return dir_.Path("a.dat"); }
  std::string Source2() const { return dir_.Path("b.dat"); }
  std::string Output() const { return dir_.Path("out.dat"); }
  std::int64_t SourceSize() const { return static_cast<std::int64_t>(source1_.size()); }

  void Run(Operation operation, const OperationOptions& options) const {
    ResultText result;
    if (operation == Operation::Extract) {
      ExtractHistoryYear(Source1(), Output(), 2024, result, options);
    } else {
      ConcatenateHistoryFiles(Source1(), Source2(), Output(), result, options);
    }
    if (!result.empty()) throw std::logic_error("refused: " + result);
  }

  // No temporary file left, the output as it was (or still absent), the sources untouched.
  void ExpectNothingChanged() const {
    EXPECT_EQ(dir_.Entries(), entries_);
    if (oldOutput_) {
      EXPECT_EQ(ReadFile(Output()), *oldOutput_);
    } else {
      EXPECT_FALSE(std::filesystem::exists(Output()));
    }
    EXPECT_EQ(ReadFile(Source1()), source1_);
    EXPECT_EQ(ReadFile(Source2()), source2_);
  }

 private:
  TempDir dir_;
  Bytes source1_;
  Bytes source2_;
  std::optional<Bytes> oldOutput_;
  std::vector<std::string> entries_;
};

// Where a fault strikes: the faulty source's size, the size of the complete output, and whether
// the faulty source's last byte is read (a Records36 source 2's trailer never is).
struct FaultTarget {
  std::int64_t sourceSize;
  std::int64_t outputSize;
  bool lastByteIsRead;
};

OperationOptions OnFiles(FileSystem& files) {
  OperationOptions options;
  options.fileSystem = &files;
  return options;
}

OperationOptions OnProgress(ProgressCallback progress) {
  OperationOptions options;
  options.progress = std::move(progress);
  return options;
}

struct FaultCase {
  const char* name;
  // Empty where the fault cannot hurt the output.
  std::function<std::optional<Faults>(const FaultTarget&)> faults;
};

constexpr std::int64_t kMiB = 1 << 20;

const FaultCase kFaultCases[] = {
    {"disk full at the first write", [](auto&) { return DiskFullAfter(0); }},
    {"disk full inside the second block", [](auto&) { return DiskFullAfter(kMiB + 1000); }},
    {"disk full one byte short", [](auto& at) { return DiskFullAfter(at.outputSize - 1); }},
    {"source ends inside the first 36 bytes", [](auto&) { return SourceEndsAt(20); }},
    {"source ends half-way", [](auto& at) { return SourceEndsAt(at.sourceSize / 2); }},
    // 29 bytes before the end is inside the last record of either kind.
    {"source ends inside its last record", [](auto& at) { return SourceEndsAt(at.sourceSize - 29); }},
    {"source ends one byte short",
     [](auto& at) -> std::optional<Faults> {
       if (!at.lastByteIsRead) return std::nullopt;
       return SourceEndsAt(at.sourceSize - 1);
     }},
    {"source read fails at once", [](auto&) { return ReadFailsAt(0); }},
    {"source read fails half-way", [](auto& at) { return ReadFailsAt(at.sourceSize / 2 + 3); }},
    {"rename onto the output fails", [](auto&) { return RenameFails(); }},
};

class FaultInjection : public ::testing::TestWithParam<std::tuple<Operation, HistoryFormat>> {
 protected:
  Operation operation() const { return std::get<0>(GetParam()); }
  HistoryFormat format() const { return std::get<1>(GetParam()); }

  // The output of a run without faults.
  Bytes CleanOutput() const {
    const FaultScene scene(format(), false);
    scene.Run(operation(), {});
    return ReadFile(scene.Output());
  }

  ScopedBias bias{0};
};

std::string ParamName(const ::testing::TestParamInfo<FaultInjection::ParamType>& info) {
  return std::string(std::get<0>(info.param) == Operation::Extract ? "Extract" : "Concat") +
         (std::get<1>(info.param) == HistoryFormat::Records36 ? "36" : "56");
}

TEST_P(FaultInjection, EveryFaultThrowsAndLeavesNoTrace) {
  const auto outputSize = static_cast<std::int64_t>(CleanOutput().size());
  // A concatenation reads two sources; each takes its turn as the faulty one.
  const std::vector<const char*> faultySources =
      operation() == Operation::Extract ? std::vector{"a.dat"} : std::vector{"a.dat", "b.dat"};
  for (const FaultCase& c : kFaultCases) {
    for (const char* faultySource : faultySources) {
      for (const bool outputExists : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + ", faulty source " + faultySource +
                     (outputExists ? ", output exists" : ", no output yet"));
        const FaultScene scene(format(), outputExists);
        const bool lastByteIsRead =
            format() == HistoryFormat::Records56 || faultySource == std::string("a.dat");
        std::optional<Faults> faults = c.faults(FaultTarget{scene.SourceSize(), outputSize, lastByteIsRead});
        if (!faults) continue;
        faults->faultySource = Utf8(FsPath(scene.Source1()).parent_path() / faultySource);
        FaultyFileSystem files(*faults);
        EXPECT_THROW(scene.Run(operation(), OnFiles(files)), IoError);
        EXPECT_TRUE(files.Struck());
        scene.ExpectNothingChanged();
      }
    }
  }
}

// Reads that return a few bytes at a time are not errors: the output is the same.
TEST_P(FaultInjection, ShortReadsGiveTheSameOutput) {
  const FaultScene scene(format(), true);
  FaultyFileSystem files(ReadsInPieces(7));
  scene.Run(operation(), OnFiles(files));
  EXPECT_EQ(ReadFile(scene.Output()), CleanOutput());
}

// A real full disk: the file size limit is lowered in a child process, where a write past it
// fails with EFBIG (the signal that would otherwise end the process is ignored).
TEST_P(FaultInjection, FileSizeLimitFailsTheWriteHalfWay) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file size limit; a full disk is injected through the FileSystem seam";
#else
  for (const bool outputExists : {false, true}) {
    SCOPED_TRACE(outputExists ? "output exists" : "no output yet");
    const FaultScene scene(format(), outputExists);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(kMiB + kMiB / 2), static_cast<rlim_t>(kMiB + kMiB / 2)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
      try {
        scene.Run(operation(), {});
        ::_exit(11);  // the limit did not stop the write
      } catch (const IoError& error) {
        ::_exit(std::string(error.what()).find("File too large") != std::string::npos ? 0 : 12);
      } catch (...) {
        ::_exit(13);
      }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    scene.ExpectNothingChanged();
  }
#endif
}

// A source that really shrinks while it is read (cut from the progress report, which comes after
// each block read) ends the run with IoError, never with a silently short output.
TEST_P(FaultInjection, SourceThatShrinksWhileReadFails) {
  const std::vector<const char*> shrinking =
      operation() == Operation::Extract ? std::vector{"a.dat"} : std::vector{"a.dat", "b.dat"};
  for (const char* name : shrinking) {
    for (const std::int64_t newSizeDivisor : {2, 0}) {  // to half its size, or to nothing
      SCOPED_TRACE(std::string(name) + (newSizeDivisor ? " shrinks to half" : " shrinks to nothing"));
      const FaultScene scene(format(), true);
      const std::string path = Utf8(FsPath(scene.Source1()).parent_path() / name);
      const std::int64_t newSize = newSizeDivisor ? scene.SourceSize() / newSizeDivisor : 0;
      const Bytes whole = ReadFile(path);
      const Bytes kept(whole.begin(), whole.begin() + newSize);
      bool cut = false;
      const auto shrink = [&](std::int64_t, std::int64_t) {
        if (!cut) {
          std::filesystem::resize_file(FsPath(path), static_cast<std::uintmax_t>(newSize));
          cut = true;
        }
      };
      EXPECT_THROW(scene.Run(operation(), OnProgress(shrink)), IoError);
      ASSERT_TRUE(cut);
      EXPECT_EQ(ReadFile(path), kept);  // only our cut, nothing written into it
      WriteFile(path, whole);
      scene.ExpectNothingChanged();
    }
  }
}

// The rename itself fails for real: the temporary file vanished, or the output path became a
// folder while the operation ran.
TEST_P(FaultInjection, RealRenameFailureLeavesNoTrace) {
#ifndef _WIN32  // Windows lets no other program delete a file that is open without delete sharing
  {
    SCOPED_TRACE("temporary file vanished");
    const FaultScene scene(format(), true);
    const auto removeTemporary = [&](std::int64_t, std::int64_t) {
      for (const auto& entry :
           std::filesystem::directory_iterator(std::filesystem::path(scene.Output()).parent_path())) {
        if (entry.path().extension() == ".tmp") std::filesystem::remove(entry.path());
      }
    };
    EXPECT_THROW(scene.Run(operation(), OnProgress(removeTemporary)), IoError);
    scene.ExpectNothingChanged();
  }
#endif
  {
    SCOPED_TRACE("output became a folder");
    const FaultScene scene(format(), false);
    const std::string inside = scene.Output() + "/kept.txt";
    const auto makeFolder = [&](std::int64_t, std::int64_t) {
      if (std::filesystem::exists(inside)) return;
      std::filesystem::create_directory(scene.Output());
      WriteFile(inside, Bytes{std::byte{1}});
    };
    EXPECT_THROW(scene.Run(operation(), OnProgress(makeFolder)), IoError);
    EXPECT_EQ(ReadFile(inside), Bytes{std::byte{1}});
    std::filesystem::remove_all(scene.Output());
    scene.ExpectNothingChanged();
  }
}

// The last moment to stop is after the new file is synced, before it moves into place: a stop
// asked for there keeps the old output and removes the new file.
TEST_P(FaultInjection, StopAskedForAfterTheSyncKeepsTheOldOutput) {
  for (const bool outputExists : {false, true}) {
    SCOPED_TRACE(outputExists ? "output exists" : "no output yet");
    const FaultScene scene(format(), outputExists);
    bool synced = false;
    Faults faults;
    faults.afterSync = [&] { synced = true; };
    FaultyFileSystem files(faults);
    OperationOptions options = OnFiles(files);
    options.cancelled = [&] { return synced; };
    EXPECT_THROW(scene.Run(operation(), options), Cancelled);
    EXPECT_TRUE(synced);
    scene.ExpectNothingChanged();
  }
}

// Without leave to replace, a file that appears at the output path while the run works is never
// replaced: the run ends with OutputExists and its own file goes. With leave, it is replaced.
TEST_P(FaultInjection, FileThatAppearsMeanwhileIsReplacedOnlyWithLeave) {
  const Bytes theirs(10, std::byte{0x33});
  for (const bool replaceExisting : {false, true}) {
    SCOPED_TRACE(replaceExisting ? "with leave to replace" : "without leave to replace");
    const FaultScene scene(format(), false);
    Faults faults;
    faults.afterSync = [&] { WriteFile(scene.Output(), theirs); };
    FaultyFileSystem files(faults);
    OperationOptions options = OnFiles(files);
    options.replaceExisting = replaceExisting;
    if (replaceExisting) {
      scene.Run(operation(), options);
      EXPECT_EQ(ReadFile(scene.Output()), CleanOutput());
    } else {
      try {
        scene.Run(operation(), options);
        ADD_FAILURE() << "the file that appeared was replaced";
      } catch (const OutputExists& error) {
        EXPECT_EQ(error.path(), scene.Output());
      }
      EXPECT_EQ(ReadFile(scene.Output()), theirs);
    }
    std::filesystem::remove(scene.Output());
    scene.ExpectNothingChanged();
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultInjection,
                         ::testing::Combine(::testing::Values(Operation::Extract, Operation::Concat),
                                            ::testing::Values(HistoryFormat::Records36,
                                                              HistoryFormat::Records56)),
                         ParamName);

}  // namespace
}  // namespace orvandel
