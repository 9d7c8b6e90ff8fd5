// Paths that name something other than a plain history file, given to both operations in every
// place a path goes. A path that cannot serve is refused with the operation's message and leaves
// the folder exactly as it was; a path that reaches a history file another way works.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <map>

#ifdef _WIN32
#include <windows.h>
#endif

#include "core/operations/FileIO.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Everything in a folder, by relative path: a file's bytes, a link's target, or another kind.
// Links are never followed, and nothing but regular files is read.
void AddSnapshot(const fs::path& root, const fs::path& folder, std::map<std::string, std::string>& entries) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = Utf8(entry.path().lexically_relative(root).generic_u8string());
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      entries[name] = "link to " + Utf8(fs::read_symlink(entry.path()));
    } else if (fs::is_regular_file(status)) {
      const Bytes bytes = ReadFile(Utf8(entry.path()));
      entries[name] = "file " + std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    } else if (fs::is_directory(status)) {
      entries[name] = "folder";
      AddSnapshot(root, entry.path(), entries);
    } else {
      entries[name] = "kind " + std::to_string(static_cast<int>(status.type()));
    }
  }
}

std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  AddSnapshot(root, root, entries);
  return entries;
}

enum class Role { Source, Output };

struct PathCase {
  const char* name;
  Role role;
  // Makes whatever the path names inside the folder and returns the path.
  std::function<std::string(const TempDir&)> make;
  // For a path that works: the file, relative to the folder, that receives the output.
  std::string landsOn = {};
  // Set for a case that can only be made as root, such as a device node.
  bool needsRoot = false;
};

const char* const kOddFolder = "Wetterdaten Ørsted – Küste";
const char* const kOddName = "Wetterdaten Ørsted – Küste/histöry 2024 (Kopie) ü.dat";

std::string Folder(const TempDir& dir) {
  fs::create_directory(dir.Path("folder"));
  return dir.Path("folder");
}

std::string OddPath(const TempDir& dir, bool copySource) {
  fs::create_directory(FsPath(dir.Path(kOddFolder)));
  if (copySource) fs::copy_file(FsPath(dir.Path("a.dat")), FsPath(dir.Path(kOddName)));
  return dir.Path(kOddName);
}

// A name of `length` bytes (characters on Windows) in the folder.
std::string NameOfLength(const TempDir& dir, std::size_t length) {
  return dir.Path(std::string(length - 4, 'n') + ".dat");
}

#ifdef _WIN32
// Deeper than MAX_PATH (260) allows, in folders of 50 letters each.
std::string LongPath(const TempDir& dir, bool copySource) {
  std::string path = dir.Path("");
  for (int depth = 0; depth < 6; ++depth) {
    path += std::string(50, static_cast<char>('k' + depth)) + "\\";
    CreateDirectoryW(FsPath("\\\\?\\" + path).wstring().c_str(), nullptr);
  }
  path += "history.dat";
  if (copySource) {
    CopyFileW(FsPath(dir.Path("a.dat")).wstring().c_str(), FsPath("\\\\?\\" + path).wstring().c_str(), TRUE);
  }
  return path;
}

const PathCase kPathCases[] = {
    {"source is a folder", Role::Source, Folder},
    {"source is NUL", Role::Source, [](const TempDir&) { return std::string("NUL"); }},
    {"source is CON", Role::Source, [](const TempDir&) { return std::string("CON"); }},
    {"source is COM1", Role::Source, [](const TempDir&) { return std::string("COM1"); }},
    {"source is NUL in a folder", Role::Source, [](const TempDir& dir) { return dir.Path("NUL"); }},
    {"source path is empty", Role::Source, [](const TempDir&) { return std::string(); }},
    // Windows would otherwise drop the dot or space and open a.dat.
    {"source path ends in a dot", Role::Source, [](const TempDir& dir) { return dir.Path("a.dat."); }},
    {"source path ends in a space", Role::Source, [](const TempDir& dir) { return dir.Path("a.dat "); }},
    {"source path ends in a backslash", Role::Source,
     [](const TempDir& dir) { return dir.Path("a.dat") + "\\"; }},
    {"source path has spaces and non-ASCII letters", Role::Source,
     [](const TempDir& dir) { return OddPath(dir, true); }, "out.dat"},
    {"source path is longer than MAX_PATH", Role::Source,
     [](const TempDir& dir) { return LongPath(dir, true); }, "out.dat"},
    {"output path is empty", Role::Output, [](const TempDir&) { return std::string(); }},
    {"output is a folder", Role::Output, Folder},
    {"output is NUL", Role::Output, [](const TempDir&) { return std::string("NUL"); }},
    {"output is COM1", Role::Output, [](const TempDir&) { return std::string("COM1"); }},
    {"output path ends in a dot", Role::Output, [](const TempDir& dir) { return dir.Path("out.dat."); }},
    {"output path ends in a space", Role::Output, [](const TempDir& dir) { return dir.Path("out.dat "); }},
    {"output path ends in a backslash", Role::Output,
     [](const TempDir& dir) { return dir.Path("out.dat") + "\\"; }},
    {"output folder is a file", Role::Output,
     [](const TempDir& dir) { return dir.Path("a.dat") + "\\out.dat"; }},
    {"output path has spaces and non-ASCII letters", Role::Output,
     [](const TempDir& dir) { return OddPath(dir, false); }, kOddName},
    // Names up to the folder's limit (255 characters) work; the temporary name must fit too.
    {"output name of 234 characters", Role::Output, [](const TempDir& dir) { return NameOfLength(dir, 234); },
     std::string(230, 'n') + ".dat"},
    {"output name of 255 characters", Role::Output, [](const TempDir& dir) { return NameOfLength(dir, 255); },
     std::string(251, 'n') + ".dat"},
};
#else

std::string Fifo(const TempDir& dir) {
  ::mkfifo(dir.Path("pipe").c_str(), 0600);
  return dir.Path("pipe");
}

std::string Link(const TempDir& dir, const std::string& target, const std::string& name = "link") {
  fs::create_symlink(target, dir.Path(name));
  return dir.Path(name);
}

// A character device of our own (the same as /dev/null), so that a mistake cannot harm the
// machine's. Making one needs root.
std::string Device(const TempDir& dir) {
  if (::mknod(dir.Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    throw std::runtime_error("cannot make a device node");
  }
  return dir.Path("null");
}

// A name of `length` bytes in the folder.
const PathCase kPathCases[] = {
    {"source is a folder", Role::Source, Folder},
    {"source is a named pipe", Role::Source, Fifo},
    {"source is a device", Role::Source, [](const TempDir&) { return std::string("/dev/zero"); }},
    {"source is a link to a device", Role::Source, [](const TempDir& dir) { return Link(dir, "/dev/zero"); }},
    {"source path is empty", Role::Source, [](const TempDir&) { return std::string(); }},
    {"source is a dangling link", Role::Source,
     [](const TempDir& dir) { return Link(dir, dir.Path("gone.dat")); }},
    {"source is a link to itself", Role::Source,
     [](const TempDir& dir) { return Link(dir, dir.Path("link")); }},
    {"source path ends in a slash", Role::Source, [](const TempDir& dir) { return dir.Path("a.dat") + "/"; }},
    {"source path has spaces and non-ASCII letters", Role::Source,
     [](const TempDir& dir) { return OddPath(dir, true); }, "out.dat"},
    {"source is a link to a history file", Role::Source,
     [](const TempDir& dir) { return Link(dir, dir.Path("a.dat")); }, "out.dat"},
    {"output path is empty", Role::Output, [](const TempDir&) { return std::string(); }},
    {"output is a named pipe", Role::Output, Fifo},
    {"output is a device", Role::Output, Device, {}, true},
    {"output is a link to a folder", Role::Output, [](const TempDir& dir) { return Link(dir, Folder(dir)); }},
    {"output path ends in a slash", Role::Output,
     [](const TempDir& dir) { return dir.Path("out.dat") + "/"; }},
    {"output folder is a file", Role::Output,
     [](const TempDir& dir) { return dir.Path("a.dat") + "/out.dat"; }},
    {"output path has spaces and non-ASCII letters", Role::Output,
     [](const TempDir& dir) { return OddPath(dir, false); }, kOddName},
    // The link stays; the file it names is replaced once the output is complete. (It is the
    // second source of a merge, which keeps all of it; an extraction does not read it.)
    {"output is a link to another history file", Role::Output,
     [](const TempDir& dir) { return Link(dir, dir.Path("b.dat")); }, "b.dat"},
    // A link whose file does not exist yet stays a link too, and the file is made: a relative
    // target is relative to the link's folder, however the link was reached.
    {"output is a dangling link", Role::Output,
     [](const TempDir& dir) { return Link(dir, dir.Path("new.dat")); }, "new.dat"},
    {"output is a dangling relative link in another folder", Role::Output,
     [](const TempDir& dir) {
       Folder(dir);
       return Link(dir, "../new.dat", "folder/link");
     },
     "new.dat"},
    {"output is a chain of links ending nowhere", Role::Output,
     [](const TempDir& dir) {
       Link(dir, "new.dat", "second");
       return Link(dir, "second");
     },
     "new.dat"},
    {"output is a link into a missing folder", Role::Output,
     [](const TempDir& dir) { return Link(dir, "missing/new.dat"); }},
    {"output is a loop of links", Role::Output,
     [](const TempDir& dir) {
       Link(dir, "link", "second");
       return Link(dir, "second");
     }},
    // Names up to the folder's limit (255 bytes here) work; the temporary name must fit too.
    {"output name of 234 bytes", Role::Output, [](const TempDir& dir) { return NameOfLength(dir, 234); },
     std::string(230, 'n') + ".dat"},
    {"output name of 255 bytes", Role::Output, [](const TempDir& dir) { return NameOfLength(dir, 255); },
     std::string(251, 'n') + ".dat"},
    {"output name of 256 bytes", Role::Output, [](const TempDir& dir) { return NameOfLength(dir, 256); }},
};
#endif

enum class Operation { Extract, Concat };

// One place for the bad path: the source of an extraction, source 1 or 2 of a concatenation, or
// the output of either.
struct Placement {
  Operation operation;
  int sourceNumber;  // 0 for the output
};

std::string Describe(Placement place) {
  const std::string operation = place.operation == Operation::Extract ? "extract" : "concat";
  return operation + (place.sourceNumber == 0 ? " output" : " source " + std::to_string(place.sourceNumber));
}

std::string_view RefusalFor(Placement place) {
  if (place.operation == Operation::Extract) {
    return place.sourceNumber == 0 ? messages::kExtractOutputFailed : messages::kSourceOpenFailed;
  }
  if (place.sourceNumber == 0) return messages::kConcatOutputFailed;
  return place.sourceNumber == 1 ? messages::kCouldNotOpenFile1 : messages::kCouldNotOpenFile2;
}

ResultText RunAt(Placement place, const std::string& source1, const std::string& source2,
                 const std::string& output) {
  ResultText result;
  if (place.operation == Operation::Extract) {
    ExtractHistoryYear(source1, output, 2024, result);
  } else {
    ConcatenateHistoryFiles(source1, source2, output, result);
  }
  return result;
}

class BadPaths : public ::testing::Test {
 protected:
  // Both sources hold records of 2023 and 2024, interleaved, so both operations select.
  const Bytes source1 = File36(
      {Record36(Stamp(2023, 12, 1), 1), Record36(Stamp(2024, 2, 1), 2), Record36(Stamp(2024, 4, 1), 3)},
      Trailer(0x11));
  const Bytes source2 =
      File36({Record36(Stamp(2024, 1, 1), 101), Record36(Stamp(2024, 3, 1), 102)}, Trailer(0x77));
  const Bytes oldOutput = Bytes(50, std::byte{0x5A});
  ScopedBias bias{0};

  // The output for the same files at plain paths. A source path that works names source 1's
  // bytes, wherever it is placed.
  Bytes ExpectedOutput(Placement place) const {
    TempDir dir;
    WriteFile(dir.Path("a.dat"), source1);
    WriteFile(dir.Path("b.dat"), place.sourceNumber == 2 ? source1 : source2);
    EXPECT_EQ(RunAt(place, dir.Path("a.dat"), dir.Path("b.dat"), dir.Path("out.dat")), "");
    return ReadFile(dir.Path("out.dat"));
  }

  // Runs one case in every place its path can go.
  void RunCase(const PathCase& c) const;
};

void BadPaths::RunCase(const PathCase& c) const {
  const Placement sourcePlaces[] = {{Operation::Extract, 1}, {Operation::Concat, 1}, {Operation::Concat, 2}};
  const Placement outputPlaces[] = {{Operation::Extract, 0}, {Operation::Concat, 0}};
  const auto places = c.role == Role::Source ? std::span<const Placement>(sourcePlaces)
                                             : std::span<const Placement>(outputPlaces);
  for (const Placement place : places) {
    SCOPED_TRACE(std::string(c.name) + " (" + Describe(place) + ")");
    TempDir dir;
    WriteFile(dir.Path("a.dat"), source1);
    WriteFile(dir.Path("b.dat"), source2);
    WriteFile(dir.Path("out.dat"), oldOutput);
    const std::string path = c.make(dir);
    auto expected = Snapshot(dir.root());

    std::string source1Path = dir.Path("a.dat"), source2Path = dir.Path("b.dat"),
                output = dir.Path("out.dat");
    (place.sourceNumber == 0 ? output : place.sourceNumber == 1 ? source1Path : source2Path) = path;
    const ResultText result = RunAt(place, source1Path, source2Path, output);

    if (!c.landsOn.empty()) {
      EXPECT_EQ(result, "");
      const Bytes bytes = ExpectedOutput(place);
      expected[c.landsOn] = "file " + std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    } else {
      EXPECT_EQ(result, RefusalFor(place));
    }
    EXPECT_EQ(Snapshot(dir.root()), expected);
  }
}

TEST_F(BadPaths, AreRefusedWithoutATraceOrReachTheFileTheyName) {
  for (const PathCase& c : kPathCases) {
    if (!c.needsRoot) RunCase(c);
  }
}

TEST_F(BadPaths, ThatOnlyRootCanMakeAreRefusedToo) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no device nodes to make; its devices (NUL, CON, COM1) are tried above";
#else
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
#endif
  for (const PathCase& c : kPathCases) {
    if (c.needsRoot) RunCase(c);
  }
}

}  // namespace
}  // namespace orvandel
