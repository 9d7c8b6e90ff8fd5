// What Windows adds to the file promises: other programs hold files open. A station program
// that keeps its history file open for writing must not stop a run, and an output another
// program holds open is kept as it was, with a message that says why.
#include <gtest/gtest.h>
#include <windows.h>

#include "Errors.h"
#include "ExtractHistoryYear.h"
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

}  // namespace
}  // namespace orvandel
