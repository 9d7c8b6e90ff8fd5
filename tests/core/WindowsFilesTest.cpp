// What Windows adds to the file promises: other programs hold files open. A station program
// that keeps its history file open for writing must not stop a run, and an output another
// program holds open is kept as it was, with a message that says why.
#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <vector>

#include "core/Errors.h"
#include "core/operations/ExtractHistoryYear.h"
#include "core/WindowsText.h"
#include "core/files/FileSystem.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

// A handle another program would hold, with the sharing it grants.
class HeldOpen {
 public:
  HeldOpen(const std::string& path, DWORD access, DWORD sharing)
      : handle_(CreateFileW(FsPath(path).wstring().c_str(), access, sharing, nullptr, OPEN_EXISTING, 0,
                            nullptr)) {}
  ~HeldOpen() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

class WindowsFiles : public ::testing::Test {
 protected:
  TempDir dir;
  std::string source = dir.Path("history.dat");
  std::string output = dir.Path("history2024.dat");
  ScopedBias bias{0};
  Bytes records = File36({Record36(Stamp(2023, 6, 1), 1), Record36(Stamp(2024, 6, 1), 2)});
};

TEST_F(WindowsFiles, SourceAnotherProgramWritesIsRead) {
  WriteFile(source, records);
  const HeldOpen station(source, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(station.ok());
  ResultText result;
  ExtractHistoryYear(source, output, 2024, result);
  EXPECT_EQ(result, "");
  EXPECT_EQ(ReadFile(output).size(), 36u + 28u);
}

// A program that holds the source open and shares it with no one: the refusal says so in words
// a user knows, not as the system's "sharing violation".
TEST_F(WindowsFiles, SourceAnotherProgramHoldsWithoutSharingIsNamedInUse) {
  WriteFile(source, records);
  const HeldOpen other(source, GENERIC_READ | GENERIC_WRITE, 0);
  ASSERT_TRUE(other.ok());
  NativeFileSystem files;
  Refusal refusal;
  EXPECT_FALSE(files.OpenSource(source, &refusal));
  EXPECT_EQ(refusal.reason, "the file is in use by another program");
  EXPECT_EQ(refusal.code, ERROR_SHARING_VIOLATION);
  // As a run hands it on to the window's message.
  ResultText result;
  OperationOptions options;
  Refusal runRefusal;
  options.refusal = &runRefusal;
  ExtractHistoryYear(source, output, 2024, result, options);
  EXPECT_FALSE(result.empty());
  EXPECT_EQ(runRefusal.reason, "the file is in use by another program");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"history.dat"});
}

TEST_F(WindowsFiles, OutputAnotherProgramHoldsOpenIsKeptAndNamed) {
  WriteFile(source, records);
  const Bytes old{std::byte{1}, std::byte{2}};
  for (const DWORD sharing : {DWORD{0}, DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
    SCOPED_TRACE(sharing);
    WriteFile(output, old);
    {
      const HeldOpen other(output, GENERIC_READ, sharing);
      ASSERT_TRUE(other.ok());
      ResultText result;
      try {
        ExtractHistoryYear(source, output, 2024, result);
        ADD_FAILURE() << "replaced a file another program holds open";
      } catch (const IoError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(output), std::string::npos) << message;
        EXPECT_NE(message.find("in use"), std::string::npos) << message;
      }
      EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"history.dat", "history2024.dat"}));
    }
    EXPECT_EQ(ReadFile(output), old);  // read once the other program let go
  }
}

// A name Windows takes but that is no valid UTF-16 (a lone surrogate) comes through the program's
// UTF-8 unchanged, so that the file it names can be read and written.
TEST_F(WindowsFiles, NamesWithLoneSurrogatesAreKeptWhole) {
  for (const std::wstring& name : {std::wstring(L"a\xD800" L"b"), std::wstring(L"\xDC00"), std::wstring(L"x\xDBFF")}) {
    EXPECT_EQ(WideFromUtf8(Utf8FromWide(name)), name);
  }
  const std::wstring folder = dir.root().wstring() + L"\\";
  const std::wstring wideSource = folder + L"h\xD800.dat";
  const HANDLE file = CreateFileW(wideSource.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) GTEST_SKIP() << "this system makes no file with a lone surrogate in its name";
  DWORD written = 0;
  ::WriteFile(file, records.data(), static_cast<DWORD>(records.size()), &written, nullptr);
  CloseHandle(file);
  const std::string oddSource = Utf8FromWide(wideSource);
  const std::string oddOutput = Utf8FromWide(folder + L"o\xDFFF.dat");
  ResultText result;
  ExtractHistoryYear(oddSource, oddOutput, 2024, result);
  EXPECT_EQ(result, "");
  EXPECT_NE(GetFileAttributesW((folder + L"o\xDFFF.dat").c_str()), INVALID_FILE_ATTRIBUTES);
}

// "\\?\" and "//?/" (no change to the path) and "\\.\" and "//./" (the path is cleaned up first)
// reach files on a drive like a plain path does; the devices themselves stay refused.
TEST_F(WindowsFiles, DeviceNamespaceFormsOfAFilePathAreFiles) {
  WriteFile(source, records);
  std::string plain = Utf8(std::filesystem::absolute(FsPath(dir.Path("out.dat"))));
  std::replace(plain.begin(), plain.end(), '/', '\\');
  std::string forward = plain;
  std::replace(forward.begin(), forward.end(), '\\', '/');
  for (const std::string& output : {"\\\\?\\" + plain, "//?/" + forward, "\\\\.\\" + plain, "//./" + forward}) {
    SCOPED_TRACE(output);
    std::filesystem::remove(FsPath(plain));
    ResultText result;
    ExtractHistoryYear(source, output, 2024, result);
    EXPECT_EQ(result, "");
    EXPECT_EQ(ReadFile(plain).size(), 36u + 28u);
  }
  const std::string drive = plain.substr(0, 2);  // "Z:"
  for (const std::string& device : {std::string("\\\\.\\NUL"), "\\\\.\\" + drive, "//./" + drive, std::string("\\\\.\\PhysicalDrive0")}) {
    SCOPED_TRACE(device);
    ResultText result;
    ExtractHistoryYear(source, device, 2024, result);
    EXPECT_NE(result, "");
    ExtractHistoryYear(device, dir.Path("other.dat"), 2024, result);
    EXPECT_NE(result, "");
  }
}

// Whether the link itself opens and tells where it points, as Windows allows (Wine 8 does not when
// the target is missing).
bool LinkCanBeRead(const std::wstring& link) {
  const HANDLE file = CreateFileW(link.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::vector<std::byte> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD size = 0;
  const bool read = DeviceIoControl(file, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                                    static_cast<DWORD>(data.size()), &size, nullptr);
  CloseHandle(file);
  return read;
}

// An output that is a link to a file not there yet makes that file and keeps the link, as on Linux:
// a target named from the link's folder or in full.
TEST_F(WindowsFiles, AnOutputLinkToAMissingFileMakesThatFile) {
  WriteFile(source, records);
  const std::wstring link = FsPath(dir.Path("link.dat")).wstring();
  const std::string made = dir.Path("made.dat");
  for (const std::wstring& target : {std::wstring(L"made.dat"), FsPath(made).wstring()}) {
    SCOPED_TRACE(Utf8FromWide(target));
    std::filesystem::remove(FsPath(made));
    DeleteFileW(link.c_str());
    if (!CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
      GTEST_SKIP() << "this system makes no symbolic links (error " << GetLastError() << ")";
    if (!LinkCanBeRead(link)) GTEST_SKIP() << "this system cannot read back a link whose target is missing";
    ResultText result;
    ExtractHistoryYear(source, dir.Path("link.dat"), 2024, result);
    EXPECT_EQ(result, "");
    EXPECT_EQ(ReadFile(made).size(), 36u + 28u);
    EXPECT_NE(GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  }
}

}  // namespace
}  // namespace orvandel
