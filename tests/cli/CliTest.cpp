// End-to-end runs of the orvandel-cli binary, each under a chosen TZ.
#include <gtest/gtest.h>

#include <cerrno>

#include "core/files/Refusal.h"

#include <chrono>
#include <limits>
#include <optional>

#include "CliRun.h"
#include "core/operations/Messages.h"
#include "support/HistoryFixtures.h"
#include "support/Programs.h"

namespace orvandel {
namespace {

using namespace testing;

// Text without a newline comes back whole: find then gives npos, which substr takes as "to the
// end".
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

class CliTest : public ::testing::Test {
 protected:
  // Must stay the first member: source and output are initialised from it, in declaration order.
  TempDir dir;
  std::string source = dir.Path("history.dat");
  std::string output = dir.Path("out.dat");
};

// One record time and the year it must be filed under. The stamp is in UTC, yearSelected is the
// year once the zone's standard offset is applied, so the two can differ.
struct ZoneCase {
  const char* tz;
  std::uint32_t stamp;
  int yearSelected;
};

// The standard offset of TZ is applied, daylight saving never.
TEST_F(CliTest, ExtractUsesTheStandardOffsetOfTZ) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows a program's zone is the system's, not its parent's TZ; the zone.* tests "
                  "run the bias under several zones, and the Windows stage compares outputs with Linux";
#endif
  // POSIX TZ strings count the offset westwards, so CET-1 is UTC+1 and 23:30 on 31 December
  // becomes 00:30 on 1 January 2024. EST5 takes 03:00 on 1 January back to 22:00 in 2023. In
  // Kolkata 18:29 plus 5:30 is 23:59, still 2023, while 18:45 in the IST row crosses into 2024.
  const ZoneCase cases[] = {
      {"CET-1", Stamp(2023, 12, 31, 23, 30), 2024},
      {"UTC0", Stamp(2023, 12, 31, 23, 30), 2023},
      {"EST5", Stamp(2024, 1, 1, 3, 0), 2023},
      {"CET-1CEST,M3.5.0,M10.5.0/3", Stamp(2023, 12, 31, 23, 30), 2024},
      // Summer time is in force on 31 December down under; it must not move the record into 2025.
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", Stamp(2024, 12, 31, 13, 30), 2024},
      {"IST-5:30", Stamp(2023, 12, 31, 18, 45), 2024},
      // Zone names, read from the system's zone data.
      {"Europe/Berlin", Stamp(2023, 12, 31, 23, 30), 2024},
      {"America/New_York", Stamp(2024, 1, 1, 3, 0), 2023},
      {"Australia/Sydney", Stamp(2024, 12, 31, 13, 30), 2024},
      {"Asia/Kolkata", Stamp(2023, 12, 31, 18, 29), 2023},
  };
  for (const ZoneCase& c : cases) {
    const Bytes record = Record36(c.stamp, 9);
    // The 2010 record belongs to neither year asked for, so a run that ignored the year would give
    // more than the 64 or 28 bytes expected below.
    WriteFile(source, File36({record, Record36(Stamp(2010, 1, 1))}));
    for (const int year : {c.yearSelected, c.yearSelected + 1}) {
      // The runs share one output path, so from the second run on the file exists and --force is
      // needed.
      const ProgramRun run =
          RunCli({"extract", "--force", "-y", std::to_string(year), "-o", output, source}, c.tz);
      ASSERT_EQ(run.status, 0) << c.tz << run.err;
      EXPECT_EQ(FirstLine(run.out), messages::SuccessText(output));
      // The year without the record gives an empty file, which stderr notes.
      EXPECT_EQ(run.err.empty(), year == c.yearSelected) << c.tz << " " << year << ": " << run.err;
      // One 36-byte record and the 28-byte trailer make 64; an empty selection leaves the trailer
      // alone.
      EXPECT_EQ(ReadFile(output).size(), year == c.yearSelected ? 64u : 28u) << c.tz << " " << year;
    }
  }
}

TEST_F(CliTest, ConcatMergesTwoArchives) {
  // The tag marks which file a record came from, so the comparison at the end shows which of two
  // records with the same time was kept.
  const auto at = [](int day, std::uint8_t tag) { return Record56(Date(2024, 3, day), tag); };
  WriteFile(source, File56({at(1, 1), at(2, 2), at(3, 3)}));
  WriteFile(dir.Path("newer.dat"), File56({at(3, 101), at(4, 102)}));
  const ProgramRun run = RunCli({"concat", "-o", output, source, dir.Path("newer.dat")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FirstLine(run.out), messages::SuccessText(output));
  EXPECT_EQ(run.err, "");  // no progress on a stderr that is not a terminal
  // Day 3 is in both files: tag 3, from the source named first, wins over 101.
  EXPECT_EQ(ReadFile(output), File56({at(1, 1), at(2, 2), at(3, 3), at(4, 102)}));
}

TEST_F(CliTest, RefusalsAndErrorsExitWithOneAndTheirText) {
  const ProgramRun missing = RunCli({"extract", "-y", "2024", "-o", output, dir.Path("none.dat")});
  EXPECT_EQ(missing.status, 1);
  // The result's text comes first, then a second line with the file and the system's reason for
  // it.
  EXPECT_EQ(missing.err, "orvandel-cli: " + std::string(messages::kSourceOpenFailed) + "\norvandel-cli: " +
                             dir.Path("none.dat") + ": " + SystemErrorText(ENOENT) + "\n");
  EXPECT_EQ(missing.out, "");

  WriteFile(source, File36({Record36(1)}));
  // Two records, 112 bytes: a single one would be 56, below the 64 bytes a history file needs.
  WriteFile(dir.Path("b.dat"), File56({Record56(1.0), Record56(2.0)}));
  const ProgramRun mixed = RunCli({"concat", "-o", output, source, dir.Path("b.dat")});
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(FirstLine(mixed.err), "orvandel-cli: " + std::string(messages::kNotCompatible));

  WriteFile(dir.Path("b.dat"), File56({Record56(std::numeric_limits<double>::quiet_NaN()), Record56(2.0)}));
  const ProgramRun damaged = RunCli({"extract", "-y", "2024", "-o", output, dir.Path("b.dat")});
  EXPECT_EQ(damaged.status, 1);
  // Records are counted from 1, so the NaN at the very start of the file is in record 1.
  EXPECT_EQ(damaged.err, "orvandel-cli: Invalid record time in " + dir.Path("b.dat") + ", record 1: nan is not a date\n");
  // Holds for all three runs above, since each was given this same output path.
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(CliTest, ExistingOutputNeedsForce) {
  WriteFile(source, File36({Record36(Stamp(2024, 1, 1))}));
  const Bytes old{std::byte{1}, std::byte{2}};
  WriteFile(output, old);
  const ProgramRun refused = RunCli({"extract", "-y", "2024", "-o", output, source});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("--force"), std::string::npos);
  EXPECT_EQ(ReadFile(output), old);

  // The refused request again in other spellings, with "=" values and the short -f; the force flag
  // is the one real difference.
  const ProgramRun forced = RunCli({"extract", "--year=2024", "--output=" + output, "-f", source});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(ReadFile(output).size(), 64u);
}

TEST_F(CliTest, UsageErrorsExitWithTwoAndAOneLineHint) {
  // history.dat is not written in this test, so a call that got past the argument check would fail
  // to open it and exit with 1 instead of 2.
  const std::vector<std::vector<std::string>> calls = {
      {},
      {"merge"},
      {"extract", "-y", "20x4", "-o", output, source},
      {"extract", "-y", "99999999999", "-o", output, source},
      {"extract", "-y", "", "-o", output, source},
      {"extract", "-o", output, source},
      {"extract", "-y", "2024", source},
      {"extract", "-y", "2024", "-o", output},
      {"extract", "-y", "2024", "-o", output, source, source},
      {"extract", "--colour", "-y", "2024", "-o", output, source},
      {"concat", "-o", output, source},
      {"concat", "-o"},
      {"concat", "--force=yes", "-o", output, source, source},
  };
  for (const auto& call : calls) {
    const ProgramRun run = RunCli(call);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(call);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

// Ctrl-C at any moment of a run: either the output is as it was, with no temporary file and no
// success line, or the output is replaced and the success line says so. Never a silent replacement.
TEST_F(CliTest, InterruptAtAnyMomentNeverReplacesSilently) {
#ifdef _WIN32
  GTEST_SKIP()
      << "no signals on Windows: Ctrl-C, Ctrl-Break and a console close are tested in WindowsInterrupt";
#else
  WriteFile(source, File36(std::vector<Bytes>(200'000, Record36(Stamp(2024, 1, 1), 3))));  // 7 MB
  const Bytes old{std::byte{1}, std::byte{2}};
  const std::vector<std::string> call = {"extract", "-f", "-y", "2024", "-o", output, source};
  WriteFile(output, old);
  const auto start = std::chrono::steady_clock::now();
  // An uninterrupted run first: it supplies the duration that the signals are spread over and the
  // bytes a completed replacement must have.
  ASSERT_EQ(RunCli(call).status, 0);
  const auto whole = std::chrono::steady_clock::now() - start;
  const Bytes replaced = ReadFile(output);
  // The delays go from 0 to 20/16 of the measured time, so the signal falls before, during and
  // probably after the work. If a run takes 80 ms, step 4 interrupts at 20 ms and step 20 at 100
  // ms.
  for (int step = 0; step <= 20; ++step) {
    SCOPED_TRACE("SIGINT after " + std::to_string(step) + "/16 of a run");
    WriteFile(output, old);
    // Taken after the old output is back in place, so a leftover temporary file is the only thing
    // that can make the later listing differ.
    const auto entries = dir.Entries();
    const ProgramRun run = RunCli(call, "CET-1", whole * step / 16);
    // The outcome picks the branch, not the step, because run times vary and the same delay can
    // land on either side of the replacement.
    if (ReadFile(output) == old) {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.signal, SIGINT);
      EXPECT_EQ(dir.Entries(), entries);
    } else {
      // The complete new content is required, so a half-written output fails too. The signal is
      // not checked: the run may have ended before it came.
      EXPECT_EQ(ReadFile(output), replaced);
      EXPECT_EQ(FirstLine(run.out), messages::SuccessText(output));
    }
  }
#endif
}

// Paths beyond ASCII reach the program whole (on Windows as UTF-16) and come back in its messages
// as UTF-8 through a pipe.
TEST_F(CliTest, NonAsciiPathsWorkAndPrintAsUtf8) {
  const std::string odd = dir.Path("Küste – Ørsted.dat");
  const std::string oddOutput = dir.Path("Jahr 2024 – ü.dat");
  WriteFile(odd, File36({Record36(Stamp(2024, 6, 1))}));
  const ProgramRun run = RunCli({"extract", "-y", "2024", "-o", oddOutput, odd});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FirstLine(run.out), messages::SuccessText(oddOutput));
  // The leading newline and spaces tie the match to the start of a counts line, and "1 record"
  // checks the singular.
  EXPECT_NE(run.out.find("\n  " + odd + ": 1 record read, 1 kept\n"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(oddOutput).size(), 64u);

  const ProgramRun refused = RunCli({"extract", "-y", "2024", "-o", oddOutput, odd});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "orvandel-cli: File exists: " + oddOutput + " (use --force to overwrite it)\n");
}

TEST(Cli, HelpAndVersion) {
  const ProgramRun help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("orvandel-cli extract"), std::string::npos);
  EXPECT_NE(help.out.find("orvandel-cli concat"), std::string::npos);
  const ProgramRun version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind from position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(version.out.rfind("orvandel-cli ", 0), 0u);
}

}  // namespace
}  // namespace orvandel
