// What the command line says keeps to what it means: a file that cannot be read is named so, times
// before 1899-12-30 get the same UTC in info as in export, a year before 0 is ISO 8601, split's JSON
// counts its source, and a dry run under an unknown zone labels its times as the zone it took.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace orvandel {
namespace {

using namespace testing;

using WordKept = CliFolder;

TEST_F(WordKept, AFileThatCannotBeReadIsNamedSo) {
  const CliRun run = RunCli({"info", dir.Path("nosuch.dat")});
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.out.find("Kind          cannot be read: No such file or directory"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("not a history file"), std::string::npos) << run.out;
}

// 1899-12-30 00:00 and, on the clock of 56-byte files, -1.25 days (1899-12-29 06:00), under UTC+2.
TEST_F(WordKept, TimesBeforeTheClocksStartGetOneUtc) {
  WriteFile(source, File56({Record56(0.0), Record56(-1.25)}));
  const CliRun info = RunCli({"info", source}, "EET-2");
  EXPECT_NE(info.out.find("1899-12-30 00:00:00 (1899-12-29 22:00:00 UTC)"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("1899-12-29 06:00:00 (1899-12-29 04:00:00 UTC)"), std::string::npos) << info.out;
  const CliRun json = RunCli({"info", "--json", source}, "EET-2");
  EXPECT_EQ(nlohmann::json::parse(json.out)["files"][0]["first"]["utc"], "1899-12-29T22:00:00Z") << json.out;
  const CliRun rows = RunCli({"export", "-o", "-", source}, "EET-2");
  EXPECT_NE(rows.out.find("\n1899-12-29T22:00:00Z,1899-12-30 00:00:00,"), std::string::npos) << rows.out;
  EXPECT_NE(rows.out.find("\n1899-12-29T04:00:00Z,1899-12-29 06:00:00,"), std::string::npos) << rows.out;
}

TEST_F(WordKept, AYearBeforeZeroIsWrittenAsIso8601) {
  WriteFile(source, File56({Record56(-1e6), Record56(-1e6 + 0.5)}));
  const CliRun json = RunCli({"info", "--json", source}, "UTC0");
  const nlohmann::json first = nlohmann::json::parse(json.out)["files"][0]["first"];
  EXPECT_EQ(first["local"], "-0838-02-02T00:00:00Z") << json.out;
  EXPECT_EQ(first["utc"], "-0838-02-02T00:00:00Z") << json.out;
}

TEST_F(WordKept, SplitsJsonCountsItsSource) {
  WriteThreeYears();
  const CliRun run = RunCli({"split", "--json", "--dry-run", source});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json sources = nlohmann::json::parse(run.out)["sources"];
  ASSERT_EQ(sources.size(), 1u) << run.out;
  EXPECT_EQ(sources[0]["records_read"], 4) << run.out;
  EXPECT_EQ(sources[0]["records_kept"], 4) << run.out;
}

TEST_F(WordKept, AnUnknownZoneLabelsItsTimesUtc) {
  WriteThreeYears();
  const CliRun run = RunCli({"concat", "--dry-run", "-o", output, source, source}, "Bad/Zone");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("record times are shown in UTC"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("(first and last record, UTC)"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("local standard time"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace orvandel
