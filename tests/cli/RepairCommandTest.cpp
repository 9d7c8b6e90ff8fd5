// orvandel-cli repair: what it prints per kind of change (dry run and real run alike), a result
// that info finds sound and that a second repair leaves as it is, and its usage errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "support/WeatherRecords.h"

namespace orvandel {
namespace {

using namespace testing;

// Damaged files are built in a temporary folder, repaired through the real command line, and
// checked by exit status, by fragments of the text or JSON report, and by the files left in the
// folder. No file is written before a test asks for it, so each test starts from an empty folder.
class RepairCommand : public ::testing::Test {
 protected:
  // Records every five minutes, pasted out of order, with an hour doubled, a phantom record of
  // 2005, and a trailer that no longer agrees.
  void WriteDamaged() {
    // The order of these pushes is the damage: 12 records from 11:00, one of 2005, 12 from 10:00,
    // then the 12 from 11:00 again, 37 in all. Without the 2005 record and the doubled hour 24
    // remain, a number several tests expect, so a change here must be carried through to them.
    std::vector<Bytes> records;
    // Both copies of the 11 o'clock hour are built alike, so no test depends on which of the two a
    // repair keeps.
    const auto at = [](int hour, int minute) { return Record36(Stamp(2024, 3, 1, hour, minute), 1); };
    for (int minute = 0; minute < 60; minute += 5) records.push_back(at(11, minute));
    records.push_back(Record36(Stamp(2005, 2, 17), 2));
    for (int minute = 0; minute < 60; minute += 5) records.push_back(at(10, minute));
    for (int minute = 0; minute < 60; minute += 5) records.push_back(at(11, minute));
    WriteFile(source, File36(records));
  }

  // Puts the verb and a zero UTC offset before the words of the test, so that the times in
  // options, reports and JSON read the same as those given to Stamp, with no shift by a local
  // zone.
  CliRun Repair(std::vector<std::string> words) {
    std::vector<std::string> call = {"repair", "--utc-offset", "+00:00"};
    call.insert(call.end(), words.begin(), words.end());
    return RunCli(call);
  }

  // The folder must be declared before the two paths, which are initialised from it in this order.
  TempDir dir;
  std::string source = dir.Path("history.dat");
  std::string output = dir.Path("history-repaired.dat");
};

TEST_F(RepairCommand, DryRunAndRealRunPrintEveryKindOfChange) {
  WriteDamaged();
  const CliRun dry = Repair({"--dry-run", "--drop-before", "2020-01-01", "-o", output, source});
  ASSERT_EQ(dry.status, 0) << dry.err;
  // Only the source is there: the dry run has written neither the output nor a temporary file.
  EXPECT_EQ(dir.Entries().size(), 1u);
  const CliRun real = Repair({"--drop-before", "2020-01-01", "-o", output, source});
  ASSERT_EQ(real.status, 0) << real.err;
  // The counts follow from the order of the steps. The 2005 record goes first; were it still there
  // when order is judged, it and not 10:00 would be the first record out of order. The remaining
  // 36 form two ascending runs, 11:00 to 11:55 and 10:00 to 11:55, with one step back between
  // them. Dropping 12 doubles leaves 24 records, and 24 * 36 + 28 = 892 bytes. Fragments that end
  // in a comma or a space leave the rest of their line open.
  for (const char* expected :
       {"Read 37 records, kept 24", "Dropped, before 2020-01-01 00:00:00: 1 record (first: 2005-02-17 00:00:00)",
        "Out of order, put in order from 2 ascending runs: 1 record (first: 2024-03-01 10:00:00)",
        "Dropped, same minute as a record kept: 12 records (first: 2024-03-01 11:00:00, 2024-03-01 11:05:00,",
        "Trailer rebuilt: count ", "Output: 24 records, 892 bytes, 2024-03-01 10:00:00 to 2024-03-01 11:55:00"}) {
    EXPECT_NE(dry.out.find(expected), std::string::npos) << expected << "\n" << dry.out;
    EXPECT_NE(real.out.find(expected), std::string::npos) << expected << "\n" << real.out;
  }
  // The first line is left out of the comparison; from its line break on, both reports must agree
  // to the byte.
  EXPECT_EQ(dry.out.substr(dry.out.find('\n')), real.out.substr(real.out.find('\n')));
}

TEST_F(RepairCommand, ARepairedFileIsSoundAndASecondRepairChangesNothing) {
  WriteDamaged();
  ASSERT_EQ(Repair({"-q", "--drop-before", "2020-01-01", "-o", output, source}).status, 0);
  const CliRun info = RunCli({"info", output});
  EXPECT_EQ(info.status, 0) << info.out;
  // The second result needs a path of its own, since repair refuses to write over its source even
  // with -f.
  const std::string again = dir.Path("again.dat");
  // No --drop-before this time: the first repair has already removed the 2005 record, so nothing
  // is left to filter, sort or rebuild.
  const CliRun second = Repair({"--json", "-o", again, output});
  ASSERT_EQ(second.status, 0) << second.err;
  const nlohmann::json json = nlohmann::json::parse(second.out);
  EXPECT_EQ(json["schema"], 2);
  EXPECT_EQ(json["verb"], "repair");
  EXPECT_EQ(json["result"], "success");
  EXPECT_EQ(json["repair"]["changed"], false);
  EXPECT_EQ(json["repair"]["records_written"], 24);
  EXPECT_EQ(ReadFile(again), ReadFile(output));
}

// Both copies of the 11 o'clock hour lie in the span, hence 24 shifted records. They are listed by
// their times before the move. An end given to the minute takes in that whole minute, so 11:59 is
// reported as 11:59:59.
TEST_F(RepairCommand, ShiftMovesASpanBeforeSorting) {
  WriteDamaged();
  const CliRun run = Repair({"--dry-run", "--json", "--shift", "2024-03-01 11:00..2024-03-01 11:59=-60", "-o",
                             output, source});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["result"], "dry_run");
  EXPECT_EQ(json["repair"]["shifted"]["count"], 24);
  EXPECT_EQ(json["repair"]["shifted"]["first"][0], "2024-03-01T11:00:00Z");
  EXPECT_EQ(json["repair"]["shifted"]["spans"][0],
            nlohmann::json({{"from", "2024-03-01T11:00:00Z"}, {"to", "2024-03-01T11:59:59Z"}, {"minutes", -60}}));
  // 11:00 to 11:55 moved onto 10:00 to 10:55
  EXPECT_EQ(json["outputs"][0]["last"].get<std::string>().substr(0, 19), "2024-03-01T10:55:00");

  const CliRun text = Repair({"--dry-run", "--shift", "2024-03-01 11:00..2024-03-01 11:59=-60", "-o", output, source});
  EXPECT_NE(text.out.find("(2024-03-01 11:00:00 to 2024-03-01 11:59:59 by -60 min)"), std::string::npos) << text.out;
}

// --shift may be given more than once; a shift of no minutes changes nothing; a span kept that ends
// before it starts is refused, as export refuses one; a repair that keeps no record says its file
// cannot be read back.
TEST_F(RepairCommand, ShiftsAndSpansKeepTheirWord) {
  WriteDamaged();
  const CliRun two = Repair({"--dry-run", "--json", "--shift", "2024-03-01 11:00..2024-03-01 11:29=-60", "--shift",
                             "2024-03-01 11:30..2024-03-01 11:59=-30", "-o", output, source});
  ASSERT_EQ(two.status, 0) << two.err;
  EXPECT_EQ(nlohmann::json::parse(two.out)["repair"]["shifted"]["spans"].size(), 2u);

  // The span covers all the records of 2024, yet none counts as shifted, because a move by zero
  // minutes alters no time.
  const CliRun none = Repair({"--dry-run", "--json", "--shift", "2024-03-01..2024-03-02=+0", "-o", output, source});
  ASSERT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(nlohmann::json::parse(none.out)["repair"]["shifted"]["count"], 0);

  // A contradictory span is a usage error, status 2, unlike a refused output, which gives 1. The
  // check that no output exists works only here: the runs before it are dry, and those after it
  // write the file.
  const CliRun inverted = Repair({"--drop-before", "2012-01-01", "--drop-after", "2011-01-01", "-o", output, source});
  EXPECT_EQ(inverted.status, 2) << inverted.err;
  EXPECT_NE(inverted.err.find("ends before it starts"), std::string::npos) << inverted.err;
  EXPECT_FALSE(std::filesystem::exists(FsPath(output)));

  const std::string fiftySix = dir.Path("b56.dat");
  WriteFile(fiftySix, File56({Record56(45000.0), Record56(45001.0)}));  // 2023-03-15 and 16
  // The first call keeps no record, the second keeps one of the 56-byte kind, and both files are
  // too small to read back. The second call needs -f because the first has already written the
  // output.
  const std::vector<std::vector<std::string>> tooSmall = {{"--drop-before", "2030-01-01", "-f", "-o", output, source},
                                                          {"--drop-before", "2023-03-16", "-f", "-o", output, fiftySix}};
  for (const std::vector<std::string>& words : tooSmall) {
    const CliRun empty = Repair(words);
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_NE(empty.out.find("Note: the repaired file holds "), std::string::npos) << empty.out;
    EXPECT_NE(empty.out.find("bytes can be read back"), std::string::npos) << empty.out;
  }
  // Both copies of 11:55 pass the filter and one is dropped as a double. The single 36-byte record
  // left makes 36 + 28 = 64 bytes, which is enough, so the note must be absent.
  const CliRun one36 = Repair({"--drop-before", "2024-03-01 11:55", "-f", "-o", output, source});  // 64 bytes
  EXPECT_EQ(one36.out.find("Note: the repaired file"), std::string::npos) << one36.out;
}

// Four days of hourly readings with a sensor-less hour, and a phantom run of 2005 in the middle.
TEST_F(RepairCommand, DropStraysListsEachRunAndDropNoDataTheRecordsWithoutReadings) {
  // Four days of 24 hours and the three phantom records make 99. One record without readings and
  // three strays are dropped, which leaves 95.
  std::vector<Bytes> records;
  for (int day = 1; day <= 4; ++day) {
    for (int hour = 0; hour < 24; ++hour) {
      const Bytes record = Weather36(Stamp(2024, 3, day, hour));
      records.push_back(day == 2 && hour == 5 ? WithoutReadings(record) : record);
    }
    if (day == 2)
      for (int hour = 0; hour < 3; ++hour) records.push_back(Weather36(Stamp(2005, 2, 17, hour)));
  }
  WriteFile(source, File36(records));
  const CliRun dry = Repair({"--dry-run", "--drop-strays", "--drop-no-data", "-o", output, source});
  ASSERT_EQ(dry.status, 0) << dry.err;
  // The last fragment runs across a line break, so the line describing the stray run must follow
  // its count directly, indented by four spaces.
  for (const char* expected :
       {"Read 99 records, kept 95", "Dropped, every reading missing: 1 record (first: 2024-03-02 05:00:00)",
        "Dropped, far from the rest: 3 records (first: 2005-02-17 00:00:00, 2005-02-17 01:00:00, "
        "2005-02-17 02:00:00)\n    2005-02-17: 3 records, more than a year from the rest\n"})
    EXPECT_NE(dry.out.find(expected), std::string::npos) << expected << "\n" << dry.out;
  EXPECT_EQ(dir.Entries().size(), 1u);

  const CliRun real = Repair({"--json", "--drop-strays", "--drop-no-data", "-o", output, source});
  ASSERT_EQ(real.status, 0) << real.err;
  const nlohmann::json json = nlohmann::json::parse(real.out);
  // Comparing the whole array also proves that the three records were taken as one run and that no
  // part of the March data was called a stray.
  EXPECT_EQ(json["repair"]["strays"], nlohmann::json::parse(
                                R"([{"first": "2005-02-17", "last": "2005-02-17", "days_with_records": 1, "records": 3}])"));
  EXPECT_EQ(json["repair"]["filtered"][0]["reason"], "no_readings");
  EXPECT_EQ(json["repair"]["filtered"][1]["reason"], "stray");
  EXPECT_EQ(json["repair"]["filtered"][1]["text"], "far from the rest");
  EXPECT_EQ(json["repair"]["filtered"][1]["first"][0], "2005-02-17T00:00:00Z");
  EXPECT_EQ(json["repair"]["records_written"], 95);
  EXPECT_EQ(RunCli({"info", output}).status, 0);
  // The same filters find nothing more in their own result: the 95 records left have readings and
  // lie close together. As a dry run, it leaves the second path unwritten.
  const CliRun second = Repair({"--json", "--drop-strays", "--drop-no-data", "--dry-run", "-o", output + "2", output});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(nlohmann::json::parse(second.out)["repair"]["changed"], false);
}

TEST_F(RepairCommand, HelpNamesTheVerbAloneAndFitsATerminal) {
  const CliRun run = RunCli({"repair", "--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("orvandel-cli repair ["), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("orvandel-cli concat"), std::string::npos) << run.out;
  // The length excludes the line break; 79 keeps a line from wrapping in a terminal of 80 columns.
  for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79u) << run.out.substr(start, end - start);
}

TEST_F(RepairCommand, RefusesItsSourceAsOutputAndMalformedTimes) {
  WriteDamaged();
  // Even -f does not allow this, and the status is 1, as for other refused outputs, not the 2 of a
  // malformed call.
  const CliRun over = Repair({"-f", "-o", source, source});
  EXPECT_EQ(over.status, 1);
  EXPECT_NE(over.err.find("The output is the source file"), std::string::npos) << over.err;
  // In order: a shift without minutes, a span that ends before it starts, minutes without a sign
  // (a zero needs one too, as in =+0), a day February does not have, a word for a date, and a call
  // that names no output.
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"--shift", "2024-03-01..2024-03-02", "-o", output, source},
           {"--shift", "2024-03-02..2024-03-01=+5", "-o", output, source},
           {"--shift", "2024-03-01..2024-03-02=5", "-o", output, source},
           {"--drop-before", "2024-02-30", "-o", output, source},
           {"--drop-after", "yesterday", "-o", output, source},
           {source}}) {
    const CliRun run = Repair(words);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(words) << run.err;
  }
}

}  // namespace
}  // namespace orvandel
