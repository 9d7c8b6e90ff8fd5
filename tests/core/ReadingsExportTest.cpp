// The export of readings as users rely on it: exact CSV and JSON Lines rows, missing values as
// empty cells, the time basis, spans, the relative pressure offset, notes for odd flags and the
// rain ledger's faults, its rain and intervals, the weewx configuration, and outputs that are whole or not there at all.
#include <gtest/gtest.h>

#include <bit>

#include "core/time/CalendarYear.h"
#include "core/Errors.h"
#include "core/readings/RainFaultText.h"
#include "core/export/ReadingsExport.h"
#include "core/export/WeewxImportConfig.h"
#include "support/FaultyFileSystem.h"
#include "support/HistoryFixtures.h"
#include "support/WeatherRecords.h"

namespace orvandel {
namespace {

using namespace testing;

// The length is passed along with the pointer, so a zero byte would not cut the text short and the
// comparisons see each CR and LF of the file.
std::string Text(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// googletest builds a new fixture for each test, so every test starts with its own directory and
// an empty list of notes. The members are initialised in the order they stand here: source and
// output are built from dir, so dir has to stay above them.
class ReadingsExport : public ::testing::Test {
 protected:
  TempDir dir;
  std::string source = dir.Path("history.dat");
  std::string output = dir.Path("out.csv");
  // UTC is local time plus the bias in minutes: 13:00 local and -60 give 12:00 UTC. The local
  // times, spans and epochs expected below rest on this value.
  ScopedBias bias{-60};  // local standard time is UTC+1
  std::vector<std::string> notes;

  // Runs an export that is expected to succeed, with an empty result text. The settings come by
  // value, so installing the note callback leaves the caller's copy alone. Tests of failing runs
  // call ExportReadings directly, because the check on the result would fail here.
  ExportOutcome Export(ExportSettings settings = {}, const OperationOptions& options = {}) {
    // This replaces whatever callback the caller set. Notes add up over several calls within one
    // test, since nothing clears the list.
    settings.note = [this](const std::string& note) { notes.push_back(note); };
    ExportOutcome outcome;
    ResultText result;
    ExportReadings(source, output, settings, outcome, result, options);
    EXPECT_EQ(result, "");
    return outcome;
  }
};

// Fifteen columns. The last three are worked out rather than read from a field: the dew point from
// outdoor temperature and humidity, rain and interval from neighbouring records. There is no
// relative pressure, because 36-byte records store none and no offset is set.
constexpr const char* kHeader36 =
    "time_utc,time_local,epoch,pressure_abs_hpa,wind_speed_ms,wind_dir_deg,wind_dir,rain_total_mm,"
    "temp_in_c,temp_out_c,humidity_in_pct,humidity_out_pct,dewpoint_c,rain_mm,interval_min\r\n";

TEST_F(ReadingsExport, CsvRowsHoldEveryReadingWithTheFewestDigits) {
  // The second record carries 81.1, the station's value for a lost outdoor sensor, so both its
  // outdoor temperature and its dew point must come out as empty cells. The rain total goes from
  // 10.5 to 10.8 to give one rain amount.
  WriteFile(source, File36({Weather36(Stamp(2024, 3, 1, 12, 0)), Weather36(Stamp(2024, 3, 1, 12, 5), 10.8f, 81.1f)}));
  const ExportOutcome outcome = Export();
  // The first row has no rain, as no total precedes it, but it does have an interval, taken from
  // the spacing of the two records. As floats, 10.8 - 10.5 lies slightly above 0.3, and the cell
  // must still read 0.3.
  EXPECT_EQ(Text(ReadFile(output)),
            std::string(kHeader36) +
                "2024-03-01T12:00:00Z,2024-03-01 13:00:00,1709294400,1001.2,4.1,90,E,10.5,21,12.3,40,80,8.946276,,5\r\n"
                "2024-03-01T12:05:00Z,2024-03-01 13:05:00,1709294700,1001.2,4.1,90,E,10.8,21,,40,80,,0.3,5\r\n");
  EXPECT_EQ(outcome.rows, 2);
  EXPECT_EQ(outcome.usualIntervalMinutes, 5);
  EXPECT_TRUE(notes.empty());
  // Listing the whole directory shows that the run left no temporary file beside the output.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"history.dat", "out.csv"}));
}

TEST_F(ReadingsExport, JsonLinesUseTheSameNamesAndNullForMissing) {
  // With a single record there is no neighbour to measure against, so interval_min is null here as
  // well as rain_mm. In the two-record CSV test the first row does get its interval.
  WriteFile(source, File36({Weather36(Stamp(2024, 3, 1, 12, 0), 10.5f, 81.1f)}));
  ExportSettings settings;
  settings.format = ExportFormat::JsonLines;
  Export(settings);
  // Lines end in a bare LF here, unlike the CR LF of the CSV. Numbers stay unquoted and keep the
  // digits they have in the CSV.
  EXPECT_EQ(Text(ReadFile(output)),
            "{\"time_utc\":\"2024-03-01T12:00:00Z\",\"time_local\":\"2024-03-01 13:00:00\",\"epoch\":1709294400,"
            "\"pressure_abs_hpa\":1001.2,\"wind_speed_ms\":4.1,\"wind_dir_deg\":90,\"wind_dir\":\"E\","
            "\"rain_total_mm\":10.5,\"temp_in_c\":21,\"temp_out_c\":null,\"humidity_in_pct\":40,"
            "\"humidity_out_pct\":80,\"dewpoint_c\":null,\"rain_mm\":null,\"interval_min\":null}\n");
}

TEST_F(ReadingsExport, UsUnitsRenameAndConvert) {
  // Values with short results in US units: 25.4 mm is 1 inch, 21 °C is 21 * 1.8 + 32 = 69.8 °F and
  // 50 °C is 122 °F.
  WriteFile(source, File36({Weather36(Stamp(2024, 3, 1, 12, 0), 25.4f, 100.0f - 50.0f)}));
  ExportSettings settings;
  settings.units = UnitSystem::Us;
  Export(settings);
  const std::string text = Text(ReadFile(output));
  // The unit is part of the column name, so the names change with the values. Wind direction,
  // humidity and interval have the same unit in both systems and keep theirs.
  EXPECT_EQ(text.substr(0, text.find("\r\n")),
            "time_utc,time_local,epoch,pressure_abs_inhg,wind_speed_mph,wind_dir_deg,wind_dir,rain_total_in,"
            "temp_in_f,temp_out_f,humidity_in_pct,humidity_out_pct,dewpoint_f,rain_in,interval_min");
  EXPECT_NE(text.find(",1,69.8,122,40,80,"), std::string::npos) << text;  // 25.4 mm, 21 °C, 50 °C
}

// 56-byte records keep local standard time; UTC is that less the offset.
TEST_F(ReadingsExport, FiftySixByteFilesGiveEveryColumnAndSkipRecordsWithoutADate) {
  Bytes record = Record56(Date(2024, 7, 1, 14, 30));
  const float values[] = {990.5f, 1012.0f, 2.0f};
  // Offsets 8, 12 and 16 hold absolute pressure, relative pressure and wind speed. Offset 20 is
  // skipped because the direction there is an integer, not a float: 8 steps of 22.5 degrees give
  // 180, S.
  for (int i = 0; i < 3; ++i) PutF32(record, 8 + 4 * i, values[i]);
  PutU32(record, 20, 8);
  const float rest[] = {6.5f, 300.25f, 0.5f, 22.0f, 18.0f, 50.0f, 60.0f};
  // Offsets 24 to 48: gust, rain total, new rain, indoor and outdoor temperature, indoor and
  // outdoor humidity.
  for (int i = 0; i < 7; ++i) PutF32(record, 24 + 4 * i, rest[i]);
  Bytes undated = record;
  // The date is an eight-byte double with its low word first. All mantissa bits set under the high
  // word 0x7FFFFFFF make it a NaN, which stands for no point in time.
  PutU32(undated, 0, 0xFFFFFFFF);
  PutU32(undated, 4, 0x7FFFFFFF);  // NaN
  WriteFile(source, File56({record, undated}));
  const ExportOutcome outcome = Export();
  // July still gets one hour, 14:30 to 13:30 UTC, as the files know no summer time. The stored 0.5
  // shows up in rain_new_mm while rain_mm stays empty: that column comes from the ledger, which
  // needs an earlier record. The interval is empty for the same reason.
  EXPECT_EQ(Text(ReadFile(output)),
            "time_utc,time_local,epoch,pressure_abs_hpa,pressure_rel_hpa,wind_speed_ms,wind_gust_ms,"
            "wind_dir_deg,wind_dir,rain_total_mm,rain_new_mm,temp_in_c,temp_out_c,humidity_in_pct,"
            "humidity_out_pct,dewpoint_c,rain_mm,interval_min\r\n"
            "2024-07-01T13:30:00Z,2024-07-01 14:30:00,1719840600,990.5,1012,2,6.5,180,S,300.25,0.5,22,18,50,60,"
            "10.114855,,\r\n");
  // The undated record gives no row but is counted in both figures, so rows and recordsRead may
  // differ.
  EXPECT_EQ(outcome.withoutDate, 1);
  EXPECT_EQ(outcome.recordsRead, 2);
}

TEST_F(ReadingsExport, SpansAndThePressureOffsetShapeTheRows) {
  // Two pairs of records one minute apart, each pair straddling an edge of the local year 2024,
  // which runs from 23:00 UTC to 23:00 UTC.
  WriteFile(source, File36({Weather36(Stamp(2023, 12, 31, 22, 59)), Weather36(Stamp(2023, 12, 31, 23, 0)),
                            Weather36(Stamp(2024, 12, 31, 22, 59)), Weather36(Stamp(2024, 12, 31, 23, 0))}));
  ExportSettings settings;
  // Span limits are milliseconds of local time, hence days times 86,400,000. The start belongs to
  // the span: the record at 23:00 UTC is 00:00 local and is kept.
  settings.from = DayOfDate(2024, 1, 1) * 86'400'000;  // local: 2023-12-31 23:00 UTC on
  settings.until = DayOfDate(2025, 1, 1) * 86'400'000;
  settings.pressureOffset = 12.5f;
  const ExportOutcome outcome = Export(settings);
  const std::string text = Text(ReadFile(output));
  EXPECT_EQ(outcome.rows, 2);
  // The offset brings in a relative pressure column that 36-byte files do not store, right after
  // the absolute one: 1001.2 + 12.5 = 1013.7.
  EXPECT_NE(text.find("pressure_abs_hpa,pressure_rel_hpa,"), std::string::npos);
  EXPECT_NE(text.find("2023-12-31T23:00:00Z,2024-01-01 00:00:00,1704063600,1001.2,1013.7,"), std::string::npos)
      << text;
  EXPECT_NE(text.find("2024-12-31T22:59:00Z"), std::string::npos);
  // The end is exclusive. This record is at 2025-01-01 00:00 local, exactly the limit, and must
  // not appear, while the one a minute earlier does.
  EXPECT_EQ(text.find("2024-12-31T23:00:00Z"), std::string::npos);
}

TEST_F(ReadingsExport, OddFlagsAreToldOnceAndRainFaultsEachUpToALimit) {
  // Two records with the same odd flag, where one note is expected. Their equal totals of 5.0 add
  // no rain fault of their own.
  std::vector<Bytes> records = {Weather36(Stamp(2024, 1, 1), 5.0f, 1.0f, 3), Weather36(Stamp(2024, 1, 1, 0, 1), 5.0f, 1.0f, 3)};
  // Each round adds a 9.0 followed by a 1.5, which makes one fault, so the loop yields two more
  // than are told one by one.
  for (int i = 0; i < kRainFaultsTold + 2; ++i) {
    records.push_back(Weather36(Stamp(2024, 1, 2, 0, 2 * i), 9.0f));
    records.push_back(Weather36(Stamp(2024, 1, 2, 0, 2 * i + 1), 1.5f));
  }
  WriteFile(source, File36(records));
  const ExportOutcome outcome = Export();
  // Every 1.5 between two 9.0 is a glitch; the last, with nothing after it, a reset.
  EXPECT_EQ(outcome.rainFaults, kRainFaultsTold + 2);
  // One note for the flag, kRainFaultsTold for single faults and one that sums up the rest. The
  // check is an ASSERT because the lines below index into the list.
  ASSERT_EQ(notes.size(), 1 + kRainFaultsTold + 1);
  EXPECT_EQ(notes[0], "Record 1 has the flag 3 where every known file has 1: its readings may be in other units");
  // Records are numbered from 1 over the whole file: two flagged ones, then 9.0 as record 3 and
  // 1.5 as record 4. Its stamp of 00:01 UTC is told as 01:01 local time.
  EXPECT_EQ(notes[1],
            "Readings: rain total glitch from 9.0 mm to 1.5 mm at 2024-01-02 01:01 (record 4): back at the next "
            "record, so no reading and no rain");
  EXPECT_EQ(notes.back(), "Readings: 2 more rain faults");
}

// Each rule of the rain ledger and an interval change, as the rows show them, and the span told.
TEST_F(ReadingsExport, RainAndIntervalColumnsFollowTheLedger) {
  WriteFile(source, File36(RainStory36()));
  const ExportOutcome outcome = Export();
  std::vector<std::string> rain, intervals;
  const std::string text = Text(ReadFile(output));
  // Starts behind the header and moves from one CR LF to the next, so it depends on each row, the
  // last one included, ending in CR LF.
  for (std::size_t at = text.find("\r\n") + 2; at < text.size(); at = text.find("\r\n", at) + 2) {
    const std::string line = text.substr(at, text.find("\r\n", at) - at);
    // Rain and interval are the last two cells, so they are cut out from the right and the columns
    // before them do not matter. A row ending in ",0.3,5" gives "0.3" and "5".
    const std::size_t last = line.rfind(','), before = line.rfind(',', last - 1);
    rain.push_back(line.substr(before + 1, last - before - 1));
    intervals.push_back(line.substr(last + 1));
  }
  // Two cells are empty for different reasons: row 1 has no earlier total, row 6 is the glitch and
  // has no reading. The counter jump in row 9 gives 0, and the reset in row 11 books the 0.4
  // counted since.
  EXPECT_EQ(rain, (std::vector<std::string>{"", "0", "1", "0", "0.5", "", "0", "1.3", "0", "0.2", "0.4", "0.2"}));
  // Four hourly records are followed by eight at five minutes. Row 1 shows 60, the distance to its
  // successor, and not the usual interval of 5, which is the more frequent one.
  EXPECT_EQ(intervals, (std::vector<std::string>{"60", "60", "60", "60", "5", "5", "5", "5", "5", "5", "5", "5"}));
  EXPECT_EQ(outcome.rainFaults, 3);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[1], "Readings: rain counter jump of 108.8 mm at 2024-03-01 04:25 (record 9): not rain");
  EXPECT_EQ(notes[2],
            "Readings: rain counter reset from 141.8 mm to 0.4 mm at 2024-03-01 04:35 (record 11): 0.4 mm since the "
            "reset booked as rain");
  EXPECT_EQ(outcome.usualIntervalMinutes, 5);
  // Both ends are optional, so they are checked with an ASSERT before being dereferenced.
  ASSERT_TRUE(outcome.first && outcome.last);
  EXPECT_EQ(outcome.first->record, 1);
  EXPECT_EQ(outcome.first->epoch, 1709251200);  // 2024-03-01 00:00 UTC
  EXPECT_EQ(outcome.last->record, 12);
  EXPECT_EQ(outcome.last->epoch, 1709251200 + 3 * 3600 + 40 * 60);
}

// A span's first row has its rain and interval: the records before it went through the ledger.
TEST_F(ReadingsExport, ASpanKeepsTheRainOfItsFirstRow) {
  WriteFile(source, File36(RainStory36()));
  ExportSettings settings;
  // Local 04:20 is 03:20 UTC. Records 1 to 4 lie at 00:00 to 03:00 UTC and the next ones five
  // minutes apart, so 03:20 is the fourth after them, record 8.
  settings.from = (DayOfDate(2024, 3, 1) * 24 + 4) * 3'600'000 + 20 * 60'000;  // local 04:20, record 8
  const ExportOutcome outcome = Export(settings);
  // Records 8 to 12 remain. The first keeps the 1.3 mm it has in the full export, which could not
  // be computed from the rows of the span alone, and its number still counts from the start of the
  // file.
  EXPECT_EQ(outcome.rows, 5);
  EXPECT_NE(Text(ReadFile(output)).find(",1.3,5\r\n"), std::string::npos);
  EXPECT_EQ(outcome.first->record, 8);
  EXPECT_EQ(outcome.rainFaults, 2);  // the glitch lies before the span
}

TEST_F(ReadingsExport, TheWeewxConfigurationMapsEveryImportedColumn) {
  // Ten minutes between the records become "interval = 10" in the configuration.
  WriteFile(source, File36({Weather36(Stamp(2024, 3, 1, 12, 0)), Weather36(Stamp(2024, 3, 1, 12, 10))}));
  ExportSettings settings;
  settings.weewxConfigPath = dir.Path("import.conf");
  // The file line must carry this path as given, not the path the CSV was written to.
  settings.csvAbsolutePath = "/data/out.csv";
  Export(settings);
  // The field map leaves out time_utc, time_local, wind_dir, rain_total_mm and dewpoint_c. The
  // time is taken from epoch alone, which needs no time zone.
  EXPECT_EQ(Text(ReadFile(dir.Path("import.conf"))),
            "# weewx import configuration for a CSV export of a station history file.\n"
            "# Use: weectl import --import-config=THIS_FILE (add --dry-run to try it first)\n"
            "\n"
            "source = CSV\n"
            "\n"
            "[CSV]\n"
            "    file = /data/out.csv\n"
            "    delimiter = ','\n"
            "    decimal = '.'\n"
            "    interval = 10\n"
            "    qc = True\n"
            "    calc_missing = True\n"
            "    ignore_invalid_data = True\n"
            "    wind_direction = 0, 360\n"
            "\n"
            "    [[FieldMap]]\n"
            "        [[[dateTime]]]\n"
            "            source_field = epoch\n"
            "            unit = unix_epoch\n"
            "        [[[pressure]]]\n"
            "            source_field = pressure_abs_hpa\n"
            "            unit = hPa\n"
            "        [[[windSpeed]]]\n"
            "            source_field = wind_speed_ms\n"
            "            unit = meter_per_second\n"
            "        [[[windDir]]]\n"
            "            source_field = wind_dir_deg\n"
            "            unit = degree_compass\n"
            "        [[[inTemp]]]\n"
            "            source_field = temp_in_c\n"
            "            unit = degree_C\n"
            "        [[[outTemp]]]\n"
            "            source_field = temp_out_c\n"
            "            unit = degree_C\n"
            "        [[[inHumidity]]]\n"
            "            source_field = humidity_in_pct\n"
            "            unit = percent\n"
            "        [[[outHumidity]]]\n"
            "            source_field = humidity_out_pct\n"
            "            unit = percent\n"
            "        [[[rain]]]\n"
            "            source_field = rain_mm\n"
            "            unit = mm\n"
            "        [[[interval]]]\n"
            "            source_field = interval_min\n"
            "            unit = minute\n");
  // weewx differences a field marked cumulative. rain_mm already holds the rain of each interval,
  // so such a mark would difference it a second time.
  EXPECT_EQ(Text(ReadFile(dir.Path("import.conf"))).find("cumulative"), std::string::npos);
}

// As weewx's reader (configobj) reads a value back: "#" would start a comment, "," a list.
TEST(WeewxImportConfig, ThePathIsQuotedWhereTheReaderWouldCutIt) {
  struct Case {
    std::string path;
    std::string written;
  };
  // The cases climb through the quoting: plain text as it is, double quotes for "#", a comma or a
  // leading space, single quotes if the path holds double ones, and triple double quotes if it
  // holds both.
  const Case cases[] = {
      {"/data/out.csv", "/data/out.csv"},
      {"/data/Wetter #2/out.csv", "\"/data/Wetter #2/out.csv\""},
      {"/data/a,b/out.csv", "\"/data/a,b/out.csv\""},
      {" /lead.csv", "\" /lead.csv\""},
      {"/d/say \"hi\"/x.csv", "'/d/say \"hi\"/x.csv'"},
      {"/d/it's \"q\"/x.csv", "\"\"\"/d/it's \"q\"/x.csv\"\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConfigValue(c.path), c.written) << c.path;
    const std::string text =
        WeewxImportConfig({c.path, ExportColumns(HistoryFormat::Records36, false), UnitSystem::Metric, 5});
    // Checks the same path inside a whole configuration, so that the quoting is applied there and
    // not just offered by ConfigValue.
    EXPECT_NE(text.find("    file = " + c.written + "\n"), std::string::npos) << text;
  }
}

TEST(WeewxImportConfig, UsUnitsBarometerGustAndAnUnknownInterval) {
  // No interval is given, so the configuration must say "derive", which lets weewx work it out
  // from the times. The 56-byte kind brings the stored relative pressure, mapped to barometer, and
  // the gust.
  const std::string text =
      WeewxImportConfig({"/x.csv", ExportColumns(HistoryFormat::Records56, false), UnitSystem::Us, std::nullopt});
  EXPECT_NE(text.find("    interval = derive\n"), std::string::npos);
  EXPECT_NE(text.find("[[[barometer]]]\n            source_field = pressure_rel_inhg\n            unit = inHg\n"),
            std::string::npos);
  EXPECT_NE(text.find("[[[windGust]]]\n            source_field = wind_gust_mph\n            unit = mile_per_hour\n"),
            std::string::npos);
  EXPECT_NE(text.find("[[[rain]]]\n            source_field = rain_in\n            unit = inch\n"), std::string::npos);
  EXPECT_EQ(text.find("rain_new"), std::string::npos);  // the ledger's rain feeds weewx's rain
  EXPECT_EQ(text.find("rain_total"), std::string::npos);
}

// A disk that fills, a source that shrinks, a stop asked for: the old output stays, nothing is left.
TEST_F(ReadingsExport, AFailedRunLeavesTheOldOutputAndNoTemporaryFile) {
  std::vector<Bytes> records;
  // 20,000 records make 20,000 * 36 + 28 = 720,028 bytes. That puts the source's end at 300,000 in
  // the middle of the reading, and the output grows well past the 100,000 bytes of the full disk.
  for (int i = 0; i < 20000; ++i) records.push_back(Weather36(Stamp(2024, 1, 1) + 60 * i));
  WriteFile(source, File36(records));
  WriteFile(output, {std::byte{'o'}, std::byte{'l'}, std::byte{'d'}});
  const std::string config = dir.Path("import.conf");
  // The faults strike at three stages: while writing, while reading, and when the finished file is
  // to take its place.
  for (Faults faults : {DiskFullAfter(100'000), SourceEndsAt(300'000), RenameFails()}) {
    FaultyFileSystem files(faults);
    OperationOptions options;
    options.fileSystem = &files;
    ExportSettings settings;
    settings.weewxConfigPath = config;
    ExportOutcome outcome;
    ResultText result;
    EXPECT_THROW(ExportReadings(source, output, settings, outcome, result, options), IoError);
    // Without this check an IoError from some other cause would pass for the injected fault.
    EXPECT_TRUE(files.Struck());
    EXPECT_EQ(Text(ReadFile(output)), "old");
    // The configuration was asked for too, so the listing also shows that no import.conf appears
    // when the export fails.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"history.dat", "out.csv"}));
  }
  OperationOptions cancelled;
  // The answer is yes from the first time it is asked. A stop has its own exception type, so
  // callers can tell it from an I/O error.
  cancelled.cancelled = [] { return true; };
  ExportOutcome outcome;
  ResultText result;
  EXPECT_THROW(ExportReadings(source, output, {}, outcome, result, cancelled), Cancelled);
  EXPECT_EQ(Text(ReadFile(output)), "old");
}

TEST_F(ReadingsExport, RefusalsComeBackAsResultTexts) {
  // These refusals come back as a text in result without an exception, in contrast to the faults
  // in the middle of a run above.
  struct Case {
    const char* what;
    std::string source;
    std::string output;
    std::string config;
    std::string_view result;
  };
  WriteFile(source, File36({Weather36(Stamp(2024, 1, 1))}));
  WriteFile(dir.Path("small"), Bytes(10));
  // 101 - 28 = 73 is one more than 2 * 36, and 101 leaves 45 when divided by 56.
  WriteFile(dir.Path("junk"), Bytes(101, std::byte{0xFF}));  // neither 36 N + 28 nor 56 N
  const Case cases[] = {
      {"missing source", dir.Path("none"), output, "", messages::kSourceOpenFailed},
      {"too small", dir.Path("small"), output, "", messages::kNoData},
      {"no history file", dir.Path("junk"), output, "", messages::kWrongFormat},
      {"output folder missing", source, dir.Path("no/out.csv"), "", messages::kExtractOutputFailed},
      {"config folder missing", source, output, dir.Path("no/import.conf"), kWeewxConfigFailed},
  };
  for (const Case& c : cases) {
    ExportSettings settings;
    settings.weewxConfigPath = c.config;
    ExportOutcome outcome;
    ResultText result;
    ExportReadings(c.source, c.output, settings, outcome, result);
    EXPECT_EQ(result, c.result) << c.what;
    // This looks at the fixture's output path in each case. It matters most in the last one, where
    // the CSV itself could have been written but must not remain when its configuration cannot be.
    // A file left by one case would also fail those after it.
    EXPECT_FALSE(std::filesystem::exists(FsPath(output))) << c.what;
  }
}

}  // namespace
}  // namespace orvandel
