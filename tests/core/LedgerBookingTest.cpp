// The report's booking skips the records that change nothing the rain ledger and the intervals
// tell: wherever the first record that changes something falls, and wherever the blocks are cut,
// the skipping ledger ends as the ledger fed every record one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "core/format/ByteOrder.h"
#include "core/format/RecordClock.h"
#include "core/readings/RecordLedger.h"
#include "core/report/LedgerBooking.h"
#include "support/HistoryFixtures.h"

namespace orvandel {
namespace {

using namespace testing;

// A file's times and totals before they become records.
struct Series {
  std::vector<std::int64_t> seconds;  // from the first record
  std::vector<float> totals;
  std::vector<bool> usable;     // a 56-byte record whose time is a date
  std::vector<double> lateMs;  // a 56-byte record's time past its second
};

// Every five minutes, the total rising by 0.3 mm at every third record (rain the ledger takes
// without a word), from 10.0 mm.
Series SteadySeries(std::size_t count) {
  Series series;
  float total = 10.0f;
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 3 == 2) total += 0.3f;
    series.seconds.push_back(static_cast<std::int64_t>(i) * 300);
    series.totals.push_back(total);
    series.usable.push_back(true);
    series.lateMs.push_back(0.0);
  }
  return series;
}

void PutF32(Bytes& record, std::size_t at, float value) {
  for (std::size_t b = 0; b < 4; ++b) record[at + b] = std::byte(std::bit_cast<std::uint32_t>(value) >> (8 * b));
}
void PutF64(Bytes& record, std::size_t at, double value) {
  for (std::size_t b = 0; b < 8; ++b) record[at + b] = std::byte(std::bit_cast<std::uint64_t>(value) >> (8 * b));
}

Bytes Records(HistoryFormat kind, const Series& series) {
  Bytes bytes;
  for (std::size_t i = 0; i < series.seconds.size(); ++i) {
    Bytes record;
    if (kind == HistoryFormat::Records36) {
      record = Record36(Stamp(2024, 3, 1) + static_cast<std::uint32_t>(series.seconds[i]));
      PutF32(record, 20, series.totals[i]);
    } else {
      record = Record56(Date(2024, 3, 1) + (static_cast<double>(series.seconds[i]) + series.lateMs[i] / 1000.0) / 86'400.0);
      PutF32(record, 28, series.totals[i]);
      if (!series.usable[i]) PutF64(record, kDateTimeOffset, std::numeric_limits<double>::quiet_NaN());
    }
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

// The records through a ledger one by one, as the booking does for a record that changes something.
struct OneByOne {
  RecordLedger ledger;
  StepTally intervals;
};
template <HistoryFormat kFormat>
void FeedEach(OneByOne& plain, Record records) {
  const RecordClock clock;
  const auto tally = [&plain](const LedgerLine& line) { plain.intervals.Add(line.intervalMinutes); };
  constexpr std::size_t kLength = kRecordLength<kFormat>;
  for (std::size_t i = 0; i * kLength < records.size(); ++i) {
    const Record record = records.subspan(i * kLength, kLength);
    if (kFormat == HistoryFormat::Records56 && !HasUsableTime(record)) continue;
    plain.ledger.Add(static_cast<std::int64_t>(i) + 1, clock.Milliseconds<kFormat>(record),
                     DecodeReading<kFormat, Reading::RainTotal>(record), tally);
  }
  plain.ledger.Finish(tally);
}

// The records in blocks of `perBlock` records.
template <HistoryFormat kFormat>
void BookInBlocks(LedgerBooking& booking, Record records, std::size_t perBlock) {
  const RecordClock clock;
  constexpr std::size_t kLength = kRecordLength<kFormat>;
  for (std::size_t at = 0; at < records.size(); at += perBlock * kLength) {
    const std::size_t length = std::min(perBlock * kLength, records.size() - at);
    booking.Book<kFormat>(records.subspan(at, length), static_cast<std::int64_t>(at / kLength), clock);
  }
  booking.Finish();
}

void ExpectSameLedger(const RecordLedger& got, const StepTally& gotIntervals, const OneByOne& want) {
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  const std::vector<RainFault>& faults = got.Rain().Faults();
  const std::vector<RainFault>& wantFaults = want.ledger.Rain().Faults();
  ASSERT_EQ(faults.size(), wantFaults.size());
  for (std::size_t i = 0; i < faults.size(); ++i) {
    SCOPED_TRACE("fault " + std::to_string(i));
    EXPECT_EQ(faults[i].kind, wantFaults[i].kind);
    EXPECT_EQ(faults[i].record, wantFaults[i].record);
    EXPECT_EQ(faults[i].milliseconds, wantFaults[i].milliseconds);
    EXPECT_EQ(bits(faults[i].beforeMm), bits(wantFaults[i].beforeMm));
    EXPECT_EQ(bits(faults[i].atMm), bits(wantFaults[i].atMm));
    EXPECT_EQ(bits(faults[i].bookedMm), bits(wantFaults[i].bookedMm));
  }
  EXPECT_EQ(got.Rain().Counts().Total(), want.ledger.Rain().Counts().Total());
  const LoggingIntervals& intervals = got.Intervals();
  EXPECT_EQ(intervals.FirstInterval(), want.ledger.Intervals().FirstInterval());
  EXPECT_EQ(intervals.ChangeCount(), want.ledger.Intervals().ChangeCount());
  ASSERT_EQ(intervals.Changes().size(), want.ledger.Intervals().Changes().size());
  for (std::size_t i = 0; i < intervals.Changes().size(); ++i) {
    const IntervalChange& a = intervals.Changes()[i];
    const IntervalChange& b = want.ledger.Intervals().Changes()[i];
    EXPECT_EQ(std::tie(a.untilMinute, a.fromMinute, a.beforeMinutes, a.afterMinutes),
              std::tie(b.untilMinute, b.fromMinute, b.beforeMinutes, b.afterMinutes))
        << "change " << i;
  }
  EXPECT_TRUE(gotIntervals == want.intervals) << "the intervals in force at the records";
}

// What may end a steady run, done to the series from record `at` on.
struct Ending {
  const char* name;
  std::function<void(Series&, std::size_t)> apply;
  bool only56 = false;  // what a 36-byte record cannot hold
};

void Shift(Series& s, std::size_t at, std::int64_t seconds) {
  for (std::size_t i = at; i < s.seconds.size(); ++i) s.seconds[i] += seconds;
}
void Raise(Series& s, std::size_t at, float mm) {
  for (std::size_t i = at; i < s.totals.size(); ++i) s.totals[i] += mm;
}

const std::vector<Ending>& Endings() {
  static const std::vector<Ending> endings = {
      {"a rain counter jump", [](Series& s, std::size_t at) { Raise(s, at, 150.0f); }},
      {"a glitch", [](Series& s, std::size_t at) { s.totals[at] = 0.0f; }},
      {"a reset", [](Series& s, std::size_t at) { Raise(s, at, -s.totals[at] + 0.5f); }},
      // 20.5 mm in five minutes is rain by the rules, but a rise a steady run never holds.
      {"a cloudburst", [](Series& s, std::size_t at) { Raise(s, at, 20.5f); }},
      {"a jump just over a cloudburst", [](Series& s, std::size_t at) { Raise(s, at, 21.0f); }},
      {"a rising total", [](Series& s, std::size_t at) { Raise(s, at, 0.3f); }},
      // 15 mm a record: rain, and two records of it are more than a jump.
      {"heavy rain",
       [](Series& s, std::size_t at) {
         for (std::size_t i = at; i < s.totals.size(); ++i) s.totals[i] += 15.0f * static_cast<float>(i - at + 1);
       }},
      {"a missing total", [](Series& s, std::size_t at) { s.totals[at] = kMissing; }},
      {"a total below zero", [](Series& s, std::size_t at) { s.totals[at] = -1.0f; }},
      // A jump to near the highest total a gauge reports, then rises past it: no reading there.
      {"totals past the highest",
       [](Series& s, std::size_t at) {
         for (std::size_t i = at; i < s.totals.size(); ++i) s.totals[i] = 999'990.0f + 5.0f * static_cast<float>(i - at);
       }},
      // A total of nothing, then the same with the sign bit set: equal, but other bits.
      {"the other zero",
       [](Series& s, std::size_t at) {
         if (s.totals[0] != 0.0f) std::fill(s.totals.begin(), s.totals.end(), 0.0f);
         for (std::size_t i = at; i < s.totals.size(); ++i) s.totals[i] = std::copysign(s.totals[i], -1.0f);
       }},
      // Every five minutes to every minute, and back.
      {"an interval change",
       [](Series& s, std::size_t at) {
         const std::int64_t step = s.seconds[at] - s.seconds[at - 1] == 300 ? 60 : 300;
         for (std::size_t i = at; i < s.seconds.size(); ++i)
           s.seconds[i] = s.seconds[at - 1] + step * static_cast<std::int64_t>(i - at + 1);
       }},
      {"a gap", [](Series& s, std::size_t at) { Shift(s, at, 3'600); }},
      {"seconds past the minute", [](Series& s, std::size_t at) { Shift(s, at, 7); }},
      {"a doubled minute", [](Series& s, std::size_t at) { Shift(s, at, -300); }},
      {"a step back", [](Series& s, std::size_t at) { Shift(s, at, -3'000); }},
      {"a time that is no date", [](Series& s, std::size_t at) { s.usable[at] = false; }, true},
      // The same milliseconds, but further from them than the lanes take as sure: one by one.
      {"times a third of a millisecond late",
       [](Series& s, std::size_t at) { std::fill(s.lateMs.begin() + static_cast<std::ptrdiff_t>(at), s.lateMs.end(), 0.3); },
       true},
  };
  return endings;
}

template <HistoryFormat kFormat>
void ExpectSkippingBooksAsOneByOne(const Series& series, const std::string& what) {
  const Bytes bytes = Records(kFormat, series);
  OneByOne plain;
  FeedEach<kFormat>(plain, bytes);
  // In one block, in blocks that cut every run, in blocks of a few runs.
  for (const std::size_t perBlock : {series.seconds.size(), std::size_t{5}, std::size_t{33}}) {
    SCOPED_TRACE(what + ", blocks of " + std::to_string(perBlock));
    LedgerBooking booking;
    BookInBlocks<kFormat>(booking, bytes, perBlock);
    ExpectSameLedger(booking.Ledger(), booking.Intervals(), plain);
  }
}

TEST(LedgerBooking, ARunEndingAtAnyRecordBooksAsEveryRecordOneByOne) {
  for (const Ending& ending : Endings()) {
    for (std::size_t at = 1; at < 45; ++at) {
      // The ending, then a steady stretch and a second ending, so that the state a skip leaves
      // is judged again; the last total jumps, so the total counted from is told by a fault.
      Series series = SteadySeries(100);
      ending.apply(series, at);
      ending.apply(series, at + 40);
      series.totals.back() = series.totals[series.totals.size() - 2] + 150.0f;
      const std::string what = std::string(ending.name) + " at record " + std::to_string(at + 1);
      ExpectSkippingBooksAsOneByOne<HistoryFormat::Records56>(series, "56-byte, " + what);
      if (!ending.only56) ExpectSkippingBooksAsOneByOne<HistoryFormat::Records36>(series, "36-byte, " + what);
    }
  }
}

}  // namespace
}  // namespace orvandel
