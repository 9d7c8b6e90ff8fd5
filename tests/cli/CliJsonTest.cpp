// --json of the writing verbs as a script reads it: the reason code the core named for each kind of
// refusal, on every verb that can meet it, beside the first two lines of stderr; export's own
// document; and export's words for mistakes in its values.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "CliRun.h"
#include "support/WeatherRecords.h"

namespace orvandel {
namespace {

using namespace testing;

// Runs the orvandel-cli binary through RunCli and holds its exit status, its standard error and
// the JSON on its standard output against each other and against expected values. A fixture builds
// a small set of history files, an occupied output name and an empty folder, and gtest builds it
// anew for each test, so files that one test leaves do not reach the next. Most tests are tables
// of command lines: a loop runs each one, parses the document and checks it, with the call in the
// trace so that a failure names its case. Refusals are also checked for what they leave behind, by
// listing the folder before and after.
class CliJson : public ::testing::Test {
 protected:
  // The members are initialised before this body runs, so the folder exists and `source` has its
  // path by the time the files are written.
  CliJson() {
    // One record in 2023 and two in 2024, five minutes apart. The tests count on this: a split has
    // a 2023 and a 2024 file to write, and an export of 2024 reads three records, keeps two and
    // finds an interval of 5 minutes.
    WriteFile(source, File36({Weather36(Stamp(2023, 6, 1, 12)), Weather36(Stamp(2024, 6, 1, 12)),
                              Weather36(Stamp(2024, 6, 1, 12, 5))}));
    // Forty bytes that the verbs must refuse as no history file, where a missing file would be
    // source_unreadable instead.
    WriteFile(Path("small.dat"), Bytes(40));
    // Records of the other kind, so that concat of this file with `source` meets two kinds.
    WriteFile(Path("b56.dat"), File56({Record56(Date(2024, 1, 1)), Record56(Date(2024, 1, 2))}));
    // Mostly an output name that is already taken; its three bytes also serve once as a source
    // that repair cannot recognise.
    WriteFile(Path("existing.dat"), Bytes(3));
    // An empty folder: the place split writes to, and in other cases a folder given where a file
    // is wanted.
    std::filesystem::create_directory(FsPath(Path("years")));
  }
  std::string Path(const std::string& name) const { return dir.Path(name); }

  // Declared before `source`, whose initialiser calls dir.Path: members are initialised in the
  // order of declaration, so swapping the two would use the folder before it is built.
  TempDir dir;
  std::string source = dir.Path("history.dat");
};

// Each kind of refusal, named by the core where it refuses, on each writing verb that can meet it;
// nothing is written, and the message and detail are stderr's first two lines.
TEST_F(CliJson, EveryWritingVerbGivesTheCodeOfItsRefusal) {
  // A year file that is the source, and two year files that are one file.
  std::filesystem::create_directory(FsPath(Path("linked")));
  // `source` has records of 2024, so split into this folder would write history2024.dat, which
  // leads back to the file being read. Either kind of link gives that, so the case holds on
  // systems without symbolic links.
  if (!MadeSymlink(source, Path("linked/history2024.dat")))  // a hard link where no symbolic one can be made
    std::filesystem::create_hard_link(FsPath(source), FsPath(Path("linked/history2024.dat")));
  std::filesystem::create_directory(FsPath(Path("shared")));
  WriteFile(Path("shared/history2023.dat"), Bytes(3));
  // The same folder serves two cases: without -f split stops because the names are taken, and with
  // -f it gets past that and must notice that the files of 2023 and 2024 would be one file.
  std::filesystem::create_hard_link(FsPath(Path("shared/history2023.dat")), FsPath(Path("shared/history2024.dat")));
  // The folder "no" is never created, so an output inside it cannot be written.
  const std::string none = Path("none.dat"), small = Path("small.dat"), missingFolder = Path("no/out.dat");
  // The verb must be the first word of each call: the loop puts --json right after it and compares
  // the document's verb with it.
  const struct {
    std::vector<std::string> call;
    std::string code;
  } cases[] = {
      {{"extract", "-y", "2024", "-o", Path("x.dat"), none}, "source_unreadable"},
      {{"split", "-o", Path("years"), none}, "source_unreadable"},
      {{"concat", "-o", Path("x.dat"), source, none}, "source_unreadable"},
      {{"export", "-o", Path("x.csv"), none}, "source_unreadable"},
      {{"repair", "-o", Path("x.dat"), none}, "source_unreadable"},
      {{"repair", "-o", Path("x.dat"), Path("years")}, "source_unreadable"},  // a folder

      {{"extract", "-y", "2024", "-o", Path("x.dat"), small}, "not_a_history_file"},
      {{"split", "-o", Path("years"), small}, "not_a_history_file"},
      {{"concat", "-o", Path("x.dat"), small, source}, "not_a_history_file"},
      {{"export", "-o", Path("x.csv"), small}, "not_a_history_file"},
      {{"repair", "-o", Path("x.dat"), Path("existing.dat")}, "not_a_history_file"},

      {{"concat", "-o", Path("x.dat"), source, Path("b56.dat")}, "kinds_differ"},

      {{"extract", "-f", "-y", "2024", "-o", source, source}, "source_is_output"},
      {{"split", "-f", "-o", Path("linked"), source}, "source_is_output"},
      {{"export", "-f", "-o", source, source}, "source_is_output"},
      {{"export", "-f", "--weewx-config", source, "-o", Path("x.csv"), source}, "source_is_output"},
      {{"repair", "-f", "-o", source, source}, "source_is_output"},

      {{"extract", "-y", "2024", "-o", Path("existing.dat"), source}, "output_exists"},
      {{"split", "-o", Path("shared"), source}, "output_exists"},
      {{"concat", "-o", Path("existing.dat"), source, source}, "output_exists"},
      {{"export", "-o", Path("existing.dat"), source}, "output_exists"},
      {{"export", "--weewx-config", Path("existing.dat"), "-o", Path("x.csv"), source}, "output_exists"},
      {{"repair", "-o", Path("existing.dat"), source}, "output_exists"},
      {{"repair", "--dry-run", "-o", Path("existing.dat"), source}, "output_exists"},

      {{"extract", "-y", "2024", "-o", missingFolder, source}, "output_unwritable"},
      {{"split", "-o", Path("no"), source}, "output_unwritable"},
      {{"concat", "-o", missingFolder, source, source}, "output_unwritable"},
      {{"concat", "-f", "--dry-run", "-o", Path("years"), source, source}, "output_unwritable"},  // a folder
      {{"export", "-o", missingFolder, source}, "output_unwritable"},
      {{"export", "--weewx-config", Path("no/x.conf"), "-o", Path("x.csv"), source}, "output_unwritable"},
      {{"repair", "-o", missingFolder, source}, "output_unwritable"},

      {{"split", "-f", "-o", Path("shared"), source}, "two_names_one_file"},
      {{"export", "--weewx-config", Path("x.csv"), "-o", Path("./x.csv"), source}, "two_names_one_file"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> call = c.call;
    // Inserted after the verb, so {"split", "-o", ...} runs as split --json -o ...; call[0] is
    // still the verb for the checks below.
    call.insert(call.begin() + 1, "--json");
    SCOPED_TRACE(::testing::PrintToString(call));
    // Listed afresh for each case, so a file left by one case fails that case and not the ones
    // after it.
    const auto before = dir.Entries();
    const CliRun run = RunCli(call);
    EXPECT_EQ(run.status, 1) << run.err;
    // Parsing throws on anything but a single JSON document, so a stray line on standard output
    // fails the test as well.
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["schema"], 2);
    EXPECT_EQ(document["verb"], call[0]);
    EXPECT_EQ(document["result"], "refused");
    EXPECT_EQ(document["reason"]["code"], c.code);
    const std::vector<std::string> said = Lines(run.err);
    // ASSERT rather than EXPECT, because said[0] is read next and an empty vector has none.
    ASSERT_FALSE(said.empty());
    EXPECT_EQ("orvandel-cli: " + document["reason"]["message"].get<std::string>(), said[0]);
    // The detail is optional and null when there is none; only when it is given must stderr have a
    // second line that repeats it.
    if (!document["reason"]["detail"].is_null()) {
      ASSERT_GE(said.size(), 2u);
      EXPECT_EQ("orvandel-cli: " + document["reason"]["detail"].get<std::string>(), said[1]);
    }
    EXPECT_EQ(dir.Entries(), before);
  }
}

// A folder named as an output is named as a folder by every verb, with or without --force, in the
// text and in the document: never "File exists", which --force could not help.
TEST_F(CliJson, AFolderAsAnOutputIsNamedAsAFolderByEveryVerb) {
  const std::string folder = Path("out");
  std::filesystem::create_directory(FsPath(folder));
  // A folder under the very name split gives the file of 2024, so the clash is with a file that
  // split names itself and not with one from the command line.
  std::filesystem::create_directory(FsPath(Path("years/history2024.dat")));
  const std::string said = ": a folder, not a file: name a file inside it";
  // info differs from the writing verbs: it ends with status 4, and its document gives the code
  // under picture_reason instead of reason.
  const struct {
    std::vector<std::string> call;
    int status;
    std::string shown;  // the folder as stderr names it
  } cases[] = {
      {{"extract", "-y", "2024", "-o", folder, source}, 1, folder},
      {{"split", "-o", Path("years"), source}, 1, Utf8(FsPath(Path("years")) / "history2024.dat")},
      {{"concat", "-o", folder, source, source}, 1, folder},
      {{"concat", "--plot", folder, "-o", Path("x.dat"), source, source}, 1, folder},
      {{"export", "-o", folder, source}, 1, folder},
      {{"export", "--weewx-config", folder, "-o", Path("x.csv"), source}, 1, folder},
      {{"repair", "-o", folder, source}, 1, folder},
      {{"repair", "--dry-run", "-o", folder, source}, 1, folder},
      {{"info", "--plot", folder, source}, 4, folder},
  };
  for (const auto& c : cases) {
    for (const bool force : {false, true}) {
      std::vector<std::string> call = c.call;
      // --json goes in first and -f then in front of it, so both follow the verb: extract -f
      // --json -y 2024 ...
      call.insert(call.begin() + 1, "--json");
      if (force) call.insert(call.begin() + 1, "-f");
      SCOPED_TRACE(::testing::PrintToString(call));
      const CliRun run = RunCli(call);
      EXPECT_EQ(run.status, c.status) << run.err;
      // Searched for, not compared with a whole line, so the check does not depend on what stands
      // before the folder's name.
      EXPECT_NE(run.err.find(c.shown + said), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("File exists"), std::string::npos) << run.err;
      const auto document = nlohmann::json::parse(run.out);
      EXPECT_EQ(document[call[0] == "info" ? "picture_reason" : "reason"]["code"], "output_unwritable");
    }
  }
  // After all the runs, those with -f included, nothing was put inside the folder in place of the
  // output.
  EXPECT_TRUE(std::filesystem::is_empty(FsPath(folder)));
}

// Every key of every document in snake_case, every code too, and every time as ISO 8601 with its
// offset (a day alone as YYYY-MM-DD): what a script reads is read one way.
void ExpectOneConvention(const nlohmann::json& value, const std::string& where) {
  // Groups of small letters and digits joined by single underscores: records_36 passes, while
  // records__36, Records and a trailing underscore fail. The patterns are static because the
  // function calls itself for every value and compiling a regex is slow.
  static const std::regex key("[a-z0-9]+(_[a-z0-9]+)*");
  // Picks out any text that begins like a date; the stricter pattern below must then match all of
  // it. "2024-06-01 12:00" is picked out here and fails there, for its space and its missing
  // seconds and offset.
  static const std::regex dated("[0-9]{4}-[0-9]{2}-[0-9]{2}.*");
  static const std::regex time("[0-9]{4}-[0-9]{2}-[0-9]{2}(T[0-9]{2}:[0-9]{2}:[0-9]{2}(Z|[+-][0-9]{2}:[0-9]{2}))?");
  if (value.is_object()) {
    for (const auto& [name, inner] : value.items()) {
      EXPECT_TRUE(std::regex_match(name, key)) << where << "." << name;
      // The path grows with the descent, as in info.files[0].kind, and serves both the failure
      // message and the choice of codes below.
      ExpectOneConvention(inner, where + "." + name);
    }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) ExpectOneConvention(value[i], where + "[" + std::to_string(i) + "]");
  } else if (value.is_string()) {
    // Numbers, booleans and nulls match none of the three branches and pass unchecked.
    const std::string text = value.get<std::string>();
    if (std::regex_match(text, dated)) EXPECT_TRUE(std::regex_match(text, time)) << where << ": " << text;
    // Codes are known by the end of their path. "].reason" takes only a reason directly inside an
    // array element, such as filtered[0].reason; free text such as a reason's message is left
    // alone.
    if (where.ends_with(".code") || where.ends_with(".kind") || where.ends_with(".result") ||
        where.ends_with("time_basis.from") || where.ends_with("].reason"))
      EXPECT_TRUE(std::regex_match(text, key)) << where << ": " << text;
  }
}

// The calls include refusals, such as concat onto existing.dat, so the documents of failed runs
// are walked too. The first two calls are then run again for exact values, which works because
// info only reports and repair has --dry-run.
TEST_F(CliJson, EveryDocumentHasOneConventionForKeysCodesAndTimes) {
  // Out of order, a doubled minute, a record in the future, a gap and an implausible reading.
  std::vector<Bytes> records;
  // Five minutes apart from 12:00 UTC, with a day added from the twentieth on: 13:35 on 1 June is
  // followed by 13:40 on 2 June, which is the gap.
  for (int i = 0; i < 40; ++i) records.push_back(Weather36(Stamp(2024, 6, 1, 12) + 300 * i + (i >= 20 ? 86400 : 0)));
  // Was 12:50 and is now 11:00 UTC, behind its neighbours and the earliest time in the file, hence
  // the expected_first_utc checked below.
  records[10] = Weather36(Stamp(2024, 6, 1, 11));
  // Record 5 is 12:25 UTC, the doubled minute expected below.
  records.push_back(records[5]);
  // Both in the future and without readings, so it shows up in info's in_the_future and in what
  // repair filters as no_readings.
  records.push_back(WithoutReadings(Weather36(Stamp(2035, 1, 1))));
  WriteFile(Path("damaged.dat"), File36(records));
  const std::string damaged = Path("damaged.dat");
  const std::vector<std::vector<std::string>> calls = {
      {"info", "--json", "--gaps", "all", damaged, Path("none.dat")},
      {"repair", "--json", "--dry-run", "--drop-no-data", "--drop-before", "2024-06-01 12:30", "--shift",
       "2024-06-02..2024-06-02=+5", "-o", Path("r.dat"), damaged},
      {"export", "--json", "--pressure-offset", "11.8", "-o", Path("x.csv"), damaged},
      {"extract", "--json", "--dry-run", "-y", "2024", "-o", Path("x.dat"), damaged},
      {"split", "--json", "--dry-run", "-o", Path("years"), damaged},
      {"concat", "--json", "-o", Path("existing.dat"), damaged, source},
      // the calendar too: the document still has standard output to itself
      {"concat", "--json", "--plot", Path("m.svg"), "-o", Path("m.dat"), damaged, source},
  };
  for (const std::vector<std::string>& call : calls) {
    const CliRun run = RunCli(call);
    SCOPED_TRACE(::testing::PrintToString(call));
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["schema"], 2);
    // The reading's keys are the export's columns; the years are numbers.
    ExpectOneConvention(document, call[0]);
  }
  const auto info = nlohmann::json::parse(RunCli(calls[0]).out)["files"][0];
  EXPECT_EQ(info["kind"], "records_36");
  // The trailer's time is in UTC and ends in Z, while the same record appears below as 12:00 local
  // time, at +01:00.
  EXPECT_EQ(info["trailer"]["expected_first_utc"], "2024-06-01T11:00:00Z");
  EXPECT_EQ(info["out_of_order"]["first"]["local"], "2024-06-01T12:00:00+01:00");
  EXPECT_EQ(info["doubled_minutes"]["first"]["utc"], "2024-06-01T12:25:00Z");
  // Guards the [0] on the next line.
  ASSERT_FALSE(info["gaps"]["largest"].empty());
  EXPECT_TRUE(info["gaps"]["largest"][0]["after"]["local"].get<std::string>().ends_with(":00+01:00"));
  EXPECT_EQ(info["in_the_future"]["first"]["local"], "2035-01-01T01:00:00+01:00");
  const auto repair = nlohmann::json::parse(RunCli(calls[1]).out)["repair"];
  // In local time 12:30 is 11:30 UTC, and only the record moved to 11:00 UTC lies before that.
  EXPECT_EQ(repair["dropped_before"]["first"][0], "2024-06-01T12:00:00+01:00");
  EXPECT_EQ(repair["filtered"][0]["reason"], "no_readings");
  EXPECT_EQ(repair["filtered"][0]["first"][0], "2035-01-01T01:00:00+01:00");
}

// Export's document: the counts every writing verb gives, and its own rows, format and columns.
TEST_F(CliJson, ExportReportsItsRowsAndOutput) {
  const std::string csv = Path("2024.csv"), config = Path("import.conf");
  const CliRun run =
      RunCli({"export", "--json", "-y", "2024", "--weewx-config", config, "-o", csv, source}, "CET-1");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto document = nlohmann::json::parse(run.out);
  EXPECT_EQ(document["verb"], "export");
  EXPECT_EQ(document["result"], "success");
  EXPECT_TRUE(document["reason"].is_null());
  EXPECT_EQ(document["sources"][0]["records_read"], 3);
  // The record of 2023 falls outside -y 2024.
  EXPECT_EQ(document["sources"][0]["records_kept"], 2);
  const auto& output = document["outputs"][0];
  EXPECT_EQ(output["path"], csv);
  EXPECT_EQ(output["records"], 2);
  // Compared with the file on disk, so the count must be what was really written.
  EXPECT_EQ(output["bytes"], std::filesystem::file_size(FsPath(csv)));
  // Stamped 12:00 UTC; the zone CET-1 is an hour ahead.
  EXPECT_EQ(output["first"], "2024-06-01T13:00:00+01:00");
  EXPECT_EQ(output["last"], "2024-06-01T13:05:00+01:00");
  const auto& details = document["export"];
  EXPECT_EQ(details["rows"], 2);
  EXPECT_EQ(details["format"], "csv");
  EXPECT_EQ(details["units"], "metric");
  EXPECT_EQ(details["columns"][0], "time_utc");
  EXPECT_EQ(details["usual_interval_minutes"], 5);
  EXPECT_EQ(details["weewx_config"], config);

  // A span without records: no first or last, an empty export that still succeeds.
  const CliRun empty = RunCli({"export", "--json", "--format", "jsonl", "--units", "us", "-y", "2020", "-o",
                               Path("2020.jsonl"), source});
  // The source has no record of 2020, yet the status is 0.
  ASSERT_EQ(empty.status, 0) << empty.err;
  const auto nothing = nlohmann::json::parse(empty.out);
  EXPECT_EQ(nothing["outputs"][0]["records"], 0);
  EXPECT_TRUE(nothing["outputs"][0]["first"].is_null());
  EXPECT_EQ(nothing["export"]["format"], "jsonl");
  EXPECT_EQ(nothing["export"]["units"], "us");
  EXPECT_TRUE(nothing["export"]["weewx_config"].is_null());
}

// Mistakes in export's and repair's values are usage errors in the program's words, and "-" is
// refused where it cannot be a stream: nothing is read or written.
TEST_F(CliJson, ValueMistakesOfExportAndRepairAreUsageErrors) {
  // Each text is the whole of stderr after the program's name, so a change to a message or its
  // hint must be made here too.
  const struct {
    std::vector<std::string> call;
    std::string said;
  } cases[] = {
      {{"export", "--json", "-o", "-", source},
       "--json and -o - both want standard output: write the rows to a file, or leave out --json (try "
       "'orvandel-cli export --help')"},
      {{"export", "--from", "2024-13-01", "-o", "x.csv", source},
       "--from: there is no date '2024-13-01' (try 'orvandel-cli export --help')"},
      {{"export", "--to", "yesterday", "-o", "x.csv", source},
       "--to takes YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DDTHH:MM:SS, not 'yesterday' (try 'orvandel-cli export "
       "--help')"},
      {{"export", "--from", "2024-02-01 24:00", "-o", "x.csv", source},
       "--from: there is no time of day '2024-02-01 24:00' (try 'orvandel-cli export --help')"},
      {{"export", "--from", "2024-03-01", "--to", "2024-02-01", "-o", "x.csv", source},
       "--to is earlier than --from: the span ends before it starts (try 'orvandel-cli export --help')"},
      {{"export", "-y", "99999", "-o", "x.csv", source},
       "--year takes a year from 1 to 9999, not '99999' (try 'orvandel-cli export --help')"},
      {{"export", "--format", "jsonl", "--weewx-config", "i.conf", "-o", "x.jsonl", source},
       "weewx imports CSV: --weewx-config cannot go with --format jsonl (try 'orvandel-cli export --help')"},
      {{"export", "--weewx-config", "i.conf", "-o", "-", source},
       "weewx needs the CSV in a file: --weewx-config cannot go with -o - (try 'orvandel-cli export --help')"},
      {{"export", "-o", "x.csv", "-"},
       "export cannot use standard input or output as SOURCE (a file named '-' is given as ./-) (try "
       "'orvandel-cli export --help')"},
      {{"export", "--weewx-config", "-", "-o", "x.csv", source},
       "export cannot use standard input or output as the weewx configuration (a file named '-' is given as ./-) "
       "(try 'orvandel-cli export --help')"},
      {{"repair", "--drop-before", "2024-13-01", "-o", "x.dat", source},
       "--drop-before takes YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DDTHH:MM:SS, not '2024-13-01' (try "
       "'orvandel-cli repair --help')"},
      {{"repair", "--shift", "2024-01-01..2024-01-02", "-o", "x.dat", source},
       "--shift takes FROM..TO=+MINUTES or FROM..TO=-MINUTES, not '2024-01-01..2024-01-02' (try 'orvandel-cli "
       "repair --help')"},
      {{"repair", "-o", "-", source},
       "repair cannot use standard input or output as OUTPUT (a file named '-' is given as ./-) (try "
       "'orvandel-cli repair --help')"},
      {{"repair", "-o", "x.dat", "-"},
       "repair cannot use standard input or output as SOURCE (a file named '-' is given as ./-) (try "
       "'orvandel-cli repair --help')"},
      {{"info", "--plot", "-", source},
       "info cannot use standard input or output as PICTURE.svg (a file named '-' is given as ./-) (try "
       "'orvandel-cli info --help')"},
      {{"concat", "--plot", "-", "-o", "x.dat", source, source},
       "concat cannot use standard input or output as PICTURE.svg (a file named '-' is given as ./-) (try "
       "'orvandel-cli concat --help')"},
  };
  // One listing serves the whole table, since no call may change the folder.
  const auto before = dir.Entries();
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.call);
    // Status 2 marks a mistake in the command line, apart from the 1 of a refusal.
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(c.call);
    EXPECT_EQ(run.err, "orvandel-cli: " + c.said + "\n");
    // This holds for the call with --json as well: a usage error gives no document.
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(dir.Entries(), before);
}

}  // namespace
}  // namespace orvandel
