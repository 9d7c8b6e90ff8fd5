// Ctrl-C while orvandel-cli writes: the run stops between blocks, the unfinished file goes, the
// old output stays, and the signal then ends the program as usual.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "Operation.h"
#include "support/HistoryFixtures.h"

namespace orvandel::cli {
namespace {

using namespace orvandel::testing;

volatile std::sig_atomic_t delivered = 0;
void NoteDelivery(int) { delivered = 1; }

TEST(Interrupt, StopsBetweenBlocksAndLeavesTheOldOutput) {
  struct sigaction noting {
  }, previous{};
  noting.sa_handler = NoteDelivery;
  ASSERT_EQ(::sigaction(SIGINT, &noting, &previous), 0);
  delivered = 0;

  const ScopedBias bias(0);
  TempDir dir;
  std::vector<Bytes> records(100'000, Record36(Stamp(2024, 1, 1)));  // several blocks
  WriteFile(dir.Path("history.dat"), File36(records));
  const Bytes old{std::byte{1}, std::byte{2}};
  WriteFile(dir.Path("out.dat"), old);
  const auto entries = dir.Entries();

  std::ostringstream out, err;
  const int status = RunOperation(
      {"out.dat", {.force = true, .quiet = true}},
      [&](const std::string&, ResultText& result, const OperationOptions& options) {
        std::raise(SIGINT);  // held back until the operation has stopped
        EXPECT_EQ(delivered, 0);
        ExtractHistoryYear(dir.Path("history.dat"), dir.Path("out.dat"), 2024, result, options);
      },
      out, err);

  EXPECT_EQ(status, kExitFailure);
  EXPECT_NE(err.str().find("Interrupted"), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(ReadFile(dir.Path("out.dat")), old);
  EXPECT_EQ(dir.Entries(), entries);
  EXPECT_EQ(delivered, 1);  // released when the run was over
  ::sigaction(SIGINT, &previous, nullptr);
}

}  // namespace
}  // namespace orvandel::cli
