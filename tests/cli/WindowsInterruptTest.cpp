// Ctrl-C, Ctrl-Break and closing the console while orvandel-cli writes on Windows: the run stops
// between blocks, the unfinished file goes and the old output stays. The test plays the system's
// part and calls the console handler from a thread of its own, as Windows does.
#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>
#include <future>
#include <sstream>

#include "Interruption.h"
#include "Operation.h"
#include "support/HistoryFixtures.h"

namespace orvandel::cli {
namespace {

using namespace orvandel::testing;

volatile std::sig_atomic_t delivered = 0;
void NoteDelivery(int signal) { delivered = signal; }

struct Outcome {
  int status;
  std::string err;
};

// Runs an extraction over an existing output; `during` runs once the guard is up.
Outcome ExtractWhile(const TempDir& dir, const std::function<void()>& during) {
  std::vector<Bytes> records(100'000, Record36(Stamp(2024, 1, 1)));  // several blocks
  WriteFile(dir.Path("history.dat"), File36(records));
  OutputRequest request;
  request.output = "out.dat";
  request.flags.force = true;
  request.flags.quiet = true;
  std::ostringstream out, err;
  const int status = RunOperation(
      request,
      [&](const std::string&, ResultText& result, const OperationOptions& options) {
        during();
        ExtractHistoryYear(dir.Path("history.dat"), dir.Path("out.dat"), 2024, result, options);
      },
      out, err);
  EXPECT_EQ(out.str(), "");
  return {status, err.str()};
}

TEST(WindowsInterrupt, CtrlCAndCtrlBreakStopTheRunAndAreRaisedAfterIt) {
  const ScopedBias bias(0);
  for (const auto& [event, signal] :
       {std::pair{CTRL_C_EVENT, SIGINT}, std::pair{CTRL_BREAK_EVENT, SIGBREAK}}) {
    SCOPED_TRACE(event);
    const auto previous = std::signal(signal, NoteDelivery);
    delivered = 0;
    TempDir dir;
    const Bytes old{std::byte{1}, std::byte{2}};
    WriteFile(dir.Path("out.dat"), old);
    const Outcome outcome = ExtractWhile(dir, [&] {
      EXPECT_TRUE(std::async(std::launch::async, [&] { return HandleConsoleEvent(event); }).get());
      EXPECT_EQ(delivered, 0);  // held back until the operation has stopped
    });
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_NE(outcome.err.find("Interrupted"), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadFile(dir.Path("out.dat")), old);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"history.dat", "out.dat"}));
    EXPECT_EQ(delivered, signal);  // released when the run was over
    std::signal(signal, previous);
  }
}

// The system ends the program as soon as the handler returns: the handler waits for the run.
TEST(WindowsInterrupt, ClosingTheConsoleWaitsUntilTheRunHasCleanedUp) {
  const ScopedBias bias(0);
  TempDir dir;
  std::future<int> handler;
  const Outcome outcome = ExtractWhile(dir, [&] {
    handler = std::async(std::launch::async, [] { return HandleConsoleEvent(CTRL_CLOSE_EVENT); });
    // The handler notes the request and keeps waiting while the run goes on.
    EXPECT_EQ(handler.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  });
  EXPECT_EQ(outcome.status, kExitFailure);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"history.dat"}));
  EXPECT_FALSE(handler.get());  // then the system may end the program
}

TEST(WindowsInterrupt, OutsideARunTheUsualCourseIsTaken) { EXPECT_FALSE(HandleConsoleEvent(CTRL_C_EVENT)); }

}  // namespace
}  // namespace orvandel::cli
