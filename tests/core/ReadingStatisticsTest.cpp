// What info's readings come to: each reading's lowest and highest with the first record that
// holds it, the records missing it, and the implausible ones, the same however the records are
// cut into blocks. A plain record-by-record fold over DecodeReadings is the reference.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/readings/ReadingStatistics.h"
#include "support/HistoryFixtures.h"
#include "support/WeatherRecords.h"

namespace orvandel {
namespace {

using testing::Bytes;
using testing::PutF32;
using testing::PutU32;

// Values that make ties, signed zeros, no-data values, NaN and readings no sensor gives common.
float Pick(std::mt19937& random) {
  // 1.5 stands twice so that ties are frequent. Values such as 81.1 and 1e7 must come out as
  // missing where the decoding rejects them.
  static constexpr float kValues[] = {-0.0f, 0.0f,  1.5f,   1.5f,  20.0f,  -61.0f, 71.0f,  81.1f,  51.0f,
                                      76.0f, 101.0f, 110.0f, -5.0f, 999.0f, 1e7f,   -1e7f, 1003.2f, 3.0f};
  // One index more than there are values: 18 values give 0 to 18, and 18 stands for NaN.
  const std::size_t index = random() % (std::size(kValues) + 1);
  return index == std::size(kValues) ? std::numeric_limits<float>::quiet_NaN() : kValues[index];
}

// A file's records of either kind, in time order, with a rain total that mostly rises and now
// and then falls, a flag other than 1 now and then, and (56-byte, odd seeds) times that are no date.
Bytes Records(HistoryFormat format, int count, unsigned seed) {
  // The generator's sequence is fixed by the standard, so a seed that fails gives the same records
  // on another run.
  std::mt19937 random(seed);
  const bool withBadTimes = seed % 2 == 1;
  Bytes all;
  float rain = 100.0f;
  for (int i = 0; i < count; ++i) {
    // One draw in nine lowers the total by 0.3; otherwise it rises by 0.3 or stays, with equal
    // chance.
    rain = random() % 9 == 0 ? rain - 0.3f : rain + 0.3f * static_cast<float>(random() % 2);
    Bytes record;
    if (format == HistoryFormat::Records36) {
      record = testing::Record36(testing::Stamp(2024, 3, 1) + 60u * static_cast<std::uint32_t>(i));
      PutU32(record, 0, random() % 50 == 0 ? 2u : 1u);
      for (std::size_t offset : {8, 12, 24, 28}) PutF32(record, offset, Pick(random));
      PutU32(record, 16, static_cast<std::uint32_t>(random() % 18));
      // One record in twenty stores a picked value instead of the total. The running total isn't
      // touched, so the next record carries on from it.
      PutF32(record, 20, random() % 20 == 0 ? Pick(random) : rain);
      record[32] = std::byte(random() % 120);
      record[34] = std::byte(random() % 20 == 0 ? 110 : 90 + random() % 15);
    } else {
      // A record a minute, as a day has 1,440. Even seeds have no bad time, so both kinds of
      // 56-byte file are covered.
      const DateTime time = withBadTimes && random() % 40 == 0 ? std::numeric_limits<double>::quiet_NaN()
                                               : testing::Date(2024, 3, 1) + i / 1440.0;
      record = testing::Record56(time);
      // This fills every four-byte field from 8 to 48, so the whole number at 20 and the rain
      // total at 28 must be written after it.
      for (std::size_t offset = 8; offset < 52; offset += 4) PutF32(record, offset, Pick(random));
      PutU32(record, 20, static_cast<std::uint32_t>(random() % 18));
      PutF32(record, 28, random() % 20 == 0 ? Pick(random) : rain);
    }
    // Records follow each other without padding; the tests rely on record i starting at i times
    // the record length.
    all.insert(all.end(), record.begin(), record.end());
  }
  return all;
}

// The reference: every record decoded whole, every comparison made in file order.
struct Reference {
  // Readings that a format doesn't store keep their empty summaries and aren't compared.
  std::array<ReadingSummary, kReadingCount> summaries{};
  ImplausibleReadings temperature, wind, flag;

  void Add(HistoryFormat format, Record record, std::int64_t number, const RecordClock& clock) {
    const bool is36 = format == HistoryFormat::Records36;
    // A 56-byte record without a usable time counts for nothing, not even as missing readings. The
    // caller still numbers it, so the records after it keep their place in the file.
    if (!is36 && !HasUsableTime(record)) return;
    const Readings r = is36 ? DecodeReadings<HistoryFormat::Records36>(record)
                            : DecodeReadings<HistoryFormat::Records56>(record);
    const std::int64_t ms = is36 ? clock.Milliseconds<HistoryFormat::Records36>(record)
                                 : clock.Milliseconds<HistoryFormat::Records56>(record);
    for (std::size_t i = 0; i < kReadingCount; ++i) {
      if (!StoresReading(format, static_cast<Reading>(i))) continue;
      ReadingSummary& s = summaries[i];
      const float value = r.values[i];
      if (std::isnan(value)) {
        ++s.missing;
        continue;
      }
      // Strict comparisons keep the first of equal values. Zero and minus zero compare equal too,
      // so whichever comes first stays, with its sign.
      if (!s.lowest || value < s.lowest->value) s.lowest = ReadingAt{value, number, ms};
      if (!s.highest || value > s.highest->value) s.highest = ReadingAt{value, number, ms};
    }
    // Notes at most one reading of a record, the first implausible one in the order given. If
    // indoor and outdoor temperature are both out of range, the count rises by one and the indoor
    // value is the one handed on.
    const auto first = [&](std::initializer_list<Reading> which, ImplausibleReadings& into) {
      for (Reading reading : which) {
        if (IsImplausible(reading, r[reading])) return into.Note({r[reading], number, ms});
      }
    };
    first({Reading::TemperatureIn, Reading::TemperatureOut}, temperature);
    first({Reading::WindSpeed, Reading::WindGust}, wind);
    if (r.flag != 1) flag.Note({static_cast<float>(r.flag), number, ms});
  }
};

// Both sides must be empty or both filled; the early returns keep an empty optional from being
// read below.
void ExpectSameAt(const std::optional<ReadingAt>& got, const std::optional<ReadingAt>& want, const char* what) {
  ASSERT_EQ(got.has_value(), want.has_value()) << what;
  if (!want) return;
  // Compared as bits because == takes -0.0 and 0.0 for the same value, and the sign tells which
  // record was kept.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got->value), std::bit_cast<std::uint32_t>(want->value)) << what;
  EXPECT_EQ(got->record, want->record) << what;
  EXPECT_EQ(got->milliseconds, want->milliseconds) << what;
}

void ExpectSameNotes(const ImplausibleReadings& got, const ImplausibleReadings& want, const char* what) {
  EXPECT_EQ(got.count, want.count) << what;
  ExpectSameAt(got.first, want.first, what);
}

// How a test file is cut: its record format and the number of records handed over at a time.
struct Cut {
  HistoryFormat format;
  std::size_t recordsPerBlock;
};

class ReadingStatisticsCuts : public ::testing::TestWithParam<Cut> {};

TEST_P(ReadingStatisticsCuts, BlocksGiveWhatARecordByRecordFoldGives) {
  const auto [format, perBlock] = GetParam();
  const std::size_t length = RecordLength(format);
  const RecordClock clock;
  // Odd seeds bring 56-byte records with unusable times, even seeds none.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const Bytes records = Records(format, 700, seed);
    const auto count = static_cast<std::int64_t>(records.size() / length);
    Reference want;
    // The reference takes record numbers from 1, while AddBlock below takes the zero-based index
    // of a block's first record. Mixing them up would shift every reported record by one.
    for (std::int64_t i = 0; i < count; ++i)
      want.Add(format, Record(records.data() + i * length, length), i + 1, clock);

    ReadingStatistics got;
    for (std::int64_t first = 0; first < count; first += static_cast<std::int64_t>(perBlock)) {
      // The last block may be shorter; without the bound it would run past the end of the records.
      const std::int64_t end = std::min(count, first + static_cast<std::int64_t>(perBlock));
      const Record block(records.data() + first * length, static_cast<std::size_t>(end - first) * length);
      if (format == HistoryFormat::Records36) got.AddBlock<HistoryFormat::Records36>(block, first, clock);
      else got.AddBlock<HistoryFormat::Records56>(block, first, clock);
    }

    SCOPED_TRACE("seed " + std::to_string(seed));
    for (std::size_t i = 0; i < kReadingCount; ++i) {
      // The summary of a reading the format doesn't store has no meaning to compare.
      if (!StoresReading(format, static_cast<Reading>(i))) continue;
      const ReadingSummary summary = got[static_cast<Reading>(i)];
      EXPECT_EQ(summary.missing, want.summaries[i].missing) << "reading " << i;
      ExpectSameAt(summary.lowest, want.summaries[i].lowest, "lowest");
      ExpectSameAt(summary.highest, want.summaries[i].highest, "highest");
    }
    ExpectSameNotes(got.temperatureOutOfRange, want.temperature, "temperature");
    ExpectSameNotes(got.windAbove75, want.wind, "wind");
    ExpectSameNotes(got.otherFlag, want.flag, "flag");
  }
}

// One record a block, a few, and one block for the whole file; 56-byte blocks with and without a
// time that is no date among them.
INSTANTIATE_TEST_SUITE_P(Kinds, ReadingStatisticsCuts,
                         ::testing::Values(Cut{HistoryFormat::Records36, 1}, Cut{HistoryFormat::Records36, 7},
                                           Cut{HistoryFormat::Records36, 700}, Cut{HistoryFormat::Records56, 1},
                                           Cut{HistoryFormat::Records56, 5}, Cut{HistoryFormat::Records56, 700}));

// Where the outdoor temperature's extremes move late in a file, among equal values, signed zeros
// and missing ones, on either side of where the fold's batches meet: the extreme is the first
// record that holds it, however the file is cut into blocks.
TEST(ReadingStatistics, AnExtremeIsTheFirstRecordHoldingIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    // Indices count from 0 and the expected records from 1: an extreme at index 10 is expected as
    // record 11.
    std::vector<std::pair<int, float>> values;  // record index and outdoor temperature; 5 elsewhere
    float lowest;
    std::int64_t lowestRecord;
    float highest;
    std::int64_t highestRecord;
    std::int64_t missing;
  };
  // With 5 everywhere else, an extreme that no listed value beats stays on record 1. In the rising
  // case 31.0 first stands at index 32, so record 33, and -4.0 at index 63, so record 64. In the
  // last case 81.1, NaN, -150 and 1e7 make four missing readings and leave both extremes at 5.
  const Case cases[] = {
      {"a later equal value leaves the first", {{10, 20.0f}, {50, 20.0f}, {51, 20.0f}}, 5.0f, 1, 20.0f, 11, 0},
      {"minus zero before zero", {{40, -0.0f}, {45, 0.0f}, {90, -0.0f}}, -0.0f, 41, 5.0f, 1, 0},
      {"zero before minus zero", {{40, 0.0f}, {45, -0.0f}, {70, -0.0f}}, 0.0f, 41, 5.0f, 1, 0},
      {"reached late, tied in the same stretch and the next", {{70, -3.0f}, {75, -3.0f}, {97, -3.0f}}, -3.0f, 71, 5.0f,
       1, 0},
      {"rising, on both sides of where stretches meet",
       {{30, 6.0f}, {31, 30.0f}, {32, 31.0f}, {33, 31.0f}, {63, -4.0f}, {64, -4.0f}}, -4.0f, 64, 31.0f, 33, 0},
      {"in the last records of the file", {{98, 40.0f}, {99, -9.5f}}, -9.5f, 100, 40.0f, 99, 0},
      {"no data and out of range are never extremes", {{20, 81.1f}, {21, nan}, {22, -150.0f}, {95, 1.0e7f}}, 5.0f, 1,
       5.0f, 1, 4},
  };
  // 100 records don't divide by 7: fourteen blocks hold 98 and the last holds two, just the
  // records that the case about the end of the file changes.
  constexpr int kRecords = 100;
  const RecordClock clock;
  for (const HistoryFormat format : {HistoryFormat::Records36, HistoryFormat::Records56}) {
    for (const Case& c : cases) {
      Bytes records;
      for (int i = 0; i < kRecords; ++i) {
        float outdoor = 5.0f;
        for (const auto& [index, value] : c.values) {
          if (index == i) outdoor = value;
        }
        Bytes record;
        if (format == HistoryFormat::Records36) {
          record = testing::Weather36(testing::Stamp(2024, 3, 1) + 60u * static_cast<std::uint32_t>(i), 10.5f, outdoor);
        } else {
          record = testing::Record56(testing::Date(2024, 3, 1) + i / 1440.0);
          // Offset 40 is where the 56-byte record keeps the outdoor temperature, the reading
          // checked below.
          PutF32(record, 40, outdoor);
        }
        records.insert(records.end(), record.begin(), record.end());
      }
      const std::size_t length = RecordLength(format);
      // Single records, a size that doesn't divide the file, and the whole file at once must all
      // give the same answer.
      for (const int perBlock : {1, 7, kRecords}) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(length) + "-byte records, " +
                     std::to_string(perBlock) + " a block");
        ReadingStatistics got;
        for (int first = 0; first < kRecords; first += perBlock) {
          const Record block(records.data() + static_cast<std::size_t>(first) * length,
                             static_cast<std::size_t>(std::min(perBlock, kRecords - first)) * length);
          if (format == HistoryFormat::Records36) got.AddBlock<HistoryFormat::Records36>(block, first, clock);
          else got.AddBlock<HistoryFormat::Records56>(block, first, clock);
        }
        const ReadingSummary outdoor = got[Reading::TemperatureOut];
        // Ends the test if either extreme is absent, since the lines below read both.
        ASSERT_TRUE(outdoor.lowest && outdoor.highest);
        // Only the bits tell the minus zero case from the zero case: the value's sign must belong
        // to the first record that held it.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(outdoor.lowest->value), std::bit_cast<std::uint32_t>(c.lowest));
        EXPECT_EQ(outdoor.lowest->record, c.lowestRecord);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(outdoor.highest->value), std::bit_cast<std::uint32_t>(c.highest));
        EXPECT_EQ(outdoor.highest->record, c.highestRecord);
        EXPECT_EQ(outdoor.missing, c.missing);
      }
    }
  }
}

// The lanes' portable code and the wide one the machine picks give the same bits, NaN and signed
// zeros included, so that the report does not depend on the machine.
TEST(ReadingLanes, PortableAndWideCodeFoldTheSameBits) {
  // Without wide code there is nothing to compare with, and asking for it by name below would not
  // suit the machine.
  if (MachineLaneCode() != LaneCode::Wide) GTEST_SKIP() << "this machine runs the portable code only";
  // Bytes are compared, not floats: equal NaNs would fail ==, and zeros of different sign would
  // pass it.
  const auto same = [](const LaneFold& a, const LaneFold& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  // Adding to or subtracting from a zeroed vector puts infinity or minus infinity in each lane.
  // These are the neutral starts for a lowest and a highest, as any finite value replaces them.
  const auto start = [] {
    return LaneFold(FloatLanes{} + std::numeric_limits<float>::infinity(),
                    FloatLanes{} - std::numeric_limits<float>::infinity());
  };
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Bytes records36 = Records(HistoryFormat::Records36, 700, seed);
    // Both folds need the same start, because what the records leave untouched is compared as
    // well.
    LaneFold portable = start(), wide = start();
    std::uint32_t portableFlag = 0, wideFlag = 0;
    // The last argument forces the code to run instead of leaving the choice to the machine.
    FoldLaneRecords36(records36, portable, portableFlag, LaneCode::Portable);
    FoldLaneRecords36(records36, wide, wideFlag, LaneCode::Wide);
    EXPECT_TRUE(same(portable, wide));
    // The flag is folded outside the lanes, so the comparison of the folds doesn't cover it.
    EXPECT_EQ(portableFlag, wideFlag);

    const Bytes records56 = Records(HistoryFormat::Records56, 700, seed);
    // A 56-byte record is folded into two sets of lanes, and each is compared on its own so that a
    // failure shows which one differs.
    LaneFold portableA = start(), portableB = start(), wideA = start(), wideB = start();
    FoldLaneRecords56(records56, portableA, portableB, LaneCode::Portable);
    FoldLaneRecords56(records56, wideA, wideB, LaneCode::Wide);
    EXPECT_TRUE(same(portableA, wideA));
    EXPECT_TRUE(same(portableB, wideB));
  }
}

}  // namespace
}  // namespace orvandel
