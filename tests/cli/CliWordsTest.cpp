// What the command line says and how scripts read it: usage errors in the program's own words,
// help and version, "-" as a file, options that start with "-" only, the time zone named or
// refused, grouped counts, split's summary, info -q, and --json for every verb.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "core/operations/Messages.h"
#include "Suggestion.h"
#include "TextOutput.h"
#include "support/WeatherRecords.h"

#ifndef _WIN32
#include "support/PseudoTerminal.h"
#endif

namespace orvandel {
namespace {

using namespace testing;

using CliWords = CliFolder;

// Every mistake is one line of the program's own, naming the word as typed and the operand as
// the help names it, with the nearest known word where one is close, and the help to read.
TEST_F(CliWords, UsageErrorsAreTheProgramsOwnSentences) {
  // The files named here are not created: every mistake has to be found in the arguments, before
  // anything is opened. The expected text leaves out the program's prefix and the newline, which
  // the loop adds. 2147483648 is one more than the largest year that --year takes, so it gets the
  // message about the range and not the one about whole numbers.
  const struct {
    std::vector<std::string> call;
    std::string said;
  } cases[] = {
      {{}, "a verb is needed: info, extract, split, concat, export, repair or summary (try 'orvandel-cli --help')"},
      {{"extarct"}, "unknown verb 'extarct'; did you mean 'extract'? (try 'orvandel-cli --help')"},
      {{"frobnicate"}, "unknown verb 'frobnicate' (try 'orvandel-cli --help')"},
      {{"help", "splt"}, "unknown verb 'splt'; did you mean 'split'? (try 'orvandel-cli --help')"},
      {{"-V"}, "unknown option '-V'; did you mean '--version'? (try 'orvandel-cli --help')"},
      {{"--versoin"}, "unknown option '--versoin'; did you mean '--version'? (try 'orvandel-cli --help')"},
      {{"extract", "--bogus"}, "unknown option '--bogus' for extract (try 'orvandel-cli extract --help')"},
      {{"extract", "--forse", "-y", "2024", "-o", "o.dat", "h.dat"},
       "unknown option '--forse' for extract; did you mean '--force'? (try 'orvandel-cli extract --help')"},
      {{"info", "-j", "h.dat"}, "unknown option '-j' for info; did you mean '--json'? (try 'orvandel-cli info --help')"},
      {{"split", "-fx", "h.dat"}, "unknown option '-x' in '-fx' for split (try 'orvandel-cli split --help')"},
      {{"extract", "-y", "2147483648", "-o", "o.dat", "h.dat"},
       "the year 2147483648 is out of range: --year takes -2147483648 to 2147483647 (try 'orvandel-cli "
       "extract --help')"},
      {{"extract", "-y", "20x4", "-o", "o.dat", "h.dat"},
       "--year takes a whole number, not '20x4' (try 'orvandel-cli extract --help')"},
      {{"info", "--utc-offset", "+15:00", "h.dat"},
       "the offset +15:00 is out of range: --utc-offset takes -14:00 to +14:00, with minutes below 60 (try "
       "'orvandel-cli info --help')"},
      {{"info", "--utc-offset=CET", "h.dat"},
       "--utc-offset takes +HH:MM or -HH:MM, not 'CET' (try 'orvandel-cli info --help')"},
      {{"extract", "-y", "2024", "h.dat"}, "extract needs --output OUTPUT (try 'orvandel-cli extract --help')"},
      {{"extract", "h.dat"},
       "extract needs --year YEAR and --output OUTPUT (try 'orvandel-cli extract --help')"},
      {{"extract", "-y", "2024", "-o"}, "'-o' needs a value, OUTPUT (try 'orvandel-cli extract --help')"},
      {{"extract", "-y", "2024", "-o", "a.dat", "-o", "b.dat", "h.dat"},
       "'-o' is given twice; extract takes one OUTPUT (try 'orvandel-cli extract --help')"},
      {{"extract", "-y", "2024", "-o", "o.dat", "a.dat", "b.dat"},
       "extract takes one SOURCE; 'b.dat' is one too many (try 'orvandel-cli extract --help')"},
      {{"concat", "-o", "o.dat", "a.dat"},
       "concat needs SOURCE1 SOURCE2 [SOURCE3...], not 1 file (try 'orvandel-cli concat --help')"},
      {{"concat", "--force=yes", "-o", "o.dat", "a.dat", "b.dat"},
       "'--force' takes no value, not '--force=yes' (try 'orvandel-cli concat --help')"},
      {{"info"}, "info needs FILE... (try 'orvandel-cli info --help')"},
      {{"help", "info", "extract"}, "help takes one verb, not 'extract' (try 'orvandel-cli --help')"},
      {{"hlep"}, "unknown verb 'hlep'; did you mean 'help'? (try 'orvandel-cli --help')"},
      // A value the option does not take: the option, what it takes and the value.
      {{"export", "--pressure-offset", "11,8", "-o", "x.csv", "h.dat"},
       "--pressure-offset takes a number of hPa with a decimal point, such as 11.8, not '11,8' (try "
       "'orvandel-cli export --help')"},
      {{"export", "--units", "imperial", "-o", "x.csv", "h.dat"},
       "--units takes metric or us, not 'imperial' (try 'orvandel-cli export --help')"},
      {{"export", "--format=xml", "-o", "x.csv", "h.dat"},
       "--format takes csv, jsonl or cumulus, not 'xml' (try 'orvandel-cli export --help')"},
      {{"info", "--gaps", "x", "h.dat"}, "--gaps takes a number or all, not 'x' (try 'orvandel-cli info --help')"},
      {{"export", "-y", "2024", "--from", "2024-01-01", "-o", "x.csv", "h.dat"},
       "--year cannot go with --from (try 'orvandel-cli export --help')"},
      {{"export", "-o", "x.csv", "--units"}, "'--units' needs a value, metric|us (try 'orvandel-cli export --help')"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.call);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(c.call);
    // Comparing all of stderr makes sure that the sentence is the only line, with no usage text
    // from the option parser around it.
    EXPECT_EQ(run.err, "orvandel-cli: " + c.said + "\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(CliWords, HelpAndVersionWorkAsEveryWayOfAsking) {
  // The texts are taken from the program itself, so the table below checks that every way of
  // asking gives the same answer, not how that answer is worded.
  const std::string help = RunCli({"--help"}).out;
  const std::string extractHelp = RunCli({"extract", "--help"}).out;
  const std::string version = RunCli({"--version"}).out;
  EXPECT_TRUE(version.starts_with("orvandel-cli ")) << version;
  EXPECT_NE(help.find("Verbs:"), std::string::npos) << help;
  // Leaving out the first letter catches the word with a capital and without.
  EXPECT_EQ(help.find("ommand"), std::string::npos) << help;  // one word for verbs
  // Some calls are incomplete on purpose: extract without an output or a source would be a usage
  // error, but --help and --version must win over what is missing.
  const struct {
    std::vector<std::string> call;
    std::string said;
  } cases[] = {
      {{"help"}, help},
      {{"-h"}, help},
      {{"help", "--help"}, help},
      {{"help", "help"}, help},
      {{"help", "extract"}, extractHelp},
      {{"extract", "-h"}, extractHelp},
      {{"extract", "-y", "2024", "--help"}, extractHelp},
      {{"extract", "--version"}, version},
      {{"info", "-q", "--version"}, version},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.call);
    EXPECT_EQ(run.status, 0) << ::testing::PrintToString(c.call);
    EXPECT_EQ(run.out, c.said) << ::testing::PrintToString(c.call);
    EXPECT_EQ(run.err, "");
  }
  // Every verb alike: "help VERB" is its --help, and --version works after it.
  for (const char* verb : {"info", "extract", "split", "concat", "export", "repair"}) {
    // The verb's own --help is the reference that "help VERB" is compared with below.
    const CliRun own = RunCli({verb, "--help"});
    EXPECT_EQ(own.status, 0) << verb;
    EXPECT_NE(own.out.find(std::string("orvandel-cli ") + verb), std::string::npos) << own.out;
    EXPECT_EQ(RunCli({"help", verb}).out, own.out) << verb;
    EXPECT_EQ(RunCli({verb, "--version"}).out, version) << verb;
  }
}

// A word that starts with "/" is a file on every system; "-" is standard input for info only,
// and "./-" a file of that name.
TEST_F(CliWords, OnlyADashStartsAnOptionAndADashAloneIsStandardInput) {
  WriteThreeYears();
  // /h could be taken for an option where a slash starts one; status 3 shows that info looked for
  // a file. The second "-" is refused because one run can use up standard input only once. For
  // extract, concat and split a dash is a usage error, status 2, that names the operand concerned.
  const struct {
    std::vector<std::string> call;
    int status;
    std::string inErr;
  } cases[] = {
      {{"info", "/no/such/history.dat"}, 3, ""},
      {{"info", "/h"}, 3, ""},
      {{"extract", "-y", "2024", "-o", output, "/no/such/history.dat"}, 1, "/no/such/history.dat"},
      {{"info", "-"}, 3, ""},  // standard input is empty here
      {{"info", "-", "-"}, 2, "standard input (-) can be read once only"},
      {{"extract", "-y", "2024", "-o", "-", source}, 2, "extract cannot use standard input or output as OUTPUT"},
      {{"extract", "-y", "2024", "-o", output, "-"}, 2, "extract cannot use standard input or output as SOURCE"},
      {{"concat", "-o", output, source, "-"}, 2, "concat cannot use standard input or output as a SOURCE"},
      {{"split", "-o", "-", source}, 2, "split cannot use standard input or output as DIR"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.call);
    EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.call) << run.err;
    EXPECT_NE(run.err.find(c.inErr), std::string::npos) << run.err;
    // The refused calls must not create the output, and neither may the extraction from a missing
    // source.
    EXPECT_FALSE(std::filesystem::exists(output));
  }
  // Empty input is reported like a file that is too short, under the name "standard input" instead
  // of a dash.
  EXPECT_NE(RunCli({"info", "-"}).out.find("standard input\n  Kind          not a history file: 0 bytes, fewer "
                                          "than the 64"),
            std::string::npos);
  // "./-" is a file in the working folder, here the test's own; a full path names it the same way.
  const std::string dashFile = dir.Path("-");
  // Only the bare word "-" is special: a path that ends in a dash is accepted as OUTPUT.
  const CliRun named = RunCli({"extract", "-q", "-y", "2024", "-o", dashFile, source});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_TRUE(std::filesystem::exists(FsPath(dashFile)));
}

TEST_F(CliWords, SplitEndsWithOneSummaryAndQuietKeepsOnlyTheSuccessLines) {
  WriteThreeYears();
  const std::string years = dir.Path("years");
  std::filesystem::create_directory(FsPath(years));
  const CliRun run = RunCli({"split", "-o", years, source});
  ASSERT_EQ(run.status, 0) << run.err;
  // The source's four records fall into three years, which gives three files.
  EXPECT_EQ(Lines(run.out).back(), "3 files written, 4 records, in " + years);
  // -f is needed because the run before wrote the same year files.
  const CliRun quiet = RunCli({"split", "-f", "-q", "-o", years, source});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  const auto lines = Lines(quiet.out);
  // One line for each year file, so the count also shows that the summary is gone.
  ASSERT_EQ(lines.size(), 3u) << quiet.out;
  for (const std::string& line : lines) EXPECT_TRUE(line.starts_with("SUCCESS: ")) << line;
  const CliRun dry = RunCli({"split", "-f", "--dry-run", "-o", years, source});
  // The dry run has to use the conditional form, although the numbers are those of the real run.
  EXPECT_EQ(Lines(dry.out).back(), "3 files would be written, 4 records, in " + years);
}

// -q keeps the result of the run and nothing else: the success line of every writing verb, with
// no progress, counts or summary, and nothing on stderr.
TEST_F(CliWords, QuietKeepsTheSuccessLineAlone) {
  // Records with the usual flag, of which export would otherwise give a note.
  WriteFile(source, File36({Weather36(Stamp(2024, 6, 1)), Weather36(Stamp(2024, 6, 1, 0, 5))}));
  // Joining the source with itself drops every record of the second copy, which is normally
  // reported; under --quiet even that stays unsaid.
  const struct {
    std::vector<std::string> call;
    std::string written;
  } cases[] = {
      {{"extract", "-q", "-y", "2024", "-o", dir.Path("2024.dat"), source}, dir.Path("2024.dat")},
      {{"concat", "--quiet", "-o", dir.Path("joined.dat"), source, source}, dir.Path("joined.dat")},
      {{"export", "-q", "-o", dir.Path("rows.csv"), source}, dir.Path("rows.csv")},
      {{"repair", "-q", "-o", dir.Path("repaired.dat"), source}, dir.Path("repaired.dat")},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.call);
    EXPECT_EQ(run.status, 0) << ::testing::PrintToString(c.call) << run.err;
    // The exact comparison excludes counts and summaries as well as a missing newline.
    EXPECT_EQ(run.out, messages::SuccessText(c.written) + "\n");
    EXPECT_EQ(run.err, "");
  }
}

// --json on every writing verb: one document on stdout whatever the outcome, the exit status as
// without it, the reason as a code.
TEST_F(CliWords, WritingVerbsReportInJsonWithReasonCodes) {
  WriteThreeYears();
  WriteFile(dir.Path("small.dat"), Bytes(40));
  WriteFile(dir.Path("b56.dat"), File56({Record56(1.0), Record56(2.0)}));
  // Stands in the way of the output_exists case, which passes no --force.
  WriteFile(dir.Path("existing.dat"), Bytes(3));
  // The order matters: the first case writes the extraction of 2024 to output, and the merge after
  // the loop reads it. In the last case the source decides the reason, although the folder named
  // for the output does not exist either.
  const struct {
    std::vector<std::string> call;
    int status;
    std::string result;
    std::string code;  // empty: none
  } cases[] = {
      {{"extract", "-y", "2024", "--utc-offset", "+01:00", "-o", output, source}, 0, "success", ""},
      {{"extract", "--dry-run", "-y", "2024", "-o", dir.Path("dry.dat"), source}, 0, "dry_run", ""},
      {{"extract", "-y", "2024", "-o", dir.Path("x.dat"), dir.Path("none.dat")}, 1, "refused", "source_unreadable"},
      {{"extract", "-y", "2024", "-o", dir.Path("x.dat"), dir.Path("small.dat")}, 1, "refused", "not_a_history_file"},
      {{"extract", "-y", "2024", "-o", dir.Path("existing.dat"), source}, 1, "refused", "output_exists"},
      {{"extract", "-y", "2024", "-o", dir.Path("no/x.dat"), source}, 1, "refused", "output_unwritable"},
      {{"concat", "-o", dir.Path("x.dat"), source, dir.Path("b56.dat")}, 1, "refused", "kinds_differ"},
      {{"concat", "-o", dir.Path("x.dat"), source, dir.Path("small.dat")}, 1, "refused", "not_a_history_file"},
      {{"split", "-o", dir.Path("no"), dir.Path("small.dat")}, 1, "refused", "not_a_history_file"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> call = c.call;
    // Goes straight after the verb, before the verb's other options and files.
    call.insert(call.begin() + 1, "--json");
    const CliRun run = RunCli(call);
    SCOPED_TRACE(::testing::PrintToString(call));
    EXPECT_EQ(run.status, c.status) << run.err;
    // parse throws on anything before or after the document, so this also proves that stdout holds
    // nothing else.
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["schema"], 2);
    EXPECT_EQ(document["verb"], call[0]);
    EXPECT_EQ(document["result"], c.result);
    // A dry run counts as a success here: its reason is null like that of a finished run.
    if (c.code.empty()) {
      EXPECT_TRUE(document["reason"].is_null());
    } else {
      EXPECT_EQ(document["reason"]["code"], c.code);
      // The JSON does not replace the message on stderr, and both must use the same sentence.
      EXPECT_EQ("orvandel-cli: " + document["reason"]["message"].get<std::string>(), Lines(run.err)[0]);
    }
  }
  // The counts, with times in ISO 8601 and their offset (TZ is CET-1 here).
  const CliRun merged = RunCli({"concat", "--json", "-o", dir.Path("m.dat"), source, output});
  const auto document = nlohmann::json::parse(merged.out);
  EXPECT_EQ(document["sources"][0]["records_read"], 4);
  EXPECT_EQ(document["sources"][1]["records_read"], 2);
  // Both records of the extraction repeat minutes of the first source, so the merge keeps the four
  // it began with.
  EXPECT_EQ(document["sources"][1]["same_minute_dropped"], 2);
  EXPECT_EQ(document["outputs"][0]["path"], dir.Path("m.dat"));
  EXPECT_EQ(document["outputs"][0]["records"], 4);
  // Plain arithmetic on the layout: four 36-byte records and the trailer, 172 bytes.
  EXPECT_EQ(document["outputs"][0]["bytes"], 4 * 36 + 28);
#ifndef _WIN32  // there the zone is the system's, not TZ
  // The stamp is midnight UTC on 30 December 2023, shown one hour later with its offset.
  EXPECT_EQ(document["outputs"][0]["first"], "2023-12-30T01:00:00+01:00");
#endif

  const CliRun years = RunCli({"split", "--json", "-o", dir.Path("."), source});
  ASSERT_EQ(years.status, 0) << years.err;
  // One entry for each year that holds records.
  EXPECT_EQ(nlohmann::json::parse(years.out)["outputs"].size(), 3u);
}

TEST_F(CliWords, InfoQuietAnswersWithTheExitStatusAlone) {
  WriteThreeYears();
  WriteFile(dir.Path("small.dat"), Bytes(40));
  // The three-years file is readable, but its trailer does not agree with its records, hence 1 and
  // not 0.
  const struct {
    std::string file;
    int status;
  } cases[] = {{source, 1}, {dir.Path("small.dat"), 3}, {dir.Path("none.dat"), 3}};
  for (const auto& c : cases) {
    for (const char* flag : {"-q", "--quiet"}) {
      // --json is given as well, to show that quiet wins and not even the document is printed.
      const CliRun run = RunCli({"info", flag, "--json", c.file});
      EXPECT_EQ(run.status, c.status) << c.file;
      EXPECT_EQ(run.out + run.err, "") << c.file;
    }
  }
}

// People read grouped counts on every writing verb; scripts read plain numbers in JSON.
TEST_F(CliWords, CountsAreGroupedForPeopleAndPlainInJson) {
  std::vector<Bytes> records;
  // One record a minute, 25 hours in all: enough for a thousands separator, within a single year,
  // and with no two records in the same minute that concat would drop.
  for (std::uint32_t minute = 0; minute < 1500; ++minute) records.push_back(Record36(Stamp(2024, 7, 1) + 60 * minute));
  WriteFile(source, File36(records));
  const struct {
    std::vector<std::string> call;
    std::string shown;
  } cases[] = {
      {{"extract", "-y", "2024", "-o", dir.Path("2024.dat"), source}, "1,500 records read, 1,500 kept"},
      {{"concat", "-o", dir.Path("joined.dat"), source, source}, "1,500 records read, 1,500 kept"},
      {{"export", "-o", dir.Path("rows.csv"), source}, "Rows          1,500 of 1,500 records"},
      {{"repair", "-o", dir.Path("repaired.dat"), source}, "Read 1,500 records, kept 1,500"},
      {{"split", "-o", dir.Path("."), source}, "1 file written, 1,500 records"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.call);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    std::vector<std::string> json = c.call;
    // The run before has already written these outputs, so the second needs -f.
    json.insert(json.begin() + 1, {"--json", "-f"});
    const CliRun document = RunCli(json);
    // Compared as a number, so a grouped string in the JSON would fail.
    EXPECT_EQ(nlohmann::json::parse(document.out)["outputs"][0]["records"], 1500) << document.out;
  }
}

// info groups every count it tells people: days, record numbers, missing readings, sizes; and
// the readings show at the resolution the station measures.
TEST_F(CliWords, InfoGroupsItsCountsAndShowsReadingsAtTheStationsResolution) {
  std::vector<Bytes> records;
  // One record a day. The first 1100 have no readings, so the lowest and highest values must come
  // from the rest, at record numbers large enough to be grouped.
  for (std::uint32_t day = 0; day < 1152; ++day) {
    const std::uint32_t stamp = Stamp(2020, 1, 1) + 86400 * day;
    // Day 1100 from zero is 5 January 2023: 2020 to 2022 take 366 + 365 + 365 = 1096 days. It
    // alone has -5.0 and is record 1,101, as records count from 1.
    records.push_back(day < 1100 ? WithoutReadings(Record36(stamp)) : Weather36(stamp, 10.5f, day == 1100 ? -5.0f : 12.3f));
  }
  WriteFile(source, File36(records));
  const CliRun run = RunCli({"info", "--utc-offset", "+00:00", source}, "UTC0");
  // The size is 1152 * 36 + 28 = 41,500 bytes, 40.5 KiB, shown as 41. The value 12.3 is shared by
  // all the later records, and the first of them, record 1,102, is the one named.
  for (const std::string shown : {
           "Days          1,152 days hold records",
           "Outdoor temp. -5.0 °C (2023-01-05 00:00:00, record 1,101) to 12.3 °C (2023-01-06 00:00:00, record "
           "1,102), 1,100 missing",
           "Outdoor hum.  80 % (2023-01-05 00:00:00, record 1,101) to 80 %",
           "Size          41,500 bytes (41 KiB)",
       })
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;

  // A size that fits neither layout: less the trailer it is no multiple of 36, and 133,812 is 28
  // more than a multiple of 56.
  Bytes odd(133812);
  odd[12] = std::byte{1};
  WriteFile(dir.Path("odd.dat"), odd);
  const std::string refused = "133,812 bytes: neither 36-byte records and a 28-byte trailer";
  EXPECT_NE(RunCli({"info", dir.Path("odd.dat")}).out.find(refused), std::string::npos);
  // The same words as in info, here on stderr because extract refuses the file.
  EXPECT_NE(RunCli({"extract", "-y", "2024", "-o", output, dir.Path("odd.dat")}).err.find(refused), std::string::npos);
}

TEST(CliWordsText, CountsAreGroupedBySizesInBinaryUnitsToo) {
  // 999 and 1000 lie on either side of the first separator, and the minus sign does not count as a
  // digit.
  const struct {
    std::int64_t number;
    const char* grouped;
  } numbers[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {11'100'000, "11,100,000"}, {-1234567, "-1,234,567"}};
  for (const auto& c : numbers) EXPECT_EQ(cli::GroupedNumber(c.number), c.grouped);
  EXPECT_EQ(cli::BytesText(1), "1 byte");
  // Below 1024 there is no larger unit to add, so the exact count stands alone.
  EXPECT_EQ(cli::BytesText(280), "280 bytes");
  // 381 * 1024 * 1024 is exactly 399,507,456, so the unit needs no rounding.
  EXPECT_EQ(cli::BytesText(399'507'456), "399,507,456 bytes (381 MiB)");
  // Date counts in days, and the function takes milliseconds. Rounding keeps a tiny floating-point
  // error from ending one millisecond before midnight.
  const std::int64_t newYear = std::llround(Date(2024, 1, 1) * 86'400'000.0);
  // The offset labels the time and does not shift it: the clock reads 00:00:00 in all three
  // results, and zero is written as Z.
  EXPECT_EQ(IsoDateTimeText(newYear, 120), "2024-01-01T00:00:00+02:00");
  EXPECT_EQ(IsoDateTimeText(newYear, -330), "2024-01-01T00:00:00-05:30");
  EXPECT_EQ(IsoDateTimeText(newYear, 0), "2024-01-01T00:00:00Z");
}

TEST(CliWordsText, TheNearestWordIsOfferedOnlyWhenItIsNear) {
  const std::vector<std::string> verbs = {"info", "extract", "split", "concat"};
  // Two swapped letters or one left out are still near. A word with too little in common, a single
  // letter and no letters at all get no offer, since a wrong guess would mislead.
  const struct {
    const char* typed;
    std::optional<std::string> offered;
  } cases[] = {{"extarct", "extract"}, {"exract", "extract"}, {"concta", "concat"}, {"ifno", "info"},
               {"frobnicate", {}},     {"merge", {}},         {"x", {}},           {"", {}}};
  for (const auto& c : cases) EXPECT_EQ(cli::NearestWord(c.typed, verbs), c.offered) << c.typed;
  // Swapping two neighbouring letters counts as one edit; as two replacements it would cost 2.
  EXPECT_EQ(cli::EditDistance("extarct", "extract"), 1u);
  // From nothing, each letter has to be inserted.
  EXPECT_EQ(cli::EditDistance("", "abc"), 3u);
}

#ifndef _WIN32
// The zone is named as the user gave it; one the system cannot find is an error unless an offset
// is given, since its years would silently be cut in UTC.
TEST_F(CliWords, TheTimeZoneIsNamedAsGivenOrRefusedWhenUnknown) {
  WriteThreeYears();
  const std::string unknown = "the time zone 'Foo/Bar' that TZ names is not known to this system";
  const struct {
    const char* tz;
    std::vector<std::string> call;
    int status;
    // Matched as a part of the output, so a case can give just the words that matter.
    std::string said;  // in stdout, or stderr when the run fails
  } cases[] = {
      {"Foo/Bar", {"info", source}, 2, unknown},
      {"Foo/Bar", {"extract", "-y", "2024", "-o", output, source}, 2, unknown},
      {"Foo/Bar", {"split", "--dry-run", source}, 2, unknown},
      {"Foo/Bar", {"export", "-o", "-", source}, 2, unknown},
      {"Foo/Bar", {"repair", "--dry-run", "-o", output, source}, 2, unknown},
      {"Foo", {"info", source}, 2, "the time zone 'Foo' that TZ names"},
      {"Foo/Bar", {"info", "--utc-offset", "+01:00", source}, 1, "UTC+01:00, given with --utc-offset"},
      {"Foo/Bar", {"concat", "--dry-run", "-o", output, source, source}, 0, unknown + ": record times are shown in UTC"},
      {"Europe/Dublin", {"info", source}, 1, "UTC+00:00, the winter time of Europe/Dublin (GMT, from TZ)"},
      {"Europe/Berlin", {"info", source}, 1, "UTC+01:00, the winter time of Europe/Berlin (CET, from TZ)"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {"info", source}, 1, "UTC+01:00, the winter time of CET-1CEST"},
      {"<+0530>-5:30", {"info", source}, 1, "UTC+05:30, the winter time of <+0530>-5:30 (+0530, from TZ)"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.call, c.tz);
    EXPECT_EQ(run.status, c.status) << c.tz << run.err;
    // When a run gets as far as a result, the text may be on either stream; when it fails on its
    // arguments, it must be on stderr.
    EXPECT_NE((c.status == 1 || c.status == 0 ? run.out + run.err : run.err).find(c.said), std::string::npos)
        << c.tz << ": " << run.out << run.err;
  }
  // One check for all the cases: they are refused, dry runs or info, and none of them may write
  // the output.
  EXPECT_FALSE(std::filesystem::exists(output));
}

// What orvandel-cli wrote on a terminal `columns` wide, run in `folder`.
std::string RunOnTerminal(const std::vector<std::string>& arguments, const std::string& folder,
                          unsigned short columns, const std::string& input = "/dev/null") {
  // The first word is the program to start, the arguments follow it.
  std::vector<std::string> words = {ORVANDEL_CLI_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // The qualifier picks the helper of the same name in the testing namespace. Its bytes are what
  // the terminal received, line ends and control sequences included.
  return testing::RunOnTerminal(words, columns, folder, input).bytes;
}

// info's lines and the help fit the terminal; grouped counts show there.
TEST_F(CliWords, InfoAndHelpFitTheTerminal) {
  std::vector<Bytes> records;
  // 24 years with 50 records each give the 1,200 looked for below. The day of the month is kept
  // from 1 to 28 and the hour below 24, so every date is valid.
  for (int year = 2001; year <= 2024; ++year)
    for (int day = 1; day <= 50; ++day) records.push_back(Record36(Stamp(year, 3, day % 28 + 1, day % 24)));
  WriteFile(source, File36(records));
  for (const unsigned short columns : {std::uint16_t{40}, std::uint16_t{60}}) {
    // Run inside the folder with a relative name, so that a long temporary path cannot make a line
    // too wide.
    const std::string info = RunOnTerminal({"info", "history.dat"}, dir.Path(""), columns);
    const std::string help = RunOnTerminal({"extract", "--help"}, dir.Path(""), columns);
    for (const std::string& shown : {info, help}) {
      std::size_t widest = 0;
      // Laid out 1000 columns wide, far more than the program was told, so that a line that is too
      // long shows its full length instead of being wrapped.
      for (const std::string& line : ShownOnTerminal(shown, 1000)) widest = std::max(widest, line.size());
      // The last column stays free, as in the 79 of an 80-column help.
      EXPECT_LE(widest, columns - 1u) << shown;
      // Together with the check above, the widest line must have 26 to 39 characters at 40 columns
      // and 46 to 59 at 60. No one fixed width passes both.
      EXPECT_GT(widest, columns - 15u) << shown;  // the width is used, not a fixed one
    }
    EXPECT_NE(info.find("1,200"), std::string::npos) << info;
  }
}

TEST_F(CliWords, InfoReadsStandardInput) {
  WriteThreeYears();
  // The source is connected as standard input, and at 200 columns none of the expected lines
  // should need wrapping.
  const std::string shown = RunOnTerminal({"info", "-"}, dir.Path(""), 200, source);
  // The terminal turns each newline into a carriage return and a newline, so the expected text has
  // both.
  EXPECT_NE(shown.find("standard input\r\n  Kind          Records36"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Records       4"), std::string::npos) << shown;
}
#endif

}  // namespace
}  // namespace orvandel
