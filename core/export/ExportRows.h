#pragma once
// The rows of an export, as every text format takes them: each record with a time, in file order,
// its readings decoded, its rain and interval from the record ledger, and whether it lies in the
// span asked for. Every record goes through the ledger, so that the first row of a span has its
// rain and interval; only the rows in the span are handed on.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/files/RecordStream.h"
#include "core/format/HistoryFormat.h"
#include "core/format/RecordClock.h"
#include "core/readings/RecordLedger.h"
#include "core/readings/RecordReadings.h"
#include "core/time/DateTimeMilliseconds.h"

namespace orvandel {

inline std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return value % divisor < 0 ? quotient - 1 : quotient;
}

// One record as it is written: times and its readings.
struct Row {
  std::int64_t number = 0;             // counted from 1
  std::int64_t localMilliseconds = 0;  // since 1899-12-30, local standard time
  std::int64_t localSeconds = 0;
  std::int64_t utcSeconds = 0;  // since 1899-12-30, UTC
  Readings readings{};
  float rainMm = kMissing;
  bool rainAcrossGap = false;        // the rain of a gap before the record, booked on it
  std::int64_t intervalMinutes = 0;  // 0: not known
  bool written = false;              // inside the span asked for
};

// Which records become rows, and what is added to them.
struct RowSelection {
  // Records whose local standard time (milliseconds since 1899-12-30) is in [from, until).
  std::optional<std::int64_t> from;
  std::optional<std::int64_t> until;
  // The station's offset in hPa: adds relative pressure (absolute plus offset) to Records36.
  std::optional<float> pressureOffset;
};

// The rows the ledger has not booked yet: it hands each record's line back two records late.
class PendingRows {
 public:
  Row& Push() {
    Row& row = rows_[(head_ + size_++) % rows_.size()];
    row.written = false;
    return row;
  }
  Row& Pop() {
    Row& row = rows_[head_];
    head_ = (head_ + 1) % rows_.size();
    --size_;
    return row;
  }

 private:
  std::array<Row, 4> rows_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

// Calls row(const Row&) for every row in the span, in file order; counts the 56-byte records
// whose time is no date (left out) in withoutDate.
template <HistoryFormat kFormat, typename Visit>
void ForEachExportRow(SourceReader& reader, std::int64_t recordCount, const RowSelection& selection,
                      RecordLedger& ledger, std::int64_t& withoutDate, Visit&& visit) {
  constexpr std::size_t kLength = kRecordLength<kFormat>;
  const RecordClock clock;
  // Local standard time is UTC plus this.
  const std::int64_t offsetMilliseconds = LocalEpochMilliseconds() - 2 * kMillisecondsPerDay;
  const std::int64_t from = selection.from.value_or(std::numeric_limits<std::int64_t>::min());
  const std::int64_t until = selection.until.value_or(std::numeric_limits<std::int64_t>::max());
  PendingRows pending;
  const auto book = [&](const LedgerLine& line) {
    Row& row = pending.Pop();
    if (!row.written) return;
    row.rainMm = line.rain.mm;
    row.rainAcrossGap = line.rain.acrossGap;
    row.intervalMinutes = line.intervalMinutes;
    visit(static_cast<const Row&>(row));
  };
  std::int64_t number = 0;
  ForEachBlock(reader, kLength, recordCount, [&](Record block) {
    for (std::size_t offset = 0; offset < block.size(); offset += kLength) {
      const Record record(block.data() + offset, kLength);
      ++number;
      if constexpr (kFormat == HistoryFormat::Records56) {
        if (!HasUsableTime(record)) [[unlikely]] {
          ++withoutDate;
          continue;
        }
      }
      const std::int64_t local = clock.Milliseconds<kFormat>(record);
      Row& row = pending.Push();
      row.number = number;
      if (local >= from && local < until) {
        row.written = true;
        row.localMilliseconds = local;
        const std::int64_t straight = StraightMilliseconds(local);  // before 1899-12-30 too
        row.localSeconds = FloorDivide(straight, 1000);
        row.utcSeconds = FloorDivide(straight - offsetMilliseconds, 1000);
        row.readings = DecodeReadings<kFormat>(record);
        if (selection.pressureOffset && kFormat == HistoryFormat::Records36) {
          const float absolute = row.readings[Reading::PressureAbsolute];
          row.readings[Reading::PressureRelative] = absolute + *selection.pressureOffset;  // NaN stays NaN
        }
      }
      ledger.Add(number, local, DecodeReading<kFormat, Reading::RainTotal>(record), book);
    }
  });
  ledger.Finish(book);
}

}  // namespace orvandel
