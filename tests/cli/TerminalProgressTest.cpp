// The progress line on a terminal: what it says, that it fits the terminal's width, that it says
// "writing to disk" during the last phase, and that it is gone before any result is printed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <thread>

#include "core/operations/Messages.h"
#include "Operation.h"
#include "TerminalProgress.h"
#include "support/HistoryFixtures.h"
#include "support/PseudoTerminal.h"

namespace orvandel::cli {
namespace {

using namespace orvandel::testing;
using std::chrono::seconds;

constexpr unsigned short kColumns = 40;  // narrower than a full progress line
constexpr std::int64_t kGiB = std::int64_t{1} << 30;

TEST(ProgressLine, SaysShareBytesRateAndTimeLeftAndDropsWhatDoesNotFit) {
  struct Case {
    std::int64_t done, total;
    std::chrono::duration<double> elapsed;
    std::size_t columns;
    const char* line;
  };
  const Case cases[] = {
      {kGiB / 2, 3 * kGiB / 2, seconds(4), 79, " 33%  512 MiB of 1.5 GiB  128 MiB/s  0:08 left"},
      {700, 1000, seconds(1), 79, " 70%  700 B of 1.0 KiB  700 B/s  0:00 left"},
      {2 * kGiB, 8 * kGiB, seconds(1000), 79, " 25%  2.0 GiB of 8.0 GiB  2.0 MiB/s  50:00 left"},
      {kGiB, 3 * kGiB, seconds(1800), 79, " 33%  1.0 GiB of 3.0 GiB  583 KiB/s  1:00:00 left"},
      {0, kGiB, seconds(1), 79, "  0%  0 B of 1.0 GiB"},  // no rate yet, so no time left
      {kGiB / 2, 3 * kGiB / 2, seconds(4), 40, " 33%  512 MiB of 1.5 GiB  0:08 left"},
      {kGiB / 2, 3 * kGiB / 2, seconds(4), 30, " 33%  512 MiB of 1.5 GiB"},
      {kGiB / 2, 3 * kGiB / 2, seconds(4), 10, " 33%"},
      {kGiB / 2, 3 * kGiB / 2, seconds(4), 2, " 3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressLine(c.done, c.total, c.elapsed, c.columns), c.line) << c.columns;
  }
}

// fd 2 is the terminal for as long as it lives, as it would be for the program.
class StderrOnto {
 public:
  explicit StderrOnto(int fd) : saved_(::dup(STDERR_FILENO)) { ::dup2(fd, STDERR_FILENO); }
  ~StderrOnto() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  StderrOnto(const StderrOnto&) = delete;
  StderrOnto& operator=(const StderrOnto&) = delete;

 private:
  int saved_;
};

// Every way a run ends leaves the screen as if only its text had been printed, after a line that
// showed a percentage and then the last phase. A line too wide would have wrapped and left a row.
TEST(TerminalProgress, IsGoneBeforeAnyOutcomeIsPrinted) {
  TempDir dir;
  const std::string output = dir.Path("out.dat");
  struct Case {
    const char* name;
    std::function<void(ResultText&)> end;
    std::string shown;
  };
  const Case cases[] = {
      {"success", [](ResultText&) {}, messages::SuccessText(output)},
      {"refusal", [](ResultText& result) { result = messages::kNotCompatible; },
       std::string(messages::kNotCompatible)},
      {"output appeared", [&](ResultText&) { throw OutputExists(output); },
       "File exists: " + output + " (use --force to overwrite it)"},
      {"error", [](ResultText&) { throw IoError("Could not write out.dat: No space left on device"); },
       "Could not write out.dat: No space left on device"},
      {"interruption", [](ResultText&) { throw Cancelled(); },
       "Interrupted: nothing was written, an existing output is as it was"},
  };
  const OutputRequest request{output, {}};
  for (const Case& c : cases) {
    PseudoTerminal terminal(kColumns);
    {
      const StderrOnto onto(terminal.terminal());
      RunOperation(
          request,
          [&](const std::string&, ResultText& result, const OperationOptions& options) {
            ASSERT_TRUE(options.progress && options.saving);
            std::this_thread::sleep_for(std::chrono::milliseconds(110));  // past the first redraw
            options.progress(kGiB, 4 * kGiB);
            options.saving();
            c.end(result);
          },
          std::cerr, std::cerr);
    }
    const std::string bytes = terminal.ReadAll();
    EXPECT_NE(bytes.find(" 25%  1.0 GiB of 4.0 GiB"), std::string::npos) << c.name;
    EXPECT_NE(bytes.find("writing to disk"), std::string::npos) << c.name;
    EXPECT_TRUE(bytes.ends_with("\r" + c.shown + "\r\n")) << c.name << ": " << bytes;
    EXPECT_EQ(ShownOnTerminal(bytes, kColumns), ShownOnTerminal(c.shown + "\r\n", kColumns)) << c.name;
  }
}

// The program itself on a terminal: one run shows its last phase, one with --quiet shows nothing
// but its result.
std::string RunCliOnTerminal(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {ORVANDEL_CLI_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  const TerminalRun run = RunOnTerminal(words, kColumns);
  EXPECT_EQ(run.status, 0) << run.bytes;
  return run.bytes;
}

TEST(TerminalProgress, TheProgramShowsItsLastPhaseAndThenOnlyItsResult) {
  const ScopedBias bias(0);
  TempDir dir;
  const std::string output = dir.Path("out.dat");
  WriteFile(dir.Path("a.dat"), File36({Record36(Stamp(2024, 1, 1), 1)}));
  WriteFile(dir.Path("b.dat"), File36({Record36(Stamp(2024, 1, 2), 2)}));
  const std::string success = messages::SuccessText(output);

  // The success line, then what the run kept and wrote.
  const std::string result =
      success + "\r\n  " + dir.Path("a.dat") + ": 1 record read, 1 kept\r\n  " + dir.Path("b.dat") +
      ": 1 record read, 1 kept, 0 same-minute dropped\r\n  Output: 2 records, 100 bytes, "
      "2024-01-01 00:00:00 to 2024-01-02 00:00:00 (first and last record, local standard "
      "time)\r\n";
  const std::string shown = RunCliOnTerminal({"concat", "-o", output, dir.Path("a.dat"), dir.Path("b.dat")});
  EXPECT_NE(shown.find("writing to disk"), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with("\r" + result)) << shown;
  EXPECT_EQ(ShownOnTerminal(shown, kColumns), ShownOnTerminal(result, kColumns));

  const std::string quiet =
      RunCliOnTerminal({"concat", "-f", "-q", "-o", output, dir.Path("a.dat"), dir.Path("b.dat")});
  EXPECT_EQ(quiet, success + "\r\n");
}

}  // namespace
}  // namespace orvandel::cli
