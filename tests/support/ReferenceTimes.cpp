/*
 * Walks a file's records once, in file order, and tallies what their times say. A record without a
 * usable date is only noted as such; the others feed the year and day counts, the set of minutes
 * already held, the comparison with the record before, and the earliest, latest and last.
 */
#include "support/ReferenceTimes.h"

#include <optional>
#include <set>
#include <utility>

#include "core/format/ByteOrder.h"
#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"
#include "core/time/MinuteKey.h"
#include "support/Reference.h"

namespace orvandel::testing {
namespace {

// A time as shown: its day, then its time of day (a negative day keeps a positive time of day).
std::pair<std::int64_t, std::int64_t> Shown(std::int64_t milliseconds) {
  // Division truncates towards zero: -30 hours give day -1 with -6 hours left, shown as 06:00 on
  // day -1.
  const std::int64_t day = milliseconds / kMillisecondsPerDay;
  const std::int64_t remainder = milliseconds - day * kMillisecondsPerDay;
  return {day, remainder < 0 ? -remainder : remainder};
}

}  // namespace

ReferenceTimes ReferenceTimesOf(HistoryFormat format, std::span<const std::byte> file, std::int64_t nowMilliseconds) {
  const std::size_t length = RecordLength(format);
  // A 36-byte file must be at least as long as its trailer, or the subtraction wraps round.
  const std::size_t records = format == HistoryFormat::Records36 ? (file.size() - kTrailerLength) / length
                                                                 : file.size() / length;
  ReferenceTimes times;
  std::set<std::pair<std::int64_t, std::int32_t>> held;
  std::optional<RecordMinute> previous;
  for (std::size_t i = 0; i < records; ++i) {
    const std::span<const std::byte> record = file.subspan(i * length, length);
    // Numbers count from 1, which leaves 0 free for none; offsets count from 0.
    const RecordPlace place{static_cast<std::int64_t>(i + 1), static_cast<std::int64_t>(i * length)};
    const DateTime time = ReferenceTime(format, record);
    if (!IsUsableDateTime(time)) {
      times.notADate.Note(place);
      // Leaves previous alone, so the next dated record is compared with the last dated one.
      continue;
    }
    if (format == HistoryFormat::Records36) times.stamps.Fold(LoadU32(record, kStampOffset));
    const std::int64_t milliseconds = DateTimeToMilliseconds(time);
    const RecordMinute minute = MinuteOfMilliseconds(milliseconds);
    ++times.years[YearOfDay(minute.day)];
    DayCoverage& day = times.days[minute.day];
    ++day.records;
    // Finds a minute held anywhere earlier, not just in the record before. Three records in one
    // minute count as two doubled.
    if (!held.emplace(minute.day, minute.minuteOfDay).second) {
      ++day.doubled;
      times.doubled.Note(place, milliseconds);
    }
    // One bit a minute in 64-bit words: minute 130 is bit 2 of word 2.
    day.minutes[static_cast<std::size_t>(minute.minuteOfDay) / 64] |= std::uint64_t{1} << (minute.minuteOfDay % 64);
    if (previous) {
      // Above 0 the record before is the later one, and this record's day is charged with the
      // disorder.
      const int order = MinuteKey(*previous).compare(MinuteKey(minute));
      if (order > 0) {
        ++day.outOfOrder;
        times.outOfOrder.Note(place, milliseconds);
      }
      if (order == 0) times.sameMinute.Note(place, milliseconds);
    }
    if (milliseconds > nowMilliseconds) times.future.Note(place, milliseconds);
    // Strict comparisons here and below, so among equal times the first record keeps the place.
    if (times.earliest == 0 || Shown(milliseconds) < Shown(times.earliestMilliseconds)) {
      times.earliest = place.number;
      times.earliestMilliseconds = milliseconds;
    }
    if (times.latest == 0 || Shown(times.latestMilliseconds) < Shown(milliseconds)) {
      times.latest = place.number;
      times.latestMilliseconds = milliseconds;
    }
    times.last = place.number;
    times.lastMilliseconds = milliseconds;
    previous = minute;
  }
  return times;
}

}  // namespace orvandel::testing
