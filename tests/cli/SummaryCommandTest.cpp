// orvandel-cli summary as a station keeper reads it and as a script takes it: the columns named
// as promised, rain from the ledger across counter faults, readings lost all day left empty, and
// tables that fit a terminal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "CliRun.h"
#include "support/WeatherRecords.h"

namespace orvandel {
namespace {

using namespace testing;

constexpr const char* kFirstColumns =
    "date,records,coverage_pct,temp_out_min_c,temp_out_min_time,temp_out_max_c,temp_out_max_time,temp_out_mean_c,rain_mm,";

class CliSummary : public ::testing::Test {
 protected:
  TempDir dir;
  std::string source = dir.Path("history.dat");
};

TEST_F(CliSummary, CsvStartsWithTheColumnsPromisedInEitherUnits) {
  WriteFile(source, File36(RainStory36()));
  const CliRun metric = RunCli({"summary", "--utc-offset", "+00:00", "--by", "day", "--format", "csv", source}, "UTC0");
  ASSERT_EQ(metric.status, 0) << metric.err;
  EXPECT_TRUE(metric.out.starts_with(kFirstColumns)) << metric.out;
  const CliRun us = RunCli({"summary", "--utc-offset", "+00:00", "--by", "month", "--format", "csv", "--units", "us", source}, "UTC0");
  ASSERT_EQ(us.status, 0) << us.err;
  EXPECT_TRUE(us.out.starts_with("date,records,coverage_pct,temp_out_min_f,temp_out_min_time,temp_out_max_f,"
                                 "temp_out_max_time,temp_out_mean_f,rain_in,"))
      << us.out;
  EXPECT_NE(us.out.find("\r\n2024-03,12,"), std::string::npos) << us.out;
  EXPECT_NE(us.out.find(",rain_days,frost_days,ice_days,summer_days,hot_days\r\n"), std::string::npos) << us.out;
}

TEST_F(CliSummary, RainAcrossAGlitchAJumpAndAResetIsWhatFell) {
  // Rises of 1.0, 0.5, 1.3 and 0.2 mm, a reset to 0.4 and a rise of 0.2: 3.6 mm. The glitch to
  // 0.0 and its return, and the jump of 108.8 mm, are no rain; the first record's rain is unknown.
  WriteFile(source, File36(RainStory36()));
  const CliRun run = RunCli({"summary", "--utc-offset", "+00:00", "--by", "day", "--json", source}, "UTC0");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto document = nlohmann::json::parse(run.out);
  ASSERT_EQ(document["periods"].size(), 1u);
  const auto& day = document["periods"][0];
  EXPECT_EQ(day["date"], "2024-03-01");
  EXPECT_EQ(day["rain_mm"], 3.6);
  EXPECT_EQ(day["rain_missing"], 2);
  EXPECT_NE(run.err.find("Readings: rain counter jump of 108.8 mm at 2024-03-01 03:25"), std::string::npos) << run.err;
}

TEST_F(CliSummary, AnOutdoorSensorLostAllDayLeavesItsValuesEmpty) {
  std::vector<Bytes> records;
  for (int hour = 0; hour < 24; ++hour) records.push_back(Weather36(Stamp(2024, 5, 1, hour), 1.0f, 81.1f));
  for (int hour = 0; hour < 24; ++hour) records.push_back(Weather36(Stamp(2024, 5, 2, hour), 1.0f, 10.0f + hour % 2));
  WriteFile(source, File36(records));
  const CliRun run = RunCli({"summary", "--utc-offset", "+00:00", "--by", "day", "--format", "jsonl", source}, "UTC0");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  const auto lost = nlohmann::json::parse(lines[0]);
  EXPECT_TRUE(lost["temp_out_min_c"].is_null());
  EXPECT_TRUE(lost["temp_out_mean_c"].is_null());
  EXPECT_TRUE(lost["heating_degree_days_c"].is_null());
  EXPECT_EQ(lost["temp_out_missing"], 24);
  EXPECT_EQ(lost["temp_in_mean_c"], 21.0);
  const auto kept = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(kept["temp_out_min_c"], 10.0);
  EXPECT_EQ(kept["temp_out_max_c"], 11.0);
  EXPECT_EQ(kept["temp_out_max_time"], "2024-05-02T01:00:00Z");
  EXPECT_EQ(kept["temp_out_mean_c"], 10.5);
  EXPECT_EQ(kept["coverage_pct"], 100.0);
  EXPECT_EQ(kept["rain_max_hour_mm"], 0.0);  // a dry day: no hour was the wettest
  EXPECT_TRUE(kept["rain_max_hour_time"].is_null());
  // The table's empty cells are explained below it.
  const CliRun text = RunCli({"summary", "--by", "day", source}, "UTC0");
  EXPECT_NE(text.out.find("\nRecords without a reading: outdoor temperature 24, rain 1\n"), std::string::npos)
      << text.out;
}

TEST_F(CliSummary, TablesFitEightyColumns) {
  std::vector<Bytes> records;
  for (int day = 1; day <= 62; ++day)
    for (int hour = 0; hour < 24; hour += 3)
      records.push_back(Weather36(Stamp(2023, 12, 1, hour) + static_cast<std::uint32_t>((day - 1) * 86400),
                                  static_cast<float>(day), -25.5f + static_cast<float>(hour)));
  WriteFile(source, File36(records));
  for (const char* by : {"day", "month", "year"}) {
    for (const char* units : {"metric", "us"}) {
    const CliRun run = RunCli({"summary", "--utc-offset", "+00:00", "--units", units, "--by", by, source}, "UTC0");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& line : Lines(run.out)) {
      const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
      EXPECT_LE(columns, 80) << by << ": " << line;
    }
    }
  }
  const CliRun days = RunCli({"summary", "--utc-offset", "+00:00", "--by", "day", source}, "UTC0");
  // A table per month, its days below, the month's means and extremes last.
  EXPECT_NE(days.out.find("December 2023\nDay   Mean   High  Time    Low  Time    HDD   CDD   Rain  Wind  High  Time  Dir\n"),
            std::string::npos)
      << days.out;
  EXPECT_NE(days.out.find("\n  1  -15.0   -4.5 21:00  -25.5 00:00   33.3   0.0"), std::string::npos) << days.out;
  EXPECT_NE(days.out.find("January 2024\n"), std::string::npos);
  // A month's degree days run to thousands over a year: whole ones below the days and the months.
  EXPECT_NE(days.out.find("\n     -15.0   -4.5     1  -25.5     1   1032     0"), std::string::npos) << days.out;
  const CliRun months = RunCli({"summary", "--utc-offset", "+00:00", "--by", "month", source}, "UTC0");
  // Each year's months, then the year's totals with the month of its extremes.
  EXPECT_NE(months.out.find("\n Dec -15.0  -4.5   1 -25.5   1   1032     0"), std::string::npos) << months.out;
  EXPECT_NE(months.out.find("\nYear -15.0  -4.5 Dec -25.5 Dec   1032     0"), std::string::npos) << months.out;
  EXPECT_NE(months.out.find("\nYear -15.0  -4.5 Jan -25.5 Jan   1032     0"), std::string::npos) << months.out;
}

// The chart is saved as every picture is: an existing one kept without --force and replaced with
// it, and never written over the source, by its own name or through a link, --force or not.
TEST_F(CliSummary, ChartRefusesToLandOnAPictureOrTheSource) {
  std::vector<Bytes> records;
  for (int day = 1; day <= 3; ++day)
    for (int hour = 0; hour < 24; ++hour) records.push_back(Weather36(Stamp(2024, 5, day, hour), 1.0f, 10.0f + hour % 5));
  const Bytes file = File36(records);
  WriteFile(source, file);
  const std::string chart = dir.Path("weather.svg");
  WriteFile(chart, Bytes{std::byte{'o'}, std::byte{'l'}, std::byte{'d'}});
  const CliRun kept = RunCli({"summary", "--utc-offset", "+00:00", "--plot", chart, source}, "UTC0");
  EXPECT_EQ(kept.status, 4);
  EXPECT_NE(kept.err.find("weather.svg"), std::string::npos) << kept.err;
  EXPECT_EQ(kept.out, "");
  EXPECT_EQ(ReadFile(chart).size(), 3u);

  const CliRun replaced = RunCli({"summary", "--utc-offset", "+00:00", "--by", "day", "--format", "csv", "--plot", chart, "-f", source}, "UTC0");
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_TRUE(replaced.out.starts_with(kFirstColumns)) << "the chart's news stays out of the CSV";
  const Bytes drawn = ReadFile(chart);
  const std::string svg(reinterpret_cast<const char*>(drawn.data()), drawn.size());
  EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 80);
  EXPECT_NE(svg.find("history.dat: weather from 2024-05-01 to 2024-05-03</text>"), std::string::npos);

  std::vector<std::string> names = {source, dir.Path(".") + "/history.dat"};
  if (MadeSymlink(source, dir.Path("link.svg"))) names.push_back(dir.Path("link.svg"));
  for (const std::string& named : names) {
    const CliRun refused = RunCli({"summary", "--utc-offset", "+00:00", "--plot", named, "--force", source}, "UTC0");
    EXPECT_EQ(refused.status, 4) << named;
    EXPECT_NE(refused.err.find("it is the source"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadFile(source), file) << named;
  }
}

TEST_F(CliSummary, AFileThatCannotBeReadIsNamed) {
  const CliRun run = RunCli({"summary", "--utc-offset", "+00:00", dir.Path("nosuch.dat")}, "UTC0");
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("nosuch.dat"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace orvandel
