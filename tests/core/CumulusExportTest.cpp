// The Cumulus export as a Cumulus user relies on it: the month files' names and months, every
// field of a line against values worked out by hand, the day's rain across a counter jump and
// midnight, missing readings as empty fields, US units, and a folder that changes whole or not at
// all.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Errors.h"
#include "core/export/CumulusExport.h"
#include "core/export/CumulusFileName.h"
#include "core/export/WeewxCumulusConfig.h"
#include "support/FaultyFileSystem.h"
#include "support/HistoryFixtures.h"
#include "support/WeatherRecords.h"

namespace orvandel {
namespace {

using namespace testing;

std::string Text(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// A 56-byte record with every reading given: relative pressure 1013.4 hPa (absolute 1001.2), wind
// from the east, gust 7.5 m/s, 21 °C and 40 % inside.
Bytes Weather56(DateTime time, float outdoor, float humidity, float wind, float rainTotal) {
  Bytes record = Record56(time);
  PutF32(record, 8, 1001.2f);
  PutF32(record, 12, 1013.4f);
  PutF32(record, 16, wind);
  PutU32(record, 20, 4);
  PutF32(record, 24, 7.5f);
  PutF32(record, 28, rainTotal);
  PutF32(record, 32, 0.0f);
  PutF32(record, 36, 21.0f);
  PutF32(record, 40, outdoor);
  PutF32(record, 44, 40.0f);
  PutF32(record, 48, humidity);
  return record;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = line.find_first_of(",\r", start)) != std::string::npos; start = end + 1)
    fields.push_back(line.substr(start, end - start));
  return fields;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end + 1 - start));
  return lines;
}

class CumulusExport : public ::testing::Test {
 protected:
  TempDir dir;
  std::string folder = Utf8(dir.root());
  std::string source = dir.Path("history.dat");
  ScopedBias bias{0};  // local standard time is UTC
  std::vector<std::string> notes;

  CumulusOutcome Export(CumulusSettings settings = {}, const OperationOptions& options = {}) {
    settings.note = [this](const std::string& note) { notes.push_back(note); };
    CumulusOutcome outcome;
    ResultText result;
    ExportCumulus(source, folder, settings, outcome, result, options);
    EXPECT_EQ(result, "");
    return outcome;
  }
  std::string Month(const std::string& name) { return Text(ReadFile(dir.Path(name))); }
};

TEST(CumulusFileName, EnglishMonthAndTwoDigitsOfTheYear) {
  struct Case {
    std::int64_t year;
    int month;
    const char* name;
  };
  for (const Case& c : {Case{2024, 3, "Mar24log.txt"}, Case{2009, 8, "Aug09log.txt"}, Case{2000, 1, "Jan00log.txt"},
                        Case{1999, 12, "Dec99log.txt"}, Case{2031, 9, "Sep31log.txt"}})
    EXPECT_EQ(CumulusLogFileName(c.year, c.month), c.name);
  EXPECT_EQ(MonthText(2024, 3), "March 2024");
}

TEST_F(CumulusExport, OneFilePerMonthThatHoldsRecords) {
  WriteFile(source, File36({Weather36(Stamp(2024, 2, 28, 23, 55)), Weather36(Stamp(2024, 2, 29, 23, 59)),
                            Weather36(Stamp(2024, 3, 1, 0, 0)), Weather36(Stamp(2024, 5, 31, 12, 0))}));
  const CumulusOutcome outcome = Export();
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"Feb24log.txt", "Mar24log.txt", "May24log.txt", "history.dat"}));
  ASSERT_EQ(outcome.months.size(), 3u);
  EXPECT_EQ(outcome.months[0].path, dir.Path("Feb24log.txt"));
  EXPECT_EQ(outcome.months[0].month, 2);
  EXPECT_EQ(outcome.months[0].records, 2);
  EXPECT_EQ(outcome.months[0].firstMilliseconds, DateTimeToMilliseconds(Date(2024, 2, 28, 23, 55)));
  EXPECT_EQ(outcome.months[0].lastMilliseconds, DateTimeToMilliseconds(Date(2024, 2, 29, 23, 59)));
  EXPECT_EQ(outcome.months[0].bytes, static_cast<std::int64_t>(Month("Feb24log.txt").size()));
  EXPECT_EQ(outcome.months[1].records, 1);
  EXPECT_EQ(outcome.months[2].year, 2024);
  EXPECT_EQ(outcome.rows, 4);
  EXPECT_EQ(Lines(Month("Feb24log.txt")).size(), 2u);
  EXPECT_TRUE(Month("Mar24log.txt").starts_with("01/03/24,00:00,"));
}

// Worked out by hand: 5 °C, 80 %, 5 m/s: dew point 1.834, wind chill 1.320 (18 km/h), heat index
// the temperature, apparent temperature -0.200. 32 °C, 60 %, 1.5 m/s: dew point 23.26, heat index
// 37.07, wind chill the temperature, apparent 36.33. 0.3 mm in 5 minutes is 3.6 mm/h.
TEST_F(CumulusExport, EveryFieldOfALineInItsPlace) {
  WriteFile(source, File56({Weather56(Date(2024, 3, 1, 13, 0), 5.0f, 80.0f, 5.0f, 10.5f),
                            Weather56(Date(2024, 3, 1, 13, 5), 32.0f, 60.0f, 1.5f, 10.8f),
                            Weather56(Date(2024, 3, 1, 13, 10), 32.0f, 60.0f, 1.5f, 10.8f)}));
  Export();
  const std::vector<std::string> lines = Lines(Month("Mar24log.txt"));
  ASSERT_EQ(lines.size(), 3u);
  // The first record's rain is unknown: no total before it.
  EXPECT_EQ(lines[0], "01/03/24,13:00,5.0,80,1.8,5.0,7.5,90,,0.0,1013.4,10.5,21.0,40,7.5,1.3,5.0,,,,,-0.2,,,90,,0.0\r\n");
  EXPECT_EQ(lines[1],
            "01/03/24,13:05,32.0,60,23.3,1.5,7.5,90,3.6,0.3,1013.4,10.8,21.0,40,7.5,32.0,37.1,,,,,36.3,,,90,,0.3\r\n");
  EXPECT_EQ(Fields(lines[1]).size(), 27u);
}

TEST_F(CumulusExport, UsUnitsConvertEveryField) {
  WriteFile(source, File56({Weather56(Date(2024, 3, 1, 13, 0), 5.0f, 80.0f, 5.0f, 10.5f),
                            Weather56(Date(2024, 3, 1, 13, 5), 32.0f, 60.0f, 1.5f, 10.8f),
                            Weather56(Date(2024, 3, 1, 13, 10), 32.0f, 60.0f, 1.5f, 10.8f)}));
  CumulusSettings settings;
  settings.units = UnitSystem::Us;
  Export(settings);
  const std::vector<std::string> lines = Lines(Month("Mar24log.txt"));
  ASSERT_EQ(lines.size(), 3u);
  // °F, mph, inHg and inches with two decimals: 3.6 mm/h is 0.142 in/h, 10.8 mm 0.425 in.
  EXPECT_EQ(lines[0], "01/03/24,13:00,41.0,80,35.3,11.2,16.8,90,,0.00,29.93,0.41,69.8,40,16.8,34.4,41.0,,,,,31.6,,,90,,0.00\r\n");
  EXPECT_EQ(lines[1],
            "01/03/24,13:05,89.6,60,73.9,3.4,16.8,90,0.14,0.01,29.93,0.43,69.8,40,16.8,89.6,98.7,,,,,97.4,,,90,,0.01\r\n");
}

// The counter jumps by 139.4 mm between two consoles' files: no rain. The day's rain starts again
// at midnight; the counter is the total as stored.
TEST_F(CumulusExport, TheDaysRainAcrossACounterJumpAndMidnight) {
  struct Step {
    int day, hour, minute;
    float total;
    const char *rate, *today, *counter;
  };
  const Step steps[] = {{1, 23, 40, 10.0f, "", "0.0", "10.0"},    {1, 23, 45, 10.3f, "3.6", "0.3", "10.3"},
                        {1, 23, 50, 10.6f, "3.6", "0.6", "10.6"},  {1, 23, 55, 150.0f, "0.0", "0.6", "150.0"},
                        {2, 0, 0, 150.3f, "3.6", "0.3", "150.3"},  {2, 0, 5, 150.6f, "3.6", "0.6", "150.6"},
                        {2, 0, 10, 150.6f, "0.0", "0.6", "150.6"}};
  std::vector<Bytes> records;
  for (const Step& step : steps) records.push_back(Weather36(Stamp(2024, 3, step.day, step.hour, step.minute), step.total));
  WriteFile(source, File36(records));
  const CumulusOutcome outcome = Export();
  const std::vector<std::string> lines = Lines(Month("Mar24log.txt"));
  ASSERT_EQ(lines.size(), std::size(steps));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> fields = Fields(lines[i]);
    EXPECT_EQ(fields[8], steps[i].rate) << lines[i];
    EXPECT_EQ(fields[9], steps[i].today) << lines[i];
    EXPECT_EQ(fields[11], steps[i].counter) << lines[i];
    EXPECT_EQ(fields[26], steps[i].today) << lines[i];  // rain since midnight
  }
  EXPECT_EQ(outcome.rainFaults, 1);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("rain counter jump"), std::string::npos) << notes[0];
}

// What is missing is an empty field, and so is what is derived from it; a 36-byte file stores no
// gust, and no sea-level pressure without the station's offset.
TEST_F(CumulusExport, MissingReadingsAreEmptyFields) {
  WriteFile(source, File36({Weather36(Stamp(2024, 3, 1, 13, 0), 10.5f, 81.1f),
                            WithoutReadings(Weather36(Stamp(2024, 3, 1, 13, 5)))}));
  Export();
  const std::vector<std::string> lines = Lines(Month("Mar24log.txt"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "01/03/24,13:00,,80,,4.1,,90,,0.0,,10.5,21.0,40,,,,,,,,,,,90,,0.0\r\n");
  EXPECT_EQ(lines[1], "01/03/24,13:05,,,,,,,,0.0,,,,,,,,,,,,,,,,,0.0\r\n");
}

TEST_F(CumulusExport, PressureOffsetGivesSeaLevelPressureTo36ByteFiles) {
  WriteFile(source, File36({Weather36(Stamp(2024, 3, 1, 13, 0))}));
  CumulusSettings settings;
  settings.rows.pressureOffset = 12.2f;
  Export(settings);
  EXPECT_EQ(Fields(Month("Mar24log.txt"))[10], "1013.4");
}

TEST_F(CumulusExport, SpanAndTimeBasisChooseTheRecordsAndTheirMonths) {
  WriteFile(source, File36({Weather36(Stamp(2024, 2, 29, 23, 30)), Weather36(Stamp(2024, 3, 10, 12, 0)),
                            Weather36(Stamp(2024, 4, 2, 12, 0))}));
  const ScopedBias east(-60);  // UTC+1: the last half hour of February is in March
  CumulusSettings settings;
  settings.rows.until = DayOfDate(2024, 4, 1) * kMillisecondsPerDay;
  const CumulusOutcome outcome = Export(settings);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"Mar24log.txt", "history.dat"}));
  EXPECT_EQ(outcome.rows, 2);
  EXPECT_TRUE(Month("Mar24log.txt").starts_with("01/03/24,00:30,"));
}

TEST_F(CumulusExport, WeewxConfigurationNamesTheFolderAndItsUnits) {
  WriteFile(source, File36({Weather36(Stamp(2024, 3, 1, 13, 0)), Weather36(Stamp(2024, 3, 1, 13, 5)),
                            Weather36(Stamp(2024, 3, 1, 13, 10))}));
  CumulusSettings settings;
  settings.units = UnitSystem::Us;
  settings.weewxConfigPath = dir.Path("cumulus.conf");
  settings.folderAbsolutePath = folder;
  Export(settings);
  const std::string config = Text(ReadFile(settings.weewxConfigPath));
  EXPECT_NE(config.find("source = Cumulus\n\n[Cumulus]\n    directory = " + folder + "\n"), std::string::npos);
  EXPECT_NE(config.find("    interval = 5\n"), std::string::npos) << config;
  EXPECT_NE(config.find("[[[rain]]]\n            source_field = midnight_rain\n            unit = inch\n"
                        "            is_cumulative = True\n"),
            std::string::npos)
      << config;
  EXPECT_NE(config.find("source_field = cur_out_temp\n            unit = degree_F\n"), std::string::npos);
  // A 36-byte file without an offset has neither gust nor sea-level pressure.
  EXPECT_EQ(config.find("windGust"), std::string::npos);
  EXPECT_EQ(config.find("barometer"), std::string::npos);
}

// A folder that changes whole or not at all.
class CumulusFolder : public CumulusExport {
 protected:
  const Bytes old = Bytes(5, std::byte{7});
  void WriteThreeMonths() {
    WriteFile(source, File36({Weather36(Stamp(2024, 3, 1)), Weather36(Stamp(2024, 4, 1)), Weather36(Stamp(2024, 5, 1))}));
  }
  void Run(const OperationOptions& options, CumulusSettings settings = {}) {
    CumulusOutcome outcome;
    ResultText result;
    ExportCumulus(source, folder, settings, outcome, result, options);
  }
};

TEST_F(CumulusFolder, AnExistingMonthFileIsRefusedWithoutLeaveAndNothingAppears) {
  WriteThreeMonths();
  WriteFile(dir.Path("Apr24log.txt"), old);
  OperationOptions options;
  options.replaceExisting = false;
  EXPECT_THROW(Run(options), OutputExists);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"Apr24log.txt", "history.dat"}));
  EXPECT_EQ(ReadFile(dir.Path("Apr24log.txt")), old);
}

TEST_F(CumulusFolder, AMoveThatFailsTakesBackTheMovesMade) {
#ifdef _WIN32
  GTEST_SKIP() << "taking back moves already made is not built for Windows yet (see the README)";
#endif
  WriteThreeMonths();
  WriteFile(dir.Path("Mar24log.txt"), old);
  for (int failing = 1; failing <= 3; ++failing) {
    Faults faults;
    faults.commitFailsAt = failing;
    FaultyFileSystem files(faults);
    OperationOptions options;
    options.fileSystem = &files;
    EXPECT_THROW(Run(options), IoError);
    EXPECT_TRUE(files.Struck());
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"Mar24log.txt", "history.dat"})) << failing;
    EXPECT_EQ(ReadFile(dir.Path("Mar24log.txt")), old);
  }
}

TEST_F(CumulusFolder, NeverOverTheSource) {
  source = dir.Path("Apr24log.txt");
  WriteThreeMonths();
  const Bytes before = ReadFile(source);
  CumulusOutcome outcome;
  ResultText result;
  Refusal refusal;
  OperationOptions options;
  options.refusal = &refusal;
  ExportCumulus(source, folder, {}, outcome, result, options);
  EXPECT_EQ(result, messages::kExtractOutputFailed);
  EXPECT_EQ(refusal.kind, RefusalKind::SourceIsOutput);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"Apr24log.txt"}));
  EXPECT_EQ(ReadFile(source), before);
}

// Cumulus names months by two digits of their year, and needs each month's records in order:
// either would leave a month file wrong, so nothing is written.
TEST_F(CumulusFolder, TwoCenturiesOrRecordsOutOfOrderWriteNothing) {
  WriteFile(source, File56({Weather56(Date(1924, 3, 1), 5.0f, 80.0f, 1.0f, 0.0f),
                            Weather56(Date(2024, 3, 1), 5.0f, 80.0f, 1.0f, 0.0f)}));
  try {
    Run({});
    ADD_FAILURE() << "two Marches of one name were written";
  } catch (const HistoryError& error) {
    EXPECT_NE(std::string(error.what()).find("March 1924 and of March 2024 would both go to Mar24log.txt"),
              std::string::npos)
        << error.what();
  }
  WriteFile(source, File36({Weather36(Stamp(2024, 3, 1, 12)), Weather36(Stamp(2024, 4, 1, 12)),
                            Weather36(Stamp(2024, 3, 2, 12))}));
  try {
    Run({});
    ADD_FAILURE() << "records out of order were written";
  } catch (const HistoryError& error) {
    EXPECT_NE(std::string(error.what()).find("Record 3 (2024-03-02 12:00:00) is earlier than the record before it"),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"history.dat"}));
}

}  // namespace
}  // namespace orvandel
