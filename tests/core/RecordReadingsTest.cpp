// What a record's readings decode to: every field of both kinds, the station's no-data values,
// values no sensor gives, and the units a user reads them in.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/export/ExportColumns.h"
#include "core/readings/RecordReadings.h"
#include "support/HistoryFixtures.h"
#include "support/WeatherRecords.h"

namespace orvandel {
namespace {

using testing::Bytes;
using testing::PutF32;
using testing::PutU32;

// The defaults are a record in which each field holds a valid reading. Tests change just the field
// they are about, so anything else that turns up missing is an error.
struct Fields36 {
  std::uint32_t flag = 1;
  float pressure = 1003.5f, wind = 3.4f;
  std::uint32_t direction = 5;
  float rain = 123.7f, indoor = 21.5f, outdoor = -4.3f;
  std::uint8_t humidityIn = 45, humidityOut = 87;
};

// Lays the fields out as the file stores them, so that decoding is tested from bytes: words from
// offset 0 to 28, then one byte for each humidity.
Bytes Record36(const Fields36& f) {
  Bytes record(36);
  PutU32(record, 0, f.flag);
  PutU32(record, 4, testing::Stamp(2024, 3, 1, 12));
  PutF32(record, 8, f.pressure);
  PutF32(record, 12, f.wind);
  // With the default direction the word is 0xAB05. Decoding must still see 5, which is 5 * 22.5 =
  // 112.5 degrees.
  PutU32(record, 16, f.direction | 0xAB00u);  // only the low byte counts
  PutF32(record, 20, f.rain);
  PutF32(record, 24, f.indoor);
  PutF32(record, 28, f.outdoor);
  record[32] = std::byte(f.humidityIn);
  // The bytes after each humidity are filled with a value other than zero. If two bytes were read
  // as one number, 45 would come out as something else.
  record[33] = std::byte{0x7F};
  record[34] = std::byte(f.humidityOut);
  record[35] = std::byte{0x7F};
  return record;
}

Readings Decode36(const Fields36& f) { return DecodeReadings<HistoryFormat::Records36>(Record36(f)); }

TEST(RecordReadings, ThirtySixByteRecordsGiveEveryStoredField) {
  const Readings r = Decode36({});
  EXPECT_EQ(r.flag, 1u);
  EXPECT_EQ(r[Reading::PressureAbsolute], 1003.5f);
  EXPECT_EQ(r[Reading::WindSpeed], 3.4f);
  EXPECT_EQ(r[Reading::WindDirection], 112.5f);
  EXPECT_EQ(r[Reading::RainTotal], 123.7f);
  EXPECT_EQ(r[Reading::TemperatureIn], 21.5f);
  EXPECT_EQ(r[Reading::TemperatureOut], -4.3f);
  EXPECT_EQ(r[Reading::HumidityIn], 45.0f);
  EXPECT_EQ(r[Reading::HumidityOut], 87.0f);
  // A reading this kind does not store must be missing rather than 0, and StoresReading has to
  // agree with the decoder.
  for (Reading absent : {Reading::PressureRelative, Reading::WindGust, Reading::RainNew}) {
    EXPECT_TRUE(IsMissing(r[absent]));
    EXPECT_FALSE(StoresReading(HistoryFormat::Records36, absent));
  }
}

TEST(RecordReadings, FiftySixByteRecordsGiveEveryField) {
  Bytes record(56);
  const float values[] = {1001.25f, 1013.0f, 2.5f};
  for (int i = 0; i < 3; ++i) PutF32(record, 8 + 4 * i, values[i]);
  // 15 is the highest valid direction: 15 * 22.5 = 337.5 degrees.
  PutU32(record, 20, 15);
  const float rest[] = {7.75f, 88.5f, 0.25f, 20.0f, 31.5f, 40.0f, 99.0f};
  // Seven floats from offset 24 to 48. Each has a value of its own, so two swapped fields would be
  // noticed.
  for (int i = 0; i < 7; ++i) PutF32(record, 24 + 4 * i, rest[i]);
  const Readings r = DecodeReadings<HistoryFormat::Records56>(record);
  EXPECT_EQ(r[Reading::PressureAbsolute], 1001.25f);
  EXPECT_EQ(r[Reading::PressureRelative], 1013.0f);
  EXPECT_EQ(r[Reading::WindSpeed], 2.5f);
  EXPECT_EQ(r[Reading::WindDirection], 337.5f);
  EXPECT_EQ(r[Reading::WindGust], 7.75f);
  EXPECT_EQ(r[Reading::RainTotal], 88.5f);
  EXPECT_EQ(r[Reading::RainNew], 0.25f);
  EXPECT_EQ(r[Reading::TemperatureIn], 20.0f);
  EXPECT_EQ(r[Reading::TemperatureOut], 31.5f);
  EXPECT_EQ(r[Reading::HumidityIn], 40.0f);
  EXPECT_EQ(r[Reading::HumidityOut], 99.0f);
}

// The values the station writes when a sensor drops out, and values no sensor could give.
TEST(RecordReadings, NoDataValuesAreMissingNeverNumbers) {
  // Each case lists exactly the readings that must be missing. The loop below holds every other
  // stored reading to being present.
  struct Case {
    const char* what;
    Fields36 fields;
    std::vector<Reading> missing;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // All of these start from the valid defaults, and the lines below spoil one or more fields of
  // each.
  Fields36 noWind, noOutdoor, noIndoor, noHumidity, beyondHumidity, notANumber, infinite, farOut, badDirection;
  noWind.wind = 51.0f;
  noOutdoor.outdoor = 81.1f;
  noIndoor.indoor = 80.0f;
  noHumidity.humidityIn = 110;
  noHumidity.humidityOut = 110;
  beyondHumidity.humidityOut = 101;
  notANumber.pressure = nan;
  notANumber.rain = nan;
  infinite.indoor = infinity;
  infinite.outdoor = -infinity;
  farOut.pressure = 20000.0f;
  farOut.rain = -5.0f;
  farOut.indoor = 150.0f;
  farOut.humidityOut = 200;
  // Directions run from 0 to 15, so 16 is the first that names no compass point. The wind speed
  // stays valid in this case.
  badDirection.direction = 16;
  const Case cases[] = {
      {"wind 51.0 (00 00 4C 42): speed and direction", noWind, {Reading::WindSpeed, Reading::WindDirection}},
      {"outdoor 81.1", noOutdoor, {Reading::TemperatureOut}},
      {"indoor 80.0: the band starts there", noIndoor, {Reading::TemperatureIn}},
      {"humidity 110", noHumidity, {Reading::HumidityIn, Reading::HumidityOut}},
      {"humidity 101: no sensor reports it", beyondHumidity, {Reading::HumidityOut}},
      {"NaN", notANumber, {Reading::PressureAbsolute, Reading::RainTotal}},
      {"infinite", infinite, {Reading::TemperatureIn, Reading::TemperatureOut}},
      {"far outside", farOut, {Reading::PressureAbsolute, Reading::RainTotal, Reading::TemperatureIn, Reading::HumidityOut}},
      {"direction past 15", badDirection, {Reading::WindDirection}},
  };
  for (const Case& c : cases) {
    const Readings r = Decode36(c.fields);
    for (std::size_t i = 0; i < kReadingCount; ++i) {
      const auto reading = static_cast<Reading>(i);
      // Readings that 36-byte records never store are missing in each case and would not match the
      // lists.
      if (!StoresReading(HistoryFormat::Records36, reading)) continue;
      const bool expectMissing = std::find(c.missing.begin(), c.missing.end(), reading) != c.missing.end();
      EXPECT_EQ(IsMissing(r[reading]), expectMissing) << c.what << ", reading " << i;
    }
  }
  // The station's own bytes: outdoor 81.11 °C (52 38 A2 42) and wind 51.0 m/s (00 00 4C 42).
  Bytes real = Record36({});
  // The bytes are little-endian: 52 38 A2 42 is the word 0x42A23852. The real value is about
  // 81.11, not the 81.1 used above, so the decoder must test for a band and not for one exact
  // number.
  const std::uint8_t outdoor[] = {0x52, 0x38, 0xA2, 0x42}, wind[] = {0x00, 0x00, 0x4C, 0x42};
  for (int i = 0; i < 4; ++i) {
    real[28 + i] = std::byte(outdoor[i]);
    real[12 + i] = std::byte(wind[i]);
  }
  const Readings fromBytes = DecodeReadings<HistoryFormat::Records36>(real);
  EXPECT_TRUE(IsMissing(fromBytes[Reading::TemperatureOut]));
  EXPECT_TRUE(IsMissing(fromBytes[Reading::WindSpeed]));
  EXPECT_TRUE(IsMissing(fromBytes[Reading::WindDirection]));
  Fields36 hot;
  // Just below the band that starts at 80.0, so it remains a reading.
  hot.outdoor = 79.9f;
  EXPECT_EQ(Decode36(hot)[Reading::TemperatureOut], 79.9f);
  // 51.0 is only the 36-byte kind's no-data value; a 56-byte record may hold it as a reading.
  Bytes record(56);
  // Offset 16 is the wind speed in the 56-byte layout.
  PutF32(record, 16, 51.0f);
  EXPECT_EQ(DecodeReadings<HistoryFormat::Records56>(record)[Reading::WindSpeed], 51.0f);
}

// A record holds no reading only when every field it stores is missing: one reading left keeps it.
TEST(RecordReadings, EveryReadingMissingOnlyWhenNoFieldHoldsOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each field gets a value that decodes as missing. The direction keeps its valid 5 but has no
  // reading of its own while the wind speed is missing.
  Fields36 none;
  none.wind = 51.0f;
  none.outdoor = 81.1f;
  none.humidityIn = 110;
  none.humidityOut = 110;
  none.pressure = nan;
  none.rain = -1.0f;
  none.indoor = 150.0f;
  EXPECT_TRUE(EveryReadingMissing(Record36(none)));
  struct Left {
    const char* what;
    // A plain function pointer is enough, as none of the lambdas captures anything.
    void (*put)(Fields36&);
  };
  const Left left[] = {
      {"pressure", [](Fields36& f) { f.pressure = 1003.5f; }}, {"wind", [](Fields36& f) { f.wind = 0.0f; }},
      {"rain", [](Fields36& f) { f.rain = 0.0f; }},           {"indoor", [](Fields36& f) { f.indoor = 21.5f; }},
      {"outdoor", [](Fields36& f) { f.outdoor = -4.3f; }},    {"humidity in", [](Fields36& f) { f.humidityIn = 45; }},
      {"humidity out", [](Fields36& f) { f.humidityOut = 87; }},
  };
  // Each round starts again from the record without readings and restores one field, so the result
  // rests on that field alone.
  for (const Left& one : left) {
    Fields36 fields = none;
    one.put(fields);
    EXPECT_FALSE(EveryReadingMissing(Record36(fields))) << one.what;
  }

  Bytes record56(56);
  for (std::size_t offset = 8; offset < 52; offset += 4) PutF32(record56, offset, nan);
  // The loop above also wrote NaN bits to offset 20, where an integer direction belongs. They are
  // replaced by 16, the first value past the valid range.
  PutU32(record56, 20, 16);  // no direction
  EXPECT_TRUE(EveryReadingMissing(record56));
  for (std::size_t offset = 8; offset < 52; offset += 4) {
    Bytes one = record56;
    PutU32(one, offset, 0);  // 0.0 or north: a reading of every field but pressure
    // Offsets 8 and 12 are the two pressures, and 0 hPa is outside what a sensor gives, so the
    // record still has no reading. From offset 16 on, a zero is a valid value.
    EXPECT_EQ(EveryReadingMissing(one), offset < 16) << "offset " << offset;
  }
}

TEST(RecordReadings, TheFlagIsReadForTheUnitsWarning) {
  Fields36 other;
  other.flag = 2;
  EXPECT_EQ(Decode36(other).flag, 2u);
}

// Implausible is not the same as missing: such values stay numbers and are merely flagged. The
// temperature limit is tested on both sides, with 70.0 accepted and 70.5 flagged.
TEST(RecordReadings, ImplausibleReadingsAreNumbersTheReportFlags) {
  EXPECT_TRUE(IsImplausible(Reading::TemperatureOut, -60.5f));
  EXPECT_TRUE(IsImplausible(Reading::TemperatureIn, 70.5f));
  EXPECT_FALSE(IsImplausible(Reading::TemperatureOut, 70.0f));
  EXPECT_TRUE(IsImplausible(Reading::WindGust, 75.5f));
  EXPECT_FALSE(IsImplausible(Reading::PressureAbsolute, 1400.0f));
}

// The sixteen points lie 22.5 degrees apart: 22.5 is step 1, NNE, and 337.5 is step 15, NNW. A
// missing direction gives an empty text.
TEST(RecordReadings, CompassPointsAndUnits) {
  EXPECT_EQ(CompassPoint(0.0f), "N");
  EXPECT_EQ(CompassPoint(22.5f), "NNE");
  EXPECT_EQ(CompassPoint(180.0f), "S");
  EXPECT_EQ(CompassPoint(337.5f), "NNW");
  EXPECT_EQ(CompassPoint(kMissing), "");
  EXPECT_EQ(InUnits(Reading::TemperatureOut, 100.0f, UnitSystem::Us), 212.0f);
  // -40 is the same in both scales, so it shows an offset applied in the wrong order: (-40 + 32) *
  // 1.8 would give -14.4.
  EXPECT_EQ(InUnits(Reading::TemperatureOut, -40.0f, UnitSystem::Us), -40.0f);
  EXPECT_EQ(InUnits(Reading::RainTotal, 25.4f, UnitSystem::Us), 1.0f);
  EXPECT_NEAR(InUnits(Reading::PressureAbsolute, 1013.25f, UnitSystem::Us), 29.92f, 0.005f);
  EXPECT_NEAR(InUnits(Reading::WindSpeed, 10.0f, UnitSystem::Us), 22.369f, 0.001f);
  EXPECT_EQ(InUnits(Reading::HumidityOut, 50.0f, UnitSystem::Us), 50.0f);
  // A missing value has to stay missing through the conversion instead of turning into some number
  // of degrees.
  EXPECT_TRUE(IsMissing(InUnits(Reading::TemperatureOut, kMissing, UnitSystem::Us)));
}

// Magnus with 17.62 and 243.12 °C: at 100 % the dew point is the temperature.
TEST(RecordReadings, DewPointFollowsMagnus) {
  EXPECT_NEAR(DewPoint(20.0f, 100.0f), 20.0f, 1e-4f);
  // ln(0.5) + 17.62 * 20 / 263.12 = 0.646, and 243.12 * 0.646 / (17.62 - 0.646) is about 9.26.
  EXPECT_NEAR(DewPoint(20.0f, 50.0f), 9.26f, 0.01f);
  EXPECT_NEAR(DewPoint(-10.0f, 80.0f), -12.80f, 0.01f);
  EXPECT_TRUE(IsMissing(DewPoint(kMissing, 50.0f)));
  EXPECT_TRUE(IsMissing(DewPoint(20.0f, kMissing)));
  // The formula takes the logarithm of the humidity, which has no finite value at 0 %, so the dew
  // point is missing there.
  EXPECT_TRUE(IsMissing(DewPoint(20.0f, 0.0f)));
}

}  // namespace
}  // namespace orvandel
