// The verbs added to the command line: info, split, dry runs and counts, several sources, the
// time basis, per-verb help and the second line of a refusal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "core/format/ByteOrder.h"
#include "core/operations/Messages.h"
#include "TextOutput.h"
#include "TimeBasis.h"
#include "core/format/Trailer.h"

namespace orvandel {
namespace {

using namespace testing;

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

using CliVerbs = CliFolder;

// Each verb's help gives its own usage line and no other verb's, and every help fits an
// 80-column terminal.
TEST_F(CliVerbs, EveryVerbHasItsOwnHelp) {
  const std::vector<std::string> verbs = {"info", "extract", "split", "concat"};
  for (const std::string& verb : verbs) {
    const CliRun run = RunCli({verb, "--help"});
    EXPECT_EQ(run.status, 0) << verb;
    // The bracket after the verb pins the match to the usage line, where the options follow
    // directly, and not to some mention of the verb in the text.
    EXPECT_NE(run.out.find("orvandel-cli " + verb + " ["), std::string::npos) << run.out;
    for (const std::string& other : verbs) {
      if (other != verb) {
        EXPECT_EQ(run.out.find("orvandel-cli " + other), std::string::npos) << run.out;
      }
    }
    EXPECT_EQ(run.err, "");
  }
  // The general help is measured together with the help of the verbs.
  for (const std::vector<std::string>& call : std::vector<std::vector<std::string>>{{"--help"},
                                                                                    {"info", "--help"},
                                                                                    {"extract", "--help"},
                                                                                    {"split", "--help"},
                                                                                    {"concat", "--help"}}) {
    // The limit is 79, one less than the 80 columns, so that the last column stays free. size()
    // counts bytes, so a character outside ASCII would count as more than one.
    for (const std::string& line : Lines(RunCli(call).out))
      EXPECT_LE(line.size(), 79u) << ::testing::PrintToString(call) << ": " << line;
  }
  EXPECT_NE(RunCli({"split", "--help"}).out.find("standard time"), std::string::npos);
  EXPECT_NE(RunCli({"info", "--help"}).out.find("--json"), std::string::npos);
}

TEST_F(CliVerbs, UsageErrorsOfTheNewVerbsExitWithTwo) {
  // The source exists here, so a status of 2 can come only from the arguments and not from a file
  // that cannot be opened.
  WriteThreeYears();
  // The offsets fail in three ways: +25:00 has the right form but is beyond the range, while 1 and
  // CET do not have the form of an offset at all.
  const std::vector<std::vector<std::string>> calls = {
      {"info"},
      {"split"},
      {"split", source, source},
      {"info", "--utc-offset", "+25:00", source},
      {"info", "--utc-offset=1", source},
      {"extract", "--utc-offset", "CET", "-y", "2024", "-o", output, source},
      {"concat", "-o", output, source},
      {"concat", "--dry-run=yes", "-o", output, source, source},
      {"split", "-x", source},
  };
  for (const auto& call : calls) {
    const CliRun run = RunCli(call);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(call) << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
  }
}

TEST_F(CliVerbs, ShortFlagsBundle) {
  WriteThreeYears();
  // An existing output makes the bundle prove its f: without it the run would be refused.
  WriteFile(output, Bytes(3));
  // Of the bundled letters only the last, y, takes a value, and it takes it from the next
  // argument.
  const CliRun run = RunCli({"extract", "-fqy", "2024", "-o", output, source});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, messages::SuccessText(output) + "\n");  // quiet: the success line alone
}

TEST_F(CliVerbs, RunsPrintTheirCountsAfterTheSuccessLineAndDryRunsWriteNothing) {
  // Times differ by whole minutes because concat treats records of the same minute as duplicates.
  // The tag tells the sources apart: single digits for the first, 11 and 12 for the second, 21 and
  // 22 for the third.
  const auto at = [](int minute, std::uint8_t tag) { return Record56(Date(2024, 3, 1, 0, minute), tag); };
  WriteFile(source, File56({at(1, 1), at(2, 2), at(3, 3)}));
  WriteFile(dir.Path("b.dat"), File56({at(3, 11), at(4, 12)}));
  WriteFile(dir.Path("c.dat"), File56({at(0, 21), at(4, 22)}));
  const std::vector<std::string> sources = {source, dir.Path("b.dat"), dir.Path("c.dat")};
  std::vector<std::string> call = {"concat", "--dry-run", "-o", output};
  call.insert(call.end(), sources.begin(), sources.end());
  const CliRun dry = RunCli(call);
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_FALSE(std::filesystem::exists(output));
  // Only the three sources are left, so the dry run made neither an output nor a temporary file.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"b.dat", "c.dat", "history.dat"}));
  // Minute 3 of b.dat is already held by the first source and minute 4 of c.dat by b.dat, so each
  // loses one record. That leaves 3 + 1 + 1 = 5 records of 56 bytes, 280 in all, and the span
  // begins with minute 0 from the last source.
  const std::vector<std::string> expected = {
      "  " + source + ": 3 records read, 3 kept",
      "  " + dir.Path("b.dat") + ": 2 records read, 1 kept, 1 same-minute dropped",
      "  " + dir.Path("c.dat") + ": 2 records read, 1 kept, 1 same-minute dropped",
      "  Output: 5 records, 280 bytes, 2024-03-01 00:00:00 to 2024-03-01 00:04:00 (first and last record, "
      "local "
      "standard time)",
  };
  const auto dryLines = Lines(dry.out);
  ASSERT_EQ(dryLines.size(), 5u) << dry.out;
  // The first line is left out because it is worded for a dry run; the counts below it must match
  // those of the real run exactly.
  EXPECT_EQ(std::vector<std::string>(dryLines.begin() + 1, dryLines.end()), expected);

  // Takes out --dry-run, the word after the verb, so both runs share every other argument.
  call.erase(call.begin() + 1);
  const CliRun real = RunCli(call);
  ASSERT_EQ(real.status, 0) << real.err;
  const auto realLines = Lines(real.out);
  ASSERT_EQ(realLines.size(), 5u);
  EXPECT_EQ(realLines[0], messages::SuccessText(output));
  EXPECT_EQ(std::vector<std::string>(realLines.begin() + 1, realLines.end()), expected);
  // Sorted by time whatever the order of the sources: tag 21 from c.dat comes first, and minute 4
  // keeps tag 12 because b.dat was named before c.dat.
  EXPECT_EQ(ReadFile(output), File56({at(0, 21), at(1, 1), at(2, 2), at(3, 3), at(4, 12)}));

  const CliRun dryExtract = RunCli({"extract", "--dry-run", "-f", "-y", "2024", "-o", output, source});
  EXPECT_EQ(dryExtract.status, 0);
  // A first line, the counts of the one source and the output line.
  EXPECT_EQ(Lines(dryExtract.out).size(), 3u) << dryExtract.out;
  // Extracting would have left three records, 168 bytes; the size is still that of the five merged
  // ones, even though -f would have allowed the replacement.
  EXPECT_EQ(ReadFile(output).size(), 5u * 56);  // left as it was
}

// A year without records is written as asked, but the counts say "no records" rather than a span
// without times, and stderr warns that such a file cannot be read back: even with --quiet, also
// on a dry run, and only when the output is empty.
TEST_F(CliVerbs, AnEmptyExtractionSucceedsButSaysItsOutputHoldsNoRecords) {
  WriteThreeYears();
  struct Case {
    std::vector<std::string> flags;
    std::string countsLine;  // empty: no counts printed
    std::string note;        // empty: no note
  };
  const std::string note = "Note: " + source + " holds no record of 2022, so " + output +
                           " holds no records; no history file smaller than 64 bytes can be read back\n";
  // 28 bytes is the trailer alone, and 64 is one 36-byte record with its trailer, which is why the
  // empty result cannot be read back. The year 2024 holds two records, 2 * 36 + 28 = 100 bytes,
  // and must give no note.
  const std::vector<Case> cases = {
      {{"-y", "2022"}, "  Output: no records, 28 bytes", note},
      {{"-q", "-y", "2022"}, "", note},
      {{"--dry-run", "-y", "2022"},
       "  Output: no records, 28 bytes",
       "Note: " + source + " holds no record of 2022, so " + output +
           " would hold no records; no history file smaller than 64 bytes can be read back\n"},
      {{"-y", "2024"},
       "  Output: 2 records, 100 bytes, 2024-01-01 00:30:00 to 2024-06-01 01:00:00 (first and last record, "
       "local standard time)",
       ""},
  };
  for (const Case& c : cases) {
    // No case passes --force, so an output left by the case before would turn this run into a
    // refusal. Removing a file that is not there is no error.
    std::filesystem::remove(output);
    std::vector<std::string> call = {"extract"};
    call.insert(call.end(), c.flags.begin(), c.flags.end());
    call.insert(call.end(), {"-o", output, source});
    const CliRun run = RunCli(call);
    const std::string shown = ::testing::PrintToString(c.flags);
    EXPECT_EQ(run.status, 0) << shown << run.err;
    EXPECT_EQ(run.err, c.note.empty() ? "" : "orvandel-cli: " + c.note) << shown;
    const auto lines = Lines(run.out);
    if (c.countsLine.empty()) {
      // With -q the success line is all that stdout holds, while the note is still expected on
      // stderr above.
      EXPECT_EQ(lines.size(), 1u) << shown << run.out;
    } else {
      // back() on an empty vector is undefined, so the test has to stop here if the run printed
      // nothing.
      ASSERT_FALSE(lines.empty()) << shown;
      EXPECT_EQ(lines.back(), c.countsLine) << shown;
    }
  }
}

TEST_F(CliVerbs, SplitWritesWhatExtractGivesForEveryYear) {
  WriteThreeYears();
  const std::string years = dir.Path("years");
  // A folder of its own keeps the year files away from the source and from the output that extract
  // writes for comparison.
  std::filesystem::create_directory(years);
  const CliRun run = RunCli({"split", "-o", years, source}, "CET-1");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const int year : {2023, 2024, 2025}) {
    // Each file is named after the source with the year put before the extension, history2023.dat
    // for example.
    const std::string path = Utf8(FsPath(years) / ("history" + std::to_string(year) + ".dat"));
    EXPECT_NE(run.out.find(messages::SuccessText(path)), std::string::npos) << run.out;
    // Both verbs run under the same TZ, since the zone decides which year a record near New Year
    // falls in. -f is needed from the second year on.
    ASSERT_EQ(RunCli({"extract", "-f", "-y", std::to_string(year), "-o", output, source}, "CET-1").status, 0);
    EXPECT_EQ(ReadFile(path), ReadFile(output)) << year;
  }
  // The 23:30 UTC record is 2024 in Central Europe: 2023 holds one record.
  EXPECT_EQ(ReadFile(Utf8(FsPath(years) / "history2023.dat")).size(), 36u + 28);

  // Again: every year file exists, so the run is refused as a whole.
  const CliRun again = RunCli({"split", "-o", years, source}, "CET-1");
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("--force"), std::string::npos);
  // The same split goes through with -f over the files that had just caused the refusal.
  EXPECT_EQ(RunCli({"split", "-f", "-q", "-o", years, source}, "CET-1").status, 0);
}

TEST_F(CliVerbs, UtcOffsetCutsTheYearsOnAnotherCalendar) {
  WriteThreeYears();
  // The deciding record is at 23:30 UTC on 31 December 2023. At +00:29 it reads 23:59 and stays in
  // 2023; at +00:30 it reads 00:00 and belongs to 2024, which leaves one record in 2023. The
  // offsets east and west of that edge show the sign is applied the right way round.
  const struct {
    const char* offset;
    std::size_t recordsIn2023;
  } cases[] = {{"+00:00", 2}, {"+01:00", 1}, {"-05:00", 2}, {"+00:29", 2}, {"+00:30", 1}};
  for (const auto& c : cases) {
    const CliRun run =
        RunCli({"extract", "-f", "-q", "--utc-offset", c.offset, "-y", "2023", "-o", output, source}, "UTC0");
    ASSERT_EQ(run.status, 0) << c.offset << run.err;
    // With two records the file has 100 bytes, with one 64.
    EXPECT_EQ(ReadFile(output).size(), 36 * c.recordsIn2023 + 28) << c.offset;
  }
}

TEST_F(CliVerbs, InfoExitStatusTellsSoundFromProblemsFromUnreadable) {
  const auto minute = [](int m) { return Record36(Stamp(2024, 1, 1, 0, m)); };
  StampRange range;
  // Folds in the same three stamps as the records below, so that the trailer's range agrees with
  // the file's content.
  for (const int m : {0, 1, 2}) range.Fold(Stamp(2024, 1, 1, 0, m));
  // info checks the trailer against the records, so a sound file needs one built from the true
  // count and range.
  const auto trailer = MakeTrailer(Trailer(), 3, range);
  WriteFile(dir.Path("sound.dat"),
            File36({minute(0), minute(1), minute(2)}, Bytes(trailer.begin(), trailer.end())));
  // Minute 0 occurs twice, which is a problem info reports but no obstacle to reading the file.
  WriteFile(dir.Path("doubled.dat"), File36({minute(0), minute(0), minute(1)}));
  WriteFile(dir.Path("small.dat"), Bytes(40));
  // The status is that of the worst file, not of the first or the last: a sound file beside one
  // with problems gives 1, and one unreadable file gives 3 even with others on both sides.
  const struct {
    std::vector<std::string> files;
    int status;
  } cases[] = {
      {{"sound.dat"}, 0},
      {{"doubled.dat"}, 1},
      {{"sound.dat", "doubled.dat"}, 1},
      {{"small.dat"}, 3},
      {{"doubled.dat", "none.dat", "sound.dat"}, 3},
  };
  for (const auto& c : cases) {
    std::vector<std::string> call = {"info"};
    for (const std::string& file : c.files) call.push_back(dir.Path(file));
    const CliRun run = RunCli(call);
    EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.files) << run.out << run.err;
  }
  // One run over a sound and an unreadable file: the checks below expect a report on both, so a
  // file that cannot be read must not end the listing.
  const CliRun table = RunCli({"info", dir.Path("sound.dat"), dir.Path("small.dat")});
#ifdef _WIN32
  EXPECT_NE(table.out.find("UTC+01:00, the winter time of "), std::string::npos) << table.out;
  EXPECT_NE(table.out.find(", the computer's zone)"), std::string::npos) << table.out;
#else
  EXPECT_NE(table.out.find("UTC+01:00, the winter time of CET-1 (CET, from TZ)"), std::string::npos) << table.out;
#endif
  EXPECT_NE(table.out.find("Records36"), std::string::npos);
  EXPECT_NE(table.out.find("40 bytes, fewer than the 64"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("read, sound"), std::string::npos);
}

TEST_F(CliVerbs, InfoJsonCarriesTheReportForScripts) {
  // Each record has its part: two in order ten minutes apart, one whose time is not a number, one
  // that goes back to the year before, and one far in the future.
  WriteFile(source, File56({Record56(Date(2024, 1, 1)), Record56(Date(2024, 1, 1, 0, 10)),
                            Record56(std::numeric_limits<double>::quiet_NaN()),
                            Record56(Date(2023, 12, 31, 23, 0)), Record56(Date(2099, 1, 1))}));
  const CliRun run = RunCli({"info", "--json", "--utc-offset=-03:30", source, dir.Path("none.dat")});
  // The missing second file sets the status to 3, above the 1 that the problems of the first would
  // give.
  EXPECT_EQ(run.status, 3);
  const auto document = nlohmann::json::parse(run.out);
  EXPECT_EQ(document["time_basis"]["utc_offset"], "-03:30");
  // The sign covers hours and minutes alike: -(3 * 60 + 30) = -210.
  EXPECT_EQ(document["time_basis"]["minutes_east"], -210);
  EXPECT_EQ(document["time_basis"]["source"], "given with --utc-offset");
  const auto& file = document["files"][0];
  EXPECT_EQ(file["path"], source);
  EXPECT_EQ(file["kind"], "records_56");
  EXPECT_EQ(file["records"], 5);
  // A 56-byte record holds local time, so the offset does not move the date; UTC is derived from
  // it, 00:00 plus 3:30 being 03:30. The stamps of 36-byte records are in UTC and go the other
  // way.
  EXPECT_EQ(file["first"]["local"], "2024-01-01T00:00:00-03:30");
  EXPECT_EQ(file["first"]["utc"], "2024-01-01T03:30:00Z");
  EXPECT_EQ(file["records_per_year"]["2023"], 1);
  // The NaN record belongs to no year, so the first two records alone count for 2024.
  EXPECT_EQ(file["records_per_year"]["2024"], 2);
  EXPECT_EQ(file["out_of_order"]["count"], 1);
  // The fourth record is found out of order although the one just before it has no usable time, so
  // the comparison reaches back to the last valid one. Numbers start at 1.
  EXPECT_EQ(file["out_of_order"]["first"]["record"], 4);
  EXPECT_EQ(file["out_of_order"]["first"]["local"], "2023-12-31T23:00:00-03:30");
  // 23:00 plus 3:30 runs past midnight, so the UTC form falls on the next day and in the next
  // year.
  EXPECT_EQ(file["out_of_order"]["first"]["utc"], "2024-01-01T02:30:00Z");
  EXPECT_EQ(file["not_a_date"]["count"], 1);
  EXPECT_EQ(file["in_the_future"]["count"], 1);
  // Files of 56-byte records have no trailer, and JSON tells this with null instead of leaving the
  // key out.
  EXPECT_EQ(file["trailer"], nullptr);
  EXPECT_EQ(file["sound"], false);
  EXPECT_EQ(document["files"][1]["readable"], false);
  EXPECT_EQ(document["files"][1]["reason"]["code"], "source_unreadable");
  // The JSON message gives the reason without a file name, so one is put in front to form the
  // "file: reason" text that the helper is given elsewhere too.
  ExpectFileAndSystemsReason(source + ": " + document["files"][1]["reason"]["message"].get<std::string>(), source,
                             "No such file or directory");
}

// Gaps are told with their times, to the minute, longest first; --gaps all lists every one. The
// verdict names the problems and notes the gaps, which leave the exit status alone.
TEST_F(CliVerbs, InfoTellsGapsAndNamesItsProblems) {
  std::vector<Bytes> records;
  std::uint32_t at = Stamp(2024, 5, 1);
  for (int i = 0; i < 200; ++i, at += 300) {
    // The regular step of 5 minutes comes on top, so the 20 hours 35 minutes here make the 20
    // hours 40 minutes of the gap.
    if (i == 50) at += 3 * 86400 + 20 * 3600 + 35 * 60;  // 3 days 20 hours 40 minutes without records
    // True for i = 59, 119 and 179, which makes three gaps of 30 + 5 = 35 minutes and four gaps
    // with the long one.
    if (i % 60 == 59) at += 1800;                        // and 35 minutes now and then
    records.push_back(Record36(at));
  }
  StampRange range;
  for (const Bytes& record : records) range.Fold(LoadU32(record, kStampOffset));
  // A trailer in agreement with the 200 records keeps the file free of problems, so that the exit
  // status below shows the effect of gaps alone.
  const auto trailer = MakeTrailer(Trailer(), 200, range);
  WriteFile(source, File36(records, Bytes(trailer.begin(), trailer.end())));

  const CliRun some = RunCli({"info", "--utc-offset", "+00:00", "--gaps", "1", source}, "UTC0");
  EXPECT_EQ(some.status, 0) << some.err;
  // The last record before the gap is number 49 from zero: 49 * 5 minutes is 04:05, and 3 days 20
  // hours 40 minutes later it is 00:45 on 5 May. With --gaps 1 one gap is listed, but the count
  // still says 4.
  EXPECT_NE(some.out.find("Gaps          4 longer than 15 minutes; the longest:\n"
                          "                3 days 20 hours 40 minutes without records, after 2024-05-01 04:05 "
                          "until 2024-05-05 00:45\n  In the future"),
            std::string::npos)
      << some.out;
  EXPECT_NE(some.out.find("Verdict       read, sound; 4 gaps (a note, not a problem)"), std::string::npos);

  const CliRun all = RunCli({"info", "--utc-offset", "+00:00", "--gaps", "all", source}, "UTC0");
  // The phrase stands once in each listed gap, so its count is the number of gaps shown.
  EXPECT_EQ(Count(all.out, " without records, after "), 4u) << all.out;
  EXPECT_NE(all.out.find("4 longer than 15 minutes, longest first:"), std::string::npos);
  EXPECT_NE(all.out.find("35 minutes without records"), std::string::npos);
  const auto json = nlohmann::json::parse(RunCli({"info", "--json", "--utc-offset", "+00:00", "--gaps", "all", source}, "UTC0").out);
  const auto& gaps = json["files"][0]["gaps"];
  EXPECT_EQ(gaps["count"], 4);
  EXPECT_EQ(gaps["largest"].size(), 4u);
  // 3 * 1440 + 20 * 60 + 40 = 5560 minutes.
  EXPECT_EQ(gaps["largest"][0]["minutes"], 5560);
  EXPECT_EQ(gaps["largest"][0]["before"]["local"], "2024-05-01T04:05:00Z");
  EXPECT_EQ(json["files"][0]["problems"], nlohmann::json::array());
  EXPECT_EQ(RunCli({"info", "--gaps", "some", source}).status, 2);

  // One record an hour early: out of order and a doubled minute, with its time; still 4 gaps.
  records[120] = Record36(LoadU32(records[120], kStampOffset) - 3600);
  // Record 119 comes 35 minutes after record 118, and record 120 would be 5 minutes later still;
  // an hour earlier it falls on the minute of record 114. Records 119 and 121 are then 10 minutes
  // apart, so no fifth gap opens. The old trailer still fits, as neither the count nor the first
  // and last times changed.
  WriteFile(source, File36(records, Bytes(trailer.begin(), trailer.end())));
  const CliRun troubled = RunCli({"info", "--utc-offset", "+00:00", source}, "UTC0");
  EXPECT_EQ(troubled.status, 1);
  EXPECT_NE(troubled.out.find("Out of order  1 record earlier than the one before, the first at 2024-05-05 "),
            std::string::npos)
      << troubled.out;
  EXPECT_NE(troubled.out.find("Verdict       read, with problems: records out of order, doubled minutes; 4 gaps"),
            std::string::npos);
}

// The calendar is written as outputs are: an existing picture stays unless --force is given.
TEST_F(CliVerbs, InfoAndConcatDrawTheCalendar) {
  WriteThreeYears();
  const std::string picture = dir.Path("cal.svg");
  const CliRun drawn = RunCli({"info", "--plot", picture, source});
  EXPECT_EQ(drawn.status, 1) << drawn.err;  // its trailer disagrees: drawn all the same
  EXPECT_NE(drawn.out.find("Calendar written to " + picture), std::string::npos);
  const Bytes svg = ReadFile(picture);
  // The helper gives std::byte values; viewing them as char is allowed and lets the string
  // searches below work on the picture.
  const std::string text(reinterpret_cast<const char*>(svg.data()), svg.size());
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_NE(text.find(">" + source + "</text>"), std::string::npos);
  EXPECT_NE(text.find(">2025</text>"), std::string::npos);

  WriteFile(picture, Bytes(3));
  const CliRun refused = RunCli({"info", "--plot", picture, source});
  // A picture that could not be written has its own status, 4, apart from the 1 and 3 that tell
  // about the history file.
  EXPECT_EQ(refused.status, 4);
  EXPECT_EQ(refused.err, "orvandel-cli: File exists: " + picture + " (use --force to overwrite it)\n");
  EXPECT_EQ(ReadFile(picture), Bytes(3));
  // Back to 1, the verdict on the source, now that the picture may be replaced.
  EXPECT_EQ(RunCli({"info", "--plot", picture, "--force", source}).status, 1);
  EXPECT_GT(ReadFile(picture).size(), 1000u);
  // For info a picture shows one file, so a second source is a usage error.
  EXPECT_EQ(RunCli({"info", "--plot", picture, source, source}).status, 2);
  EXPECT_EQ(RunCli({"info", "--plot", dir.Path("no/cal.svg"), source}).status, 4);

  const std::string merge = dir.Path("merge.svg");
  // The dry run holds back the merged output but not the picture, which was asked for by name. The
  // same source twice makes every minute a shared one.
  const CliRun dry = RunCli({"concat", "--dry-run", "--plot", merge, "-o", output, source, source});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_FALSE(std::filesystem::exists(FsPath(output)));
  const Bytes mergeSvg = ReadFile(merge);
  const std::string mergeText(reinterpret_cast<const char*>(mergeSvg.data()), mergeSvg.size());
  // Sources are numbered in the picture, which keeps the two apart although their paths are equal.
  EXPECT_NE(mergeText.find(">#2 " + source + "</text>"), std::string::npos);
  EXPECT_NE(mergeText.find("held by more than one source</title>"), std::string::npos);
  // The picture from the run before is in the way. concat reports this with 1, its status for
  // refusals, where info uses 4.
  EXPECT_EQ(RunCli({"concat", "--dry-run", "--plot", merge, "-o", output, source, source}).status, 1);
}

// The result text stays the first line; the second names the file and the reason.
TEST_F(CliVerbs, RefusalsNameTheFileAndTheReason) {
  WriteThreeYears();
  // 65 bytes fit neither layout: without the 28-byte trailer 37 remain, not a multiple of 36, and
  // 65 is no multiple of 56.
  WriteFile(dir.Path("odd.dat"), Bytes(65));
  WriteFile(dir.Path("b56.dat"), File56({Record56(1.0), Record56(2.0)}));
  std::filesystem::create_directory(dir.Path("folder"));
  // The system's reasons first: their words are the system's (ExpectFileAndSystemsReason).
  const struct {
    std::vector<std::string> call;
    std::string_view first;
    std::string file;
    // The wording on POSIX systems; the helper is given it separately because the text comes from
    // the system.
    std::string posixReason;
  } systemsReasons[] = {
      {{"extract", "-y", "2024", "-o", output, dir.Path("none.dat")},
       messages::kSourceOpenFailed,
       dir.Path("none.dat"),
       "No such file or directory"},
      {{"extract", "-y", "2024", "-o", dir.Path("no/out.dat"), source},
       messages::kExtractOutputFailed,
       dir.Path("no/out.dat"),
       "No such file or directory"},
      {{"concat", "-o", output, source, source, dir.Path("folder")},
       "Could not Open File #3",
       dir.Path("folder"),
       "Is a directory"},
  };
  for (const auto& c : systemsReasons) {
    const CliRun run = RunCli(c.call);
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.err);
    // Stops here on any other count, since both lines are indexed next.
    ASSERT_EQ(lines.size(), 2u) << run.err;
    EXPECT_EQ(lines[0], "orvandel-cli: " + std::string(c.first));
    ExpectFileAndSystemsReason(lines[1], "orvandel-cli: " + c.file, c.posixReason);
  }
  // These reasons are the program's own words, so unlike those above they are compared in full on
  // every system. The folder case passes -f so that it cannot be refused merely because the name
  // exists.
  const struct {
    std::vector<std::string> call;
    std::string_view first;
    std::string second;
  } cases[] = {
      {{"extract", "-f", "-y", "2024", "-o", dir.Path("folder"), source},
       messages::kExtractOutputFailed,
       dir.Path("folder") + ": a folder, not a file: name a file inside it"},
      {{"concat", "-o", output, source, dir.Path("b56.dat")},
       messages::kNotCompatible,
       source + " holds 36-byte records, " + dir.Path("b56.dat") + " holds 56-byte records"},
      {{"split", dir.Path("odd.dat")},
       messages::kWrongFormat,
       dir.Path("odd.dat") + ": 65 bytes: neither 36-byte records and a 28-byte trailer, nor 56-byte records "
                             "with a value above 300 "
                             "at byte 12"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.call);
    EXPECT_EQ(run.status, 1);
    // Comparing the whole list also rules out a third line.
    EXPECT_EQ(Lines(run.err), (std::vector<std::string>{"orvandel-cli: " + std::string(c.first),
                                                         "orvandel-cli: " + c.second}))
        << run.err;
  }
}

TEST(CliText, ControlCharactersInNamesAreEscaped) {
  EXPECT_EQ(cli::EscapeControls("plain name.dat"), "plain name.dat");
#ifdef _WIN32
  // A backslash separates folders there: it stays itself.
  EXPECT_EQ(cli::EscapeControls("a\nb\tc\x1b[2Jd\\e\x7f"), "a\\nb\\tc\\x1b[2Jd\\e\\x7f");
#else
  // The backslash itself is doubled here, so a name that really contains a backslash and an n
  // cannot be confused with one that contains a newline. ESC followed by [2J would clear a
  // terminal if it were printed raw.
  EXPECT_EQ(cli::EscapeControls("a\nb\tc\x1b[2Jd\\e\x7f"), "a\\nb\\tc\\x1b[2Jd\\\\e\\x7f");
#endif
  EXPECT_EQ(cli::EscapeControls("Grüße.dat"), "Grüße.dat");  // bytes above 127 are text
}

TEST(CliText, UtcOffsets) {
  // An empty optional means the text is refused. The sign and two-digit hours are required, the
  // minutes and the colon can be left out, and the sign covers both parts: -05:30 is -(5 * 60 +
  // 30) = -330. The largest offset taken is 14 hours, 840 minutes.
  const struct {
    const char* text;
    std::optional<int> minutes;
  } cases[] = {{"+01:00", 60}, {"-05:30", -330}, {"+0100", 60},  {"-03", -180},  {"+14:00", 840},
               {"01:00", {}},  {"+1:00", {}},    {"+15:00", {}}, {"+01:60", {}}, {"", {}}};
  for (const auto& c : cases) EXPECT_EQ(cli::ParseUtcOffset(c.text), c.minutes) << c.text;
  EXPECT_EQ(UtcOffsetText(-330), "-05:30");
  // Zero is written with a plus sign here, not as the Z that ISO times use.
  EXPECT_EQ(UtcOffsetText(0), "+00:00");
}

}  // namespace
}  // namespace orvandel
