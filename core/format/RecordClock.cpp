/*
 * Answers two questions about record times: the local milliseconds of one possibly damaged record,
 * and which stamps fall in a range of days, found by binary-searching both ends through the
 * clock's own conversion.
 */
#include "core/format/RecordClock.h"

namespace orvandel {
namespace {

// The smallest stamp whose local day is `day` or later, or 2^32 when no stamp reaches it.
std::uint64_t FirstStampFrom(const RecordClock& clock, std::int64_t day) {
  std::uint64_t low = 0;
  std::uint64_t high = std::uint64_t{1} << 32;
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    // The middle stays below high, so it is at most 2^32 - 1 and the cast loses nothing; 2^32
    // itself can only be an answer.
    if (clock.StampMinute(static_cast<std::uint32_t>(middle)).day >= day) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

}  // namespace

std::optional<std::int64_t> UsableRecordMilliseconds(HistoryFormat format, Record record) {
  if (record.size() != RecordLength(format)) return std::nullopt;
  if (format == HistoryFormat::Records56 && !HasUsableTime(record)) return std::nullopt;
  const RecordClock clock;
  return format == HistoryFormat::Records36 ? clock.Milliseconds<HistoryFormat::Records36>(record)
                                            : clock.Milliseconds<HistoryFormat::Records56>(record);
}

StampWindow StampsOfDays(const RecordClock& clock, DayRange days) {
  const std::uint64_t first = FirstStampFrom(clock, days.first);
  return {first, FirstStampFrom(clock, days.end) - first};
}

}  // namespace orvandel
