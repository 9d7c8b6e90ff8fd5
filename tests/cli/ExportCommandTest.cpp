// orvandel-cli export as a script uses it: to standard output or a file, refusals like every
// writing verb's, spans, the weewx configuration, notes on stderr; and info's readings.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CliRun.h"
#include "support/WeatherRecords.h"

namespace orvandel {
namespace {

using namespace testing;

// The length is passed explicitly, so a zero byte inside the file does not cut the text short, and
// the result is a copy that outlives the byte buffer.
std::string Text(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Counts newline characters, so a CRLF ending counts once and a last line without its newline is
// not counted. A header and three complete rows give 4, empty text gives 0.
std::size_t LineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

class CliExport : public ::testing::Test {
 protected:
  // Must stay declared before the two paths: members are initialised in declaration order, and
  // both paths are built from it. GoogleTest makes a new fixture object for each test, so no file
  // written by one test is met by the next.
  TempDir dir;
  std::string source = dir.Path("history.dat");
  std::string output = dir.Path("out.csv");

  // Three records in 2023, 2024 and 2025 (UTC noon, so that CET and UTC agree on the year).
  void WriteThreeYears() {
    WriteFile(source, File36({Weather36(Stamp(2023, 6, 1, 12)), Weather36(Stamp(2024, 6, 1, 12)),
                              Weather36(Stamp(2025, 6, 1, 12))}));
  }
};

TEST_F(CliExport, HelpFitsAnEightyColumnTerminal) {
  const CliRun run = RunCli({"export", "--help"});
  EXPECT_EQ(run.status, 0);
  std::istringstream lines(run.out);
  // The limit is 79, not 80, which leaves the last column free. The size is in bytes, so a
  // character outside ASCII would count more than once. A line that is too long is printed with
  // the failure.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

TEST_F(CliExport, ToStandardOutputTheRowsAreAllThereIs) {
  WriteThreeYears();
  const CliRun run = RunCli({"export", "-o", "-", source});
  EXPECT_EQ(run.status, 0) << run.err;
  // The span written goes to stderr, beside the rows.
  EXPECT_NE(run.err.find("Span          record 1 at 2023-06-01 13:00 (epoch 1685620800) to record 3 at "),
            std::string::npos)
      << run.err;
  // Exactly one line on stderr: a plain export adds no other note or warning to the span.
  EXPECT_EQ(LineCount(run.err), 1u);
  EXPECT_TRUE(run.out.starts_with("time_utc,time_local,epoch,pressure_abs_hpa,")) << run.out;
  EXPECT_EQ(LineCount(run.out), 4u);
  // The search text starts with the header's CRLF, which ties the row to the start of a line and
  // checks the line ending too. Epoch 1685620800 is 12:00 UTC and the local column reads 13:00, so
  // local time is one hour ahead, in June as well.
  EXPECT_NE(run.out.find("\r\n2023-06-01T12:00:00Z,2023-06-01 13:00:00,1685620800,1001.2,4.1,90,E,10.5,21,12.3,40,80,"),
            std::string::npos)
      << run.out;
  EXPECT_FALSE(std::filesystem::exists(FsPath(dir.Path("-"))));
}

TEST_F(CliExport, JsonLinesAreOneObjectALine) {
  WriteThreeYears();
  const CliRun run = RunCli({"export", "--format", "jsonl", "--units", "us", "-o", "-", source});
  // ASSERT rather than EXPECT: after a failed run there are no rows worth parsing, and the message
  // from stderr says more than a parse error would.
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // Each line is parsed by itself, so an enclosing array or an object spread over several lines
    // would throw here and fail the test.
    const nlohmann::json row = nlohmann::json::parse(line);
    // The 21 °C seen in the CSV row becomes 21 * 9 / 5 + 32 = 69.8. The comparison is exact, so
    // the number has to be written as 69.8 without a tail of float digits.
    EXPECT_EQ(row["temp_in_f"], 69.8);
    EXPECT_EQ(row["wind_dir"], "E");
    EXPECT_TRUE(row.contains("dewpoint_f"));
  }
  // Without this count an empty output would pass, since the loop body would never run.
  EXPECT_EQ(count, 3);
}

TEST_F(CliExport, AFileIsWrittenLikeEveryOutputAndNeverOverItsSource) {
  WriteThreeYears();
  const Bytes original = ReadFile(source);
  CliRun run = RunCli({"export", "-o", output, source});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("SUCCESS: "), std::string::npos);
  EXPECT_NE(run.out.find("Rows          3 of 3 records"), std::string::npos) << run.out;
  const std::string first = Text(ReadFile(output));

  // The second export asks for 2024 only, so its content would differ from the first: two lines
  // instead of four. An overwrite despite the refusal would therefore show in the comparison with
  // the first text.
  run = RunCli({"export", "-y", "2024", "-o", output, source});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("File exists"), std::string::npos) << run.err;
  EXPECT_EQ(Text(ReadFile(output)), first);

  run = RunCli({"export", "-f", "-y", "2024", "-o", output, source});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(LineCount(Text(ReadFile(output))), 2u);

  // Even with -f the source may not be the target. The link has another name but leads to the same
  // file, so comparing path strings would not be enough. The source bytes are compared after each
  // attempt, because a refusal that came after the file was opened for writing would already have
  // emptied it.
  std::vector<std::string> targets = {source};
  if (MadeSymlink(source, dir.Path("link.dat"))) targets.push_back(dir.Path("link.dat"));  // not on every Windows
  for (const std::string& target : targets) {
    run = RunCli({"export", "-f", "-o", target, source});
    EXPECT_EQ(run.status, 1) << target;
    EXPECT_NE(run.err.find("the same file as the source"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(source), original);
  }
}

TEST_F(CliExport, SpansTakeDatesTimesAndYears) {
  WriteThreeYears();
  struct Case {
    std::vector<std::string> span;
    // Data rows expected, without the header line; the check below adds one for it.
    std::size_t rows;
  };
  // The records lie at 13:00 local time on 1 June of each year. An end of 13:00 therefore still
  // takes the 2024 record and gives 2 rows, while 12:59:59 leaves only 2023. With the offset
  // -12:00, noon UTC becomes 00:00 on the same day, so the year 2024 still holds its one record.
  const Case cases[] = {
      {{"-y", "2024"}, 1},
      {{"--from", "2024-01-01"}, 2},
      {{"--to", "2024-06-01"}, 2},                       // a date stands for its whole day
      {{"--to", "2024-06-01 13:00"}, 2},                 // a minute is included
      {{"--to", "2024-06-01T12:59:59"}, 1},              // local time: 13:00 CET is 12:00 UTC
      {{"--from", "2023-06-02", "--to", "2025-05-31"}, 1},
      {{"--utc-offset", "-12:00", "-y", "2024"}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"export", "-o", "-"};
    words.insert(words.end(), c.span.begin(), c.span.end());
    words.push_back(source);
    const CliRun run = RunCli(words);
    EXPECT_EQ(run.status, 0) << ::testing::PrintToString(c.span) << run.err;
    EXPECT_EQ(LineCount(run.out), c.rows + 1) << ::testing::PrintToString(c.span) << run.out;
  }
}

TEST_F(CliExport, UsageErrorsExitWithTwo) {
  WriteThreeYears();
  // Each call has one thing wrong: a date that does not exist, a word for a date, a span that ends
  // before it starts, a year together with a start, an unknown format or unit, a weewx
  // configuration without a CSV file to name, or a pressure offset that is not finite or too
  // large.
  const std::vector<std::vector<std::string>> calls = {
      {"export", "-o", "-", "--from", "2024-13-01", source},
      {"export", "-o", "-", "--from", "2024-02-30", source},
      {"export", "-o", "-", "--to", "yesterday", source},
      {"export", "-o", "-", "--from", "2024-06-01", "--to", "2024-05-01", source},
      {"export", "-o", "-", "-y", "2024", "--from", "2024-01-01", source},
      {"export", "-o", "-", "--format", "xml", source},
      {"export", "-o", "-", "--units", "imperial", source},
      {"export", "-o", "-", "--weewx-config", dir.Path("import.conf"), source},
      {"export", "-o", output, "--format", "jsonl", "--weewx-config", dir.Path("import.conf"), source},
      {"export", "-o", "-", "--pressure-offset", "inf", source},
      {"export", "-o", "-", "--pressure-offset", "1e9", source},
      {"export", "-o", "-", "--pressure-offset", "nan", source},
      {"export", "-o", "-", "--pressure-offset", "-101", source},
  };
  for (const auto& call : calls) {
    const CliRun run = RunCli(call);
    // Status 2 is for a command line that cannot be carried out as given; a refusal to overwrite a
    // file, in the tests around this one, gives 1. Scripts can tell the two apart.
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(call) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // One of the calls names this file as its target, so a usage error must be found before the
  // output is created.
  EXPECT_FALSE(std::filesystem::exists(FsPath(output)));
}

TEST_F(CliExport, TheWeewxConfigurationNamesTheCsvByItsAbsolutePath) {
  WriteThreeYears();
  const std::string config = dir.Path("import.conf");
  CliRun run = RunCli({"export", "--pressure-offset", "11.8", "--weewx-config", config, "-o", output, source});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = Text(ReadFile(config));
  EXPECT_NE(text.find("    file = " + output + "\n"), std::string::npos) << text;
  // This run gives a pressure offset, and the barometer is then taken from the relative pressure
  // column.
  EXPECT_NE(text.find("[[[barometer]]]\n            source_field = pressure_rel_hpa\n"), std::string::npos);
  EXPECT_NE(text.find("    interval = derive\n"), std::string::npos);  // a year apart: no usual step

  run = RunCli({"export", "-f", "--weewx-config", config, "-o", dir.Path("again.csv"), source});
  EXPECT_EQ(run.status, 0) << run.err;
  // The CSV path is new and only the configuration exists already. The refusal must cover both
  // outputs together: no third.csv may be left behind without a configuration that belongs to it.
  run = RunCli({"export", "--weewx-config", config, "-o", dir.Path("third.csv"), source});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("File exists"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(FsPath(dir.Path("third.csv"))));
  // The configuration is an output too, so the rule that the source is never overwritten holds for
  // it, with -f as well.
  run = RunCli({"export", "-f", "--weewx-config", source, "-o", dir.Path("fourth.csv"), source});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the same file as the source"), std::string::npos) << run.err;
}

// A 56-byte file holds its own relative pressure: the offset is said to be unused.
TEST_F(CliExport, APressureOffsetA56ByteFileIgnoresIsTold) {
  WriteFile(source, File56({Record56(45000.0), Record56(45000.5)}));
  const CliRun run = RunCli({"export", "--pressure-offset", "11.8", "-o", "-", source});
  EXPECT_EQ(run.status, 0) << run.err;
  // An unused offset is a note, not an error: the status stays 0, and the text goes to stderr
  // because the rows occupy standard output.
  EXPECT_NE(run.err.find("the pressure offset is not used"), std::string::npos) << run.err;
}

TEST_F(CliExport, OddFlagsAndRainFaultsAreToldOnStderrOnce) {
  // The first record carries rain 20.0 and the flag 2, the second rain 0.3. A rain counter that
  // falls is reported as a reset, placed at the later record, here record 2 at 00:05.
  WriteFile(source, File36({Weather36(Stamp(2024, 1, 1), 20.0f, 5.0f, 2), Weather36(Stamp(2024, 1, 1, 0, 5), 0.3f)}));
  const CliRun run = RunCli({"export", "--utc-offset", "+00:00", "-o", dir.Path("out.csv"), source}, "UTC0");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("Record 1 has the flag 2"), std::string::npos) << run.err;
  const std::string reset = "Readings: rain counter reset from 20.0 mm to 0.3 mm at 2024-01-01 00:05 (record 2)";
  EXPECT_NE(run.err.find(reset), std::string::npos) << run.err;
  // The first and the last match are at the same place, so the note appears once. This relies on
  // the check before it: with no match at all both searches return npos and would also be equal.
  EXPECT_EQ(run.err.find(reset), run.err.rfind(reset));
  EXPECT_EQ(run.out.find("Readings:"), std::string::npos) << run.out;
}

// The span written, and with a weewx configuration how to take it out of weewx again.
TEST_F(CliExport, TheSummaryTellsTheSpanAndHowToUndoItInWeewx) {
  WriteFile(source, File36(RainStory36()));
  const CliRun run = RunCli(
      {"export", "--utc-offset", "+00:00", "--weewx-config", dir.Path("import.conf"), "-o", dir.Path("out.csv"), source},
      "UTC0");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  Span          record 1 at 2024-03-01 00:00 (epoch 1709251200) to record 12 at "
                         "2024-03-01 03:40 (epoch 1709264400)\n"),
            std::string::npos)
      << run.out;
  // BETWEEN includes both ends, so the two epochs of the span line, records 1 and 12, are
  // themselves deleted. 1709264400 - 1709251200 = 13200 seconds, which is the 3 h 40 min from
  // 00:00 to 03:40.
  EXPECT_NE(run.out.find("DELETE FROM archive WHERE dateTime BETWEEN 1709251200 AND 1709264400"), std::string::npos);
  // The daily summaries are rebuilt by whole days, so a span inside one day gives the same date
  // twice.
  EXPECT_NE(run.out.find("weectl database rebuild-daily --from=2024-03-01 --to=2024-03-01\n"), std::string::npos);
  EXPECT_NE(run.err.find("Readings: rain counter jump of 108.8 mm at 2024-03-01 03:25 (record 9): not rain"),
            std::string::npos)
      << run.err;
}

TEST_F(CliExport, InfoTellsTheReadingsInTheTableAndInJson) {
  // Three cases in three records: -71.5 is kept as the lowest reading but counted as implausible,
  // 81.1 counts as missing, so the highest is 30.0 from record 3, and the rain total falls from
  // 5.0 to 4.0, which is a reset at record 2.
  WriteFile(source, File36({Weather36(Stamp(2024, 1, 1), 5.0f, -71.5f), Weather36(Stamp(2024, 1, 1, 0, 1), 4.0f, 81.1f),
                            Weather36(Stamp(2024, 1, 1, 0, 2), 4.0f, 30.0f)}));
  CliRun run = RunCli({"info", "--utc-offset", "+00:00", source}, "UTC0");
  EXPECT_NE(run.out.find("Outdoor temp. -71.5 °C (2024-01-01 00:00:00, record 1) to 30.0 °C (2024-01-01 00:02:00, "
                         "record 3), 1 missing"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Implausible   temperature outside -60..70 °C: 1 record, the first -71.5 at"),
            std::string::npos)
      << run.out;
  run = RunCli({"info", "--json", "--utc-offset", "+00:00", source}, "UTC0");
  // Held by value: the parsed document is a temporary that ends with this statement, and a
  // reference into it would dangle.
  const nlohmann::json file = nlohmann::json::parse(run.out)["files"][0];
  EXPECT_EQ(file["readings"]["temp_out_c"]["lowest"]["value"], -71.5);
  // The shortest text that reads back as the stored float: 1001.2, not 1001.2000122070312.
  EXPECT_NE(run.out.find("\"value\": 1001.2,"), std::string::npos) << run.out;
  EXPECT_EQ(file["readings"]["temp_out_c"]["highest"]["record"], 3);
  EXPECT_EQ(file["readings"]["temp_out_c"]["missing"], 1);
  EXPECT_EQ(file["readings"]["rain_total_mm"]["highest"]["utc"], "2024-01-01T00:00:00Z");
  EXPECT_FALSE(file["readings"].contains("wind_gust_ms"));
  EXPECT_EQ(file["implausible"]["temperature_out_of_range"]["count"], 1);
  EXPECT_FALSE(file["implausible"].contains("rain_total_falling"));  // the rain ledger's now
  EXPECT_EQ(file["rain_faults"]["resets"], 1);
  EXPECT_EQ(file["rain_faults"]["list"][0]["kind"], "reset");
  EXPECT_EQ(file["rain_faults"]["list"][0]["record"], 2);
  EXPECT_EQ(file["rain_faults"]["list"][0]["local"], "2024-01-01T00:01:00Z");
  // After a reset the new counter reading itself is booked as rain, 4.0 mm here, and not the
  // difference of -1.0.
  EXPECT_EQ(file["rain_faults"]["list"][0]["booked_mm"], 4.0);
}

// --format cumulus writes a folder and says what it wrote: each file, its month and its records.
TEST_F(CliExport, CumulusTellsTheFilesTheirMonthsAndRecords) {
  // The records lie on both sides of a month's end, five minutes apart. With the offset at zero,
  // local time and UTC agree on the month, so one record belongs to March and two to April.
  WriteFile(source, File36({Weather36(Stamp(2024, 3, 31, 23, 55)), Weather36(Stamp(2024, 4, 1, 0, 0)),
                            Weather36(Stamp(2024, 4, 1, 0, 5))}));
  const std::string folder = dir.Path("cumulus");
  std::filesystem::create_directory(folder);
  CliRun run = RunCli({"export", "--utc-offset", "+00:00", "--format", "cumulus", "-o", folder, source}, "UTC0");
  EXPECT_EQ(run.status, 0) << run.err;
  // Builds the path through std::filesystem so that it has the platform's separator before the
  // name, as the program prints it; a fixed slash would not match on Windows.
  const auto inFolder = [&](const char* name) { return Utf8(FsPath(folder) / name); };
  EXPECT_NE(run.out.find(inFolder("Mar24log.txt") + "  March 2024  1 record\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(inFolder("Apr24log.txt") + "  April 2024  2 records\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("2 month files written, 3 records, in " + folder), std::string::npos) << run.out;
  // The file starts directly with a data row, without a header, and its first row is the record of
  // midnight, day before month.
  EXPECT_TRUE(Text(ReadFile(folder + "/Apr24log.txt")).starts_with("01/04/24,00:00,12.3,80,"));
  // Again: the files are there, and stay as they are without --force.
  run = RunCli({"export", "--utc-offset", "+00:00", "--format", "cumulus", "-o", folder, source}, "UTC0");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Mar24log.txt (use --force to overwrite it)"), std::string::npos) << run.err;
  // Several month files cannot share one stream, so standard output is a usage error for this
  // format, with status 2 where the existing files above gave 1.
  run = RunCli({"export", "--format", "cumulus", "-o", "-", source}, "UTC0");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("-o takes a folder"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace orvandel
