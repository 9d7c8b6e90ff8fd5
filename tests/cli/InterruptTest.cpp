// Ctrl-C while orvandel-cli writes: the run stops at the next block, the unfinished file goes, the
// old output stays, and the signal then ends the program as usual. A signal that comes once the new
// file is in place ends the program only after the run has said so.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "Operation.h"
#include "support/FaultyFileSystem.h"
#include "support/HistoryFixtures.h"

namespace orvandel::cli {
namespace {

using namespace orvandel::testing;

// An output stream's buffer that, like a pipe, shows only what was flushed.
class FlushedText : public std::stringbuf {
 public:
  const std::string& flushed() const { return flushed_; }

 protected:
  int sync() override {
    flushed_ = str();
    return 0;
  }

 private:
  std::string flushed_;
};

// The signal is delivered in this thread when the guard lets it through, so the handler may look
// at the test's stream.
volatile std::sig_atomic_t delivered = 0;
const FlushedText* watchedOut = nullptr;
std::size_t flushedAtDelivery = 0;
void NoteDelivery(int) {
  delivered = 1;
  if (watchedOut) flushedAtDelivery = watchedOut->flushed().size();
}

class Interrupt : public ::testing::Test {
 protected:
  void SetUp() override {
    struct sigaction noting {};
    noting.sa_handler = NoteDelivery;
    ASSERT_EQ(::sigaction(SIGINT, &noting, &previous_), 0);
    delivered = 0;
    flushedAtDelivery = 0;
    watchedOut = &outText;
    WriteFile(dir.Path("history.dat"), File36(records));
    WriteFile(dir.Path("out.dat"), old);
  }
  void TearDown() override {
    watchedOut = nullptr;
    ::sigaction(SIGINT, &previous_, nullptr);
  }

  // The words the verbs take for writing: -f, -q and -o OUTPUT.
  int Run(const std::vector<std::string_view>& words, const Operation& operation) {
    OutputRequest request;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i] == "-f") request.flags.force = true;
      if (words[i] == "-q") request.flags.quiet = true;
      if (words[i] == "-o") request.output = words[++i];
    }
    return RunOperation(request, operation, out, err);
  }

  void Extract(ResultText& result, const OperationOptions& options) const {
    ExtractHistoryYear(dir.Path("history.dat"), dir.Path("out.dat"), 2024, result, options);
  }

  const ScopedBias bias{0};
  TempDir dir;
  const std::vector<Bytes> records = std::vector<Bytes>(100'000, Record36(Stamp(2024, 1, 1)));  // 14 blocks
  const Bytes old{std::byte{1}, std::byte{2}};
  FlushedText outText;
  std::ostream out{&outText};
  std::ostringstream err;

 private:
  struct sigaction previous_ {};
};

TEST_F(Interrupt, StopsAtTheNextBlockAndLeavesTheOldOutput) {
  const auto entries = dir.Entries();
  std::int64_t bytesRead = 0, bytesTotal = 0;
  const int status = Run({"-f", "-q", "-o", "out.dat"},
                         [&](const std::string&, ResultText& result, const OperationOptions& options) {
                           std::raise(SIGINT);  // held back until the operation has stopped
                           EXPECT_EQ(delivered, 0);
                           OperationOptions counting = options;
                           counting.progress = [&](std::int64_t done, std::int64_t total) {
                             bytesRead = done;
                             bytesTotal = total;
                           };
                           Extract(result, counting);
                         });

  EXPECT_EQ(status, kExitFailure);
  EXPECT_NE(err.str().find("Interrupted"), std::string::npos) << err.str();
  EXPECT_EQ(outText.str(), "");
  EXPECT_GT(bytesRead, 0);
  EXPECT_LT(bytesRead, bytesTotal / 10);  // at the first block, not at the end
  EXPECT_EQ(ReadFile(dir.Path("out.dat")), old);
  EXPECT_EQ(dir.Entries(), entries);
  EXPECT_EQ(delivered, 1);  // released when the run was over
}

// The signal comes while the new file is being moved into place: the run is done, so it reports
// success, and the report has reached the output before the signal can end the program.
TEST_F(Interrupt, AfterTheReplacementTheSuccessLineIsFlushedFirst) {
  const int status = Run({"-f", "-q", "-o", "out.dat"},
                         [&](const std::string&, ResultText& result, const OperationOptions& options) {
                           Extract(result, options);
                           std::raise(SIGINT);
                           EXPECT_EQ(delivered, 0);
                         });

  const std::string success = messages::SuccessText("out.dat") + "\n";
  EXPECT_EQ(status, kExitSuccess);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(outText.flushed(), success);
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(flushedAtDelivery, success.size());
  EXPECT_EQ(ReadFile(dir.Path("out.dat")).size(), records.size() * 36 + 28);
}

// A further file of the run (concat's picture) is saved inside the guard: a signal that comes
// while it is written waits until it is in place, so no temporary file is left.
TEST_F(Interrupt, AFurtherFileIsSavedBeforeTheSignalEndsTheProgram) {
  OutputRequest request;
  request.flags.force = true;
  request.flags.quiet = true;
  request.output = "out.dat";
  bool heldBack = false;
  request.alsoWrite = [&](const OperationOptions&) {
    std::raise(SIGINT);
    heldBack = delivered == 0;
    NativeFileSystem files;
    const std::unique_ptr<ReplacementFile> picture = files.CreateReplacement(dir.Path("p.svg"));
    picture->WriteAll(std::as_bytes(std::span("<svg/>", 6)));
    picture->Sync();
    picture->Commit(true);
  };
  const int status = RunOperation(
      request, [&](const std::string&, ResultText& result, const OperationOptions& options) { Extract(result, options); },
      out, err);
  EXPECT_EQ(status, kExitSuccess) << err.str();
  EXPECT_TRUE(heldBack);
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"history.dat", "out.dat", "p.svg"}));
}

// Without --force, a file that appears at the output path during the run is reported like one that
// was there before, and stays.
TEST_F(Interrupt, OutputThatAppearsDuringTheRunIsReportedAndKept) {
  const std::string output = dir.Path("late.dat");
  const Bytes theirs{std::byte{9}};
  const auto entries = dir.Entries();
  Faults faults;
  faults.afterSync = [&] { WriteFile(output, theirs); };
  FaultyFileSystem files(faults);
  const int status = Run({"-q", "-o", output},
                         [&](const std::string& path, ResultText& result, const OperationOptions& options) {
                           OperationOptions onFiles = options;
                           onFiles.fileSystem = &files;
                           ExtractHistoryYear(dir.Path("history.dat"), path, 2024, result, onFiles);
                         });

  EXPECT_EQ(status, kExitFailure);
  EXPECT_EQ(err.str(), "File exists: " + output + " (use --force to overwrite it)\n");
  EXPECT_EQ(outText.str(), "");
  EXPECT_EQ(ReadFile(output), theirs);
  std::filesystem::remove(output);
  EXPECT_EQ(dir.Entries(), entries);
}

}  // namespace
}  // namespace orvandel::cli
