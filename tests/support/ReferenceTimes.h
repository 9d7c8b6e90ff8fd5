#pragma once
// What a file's record times say, looked at the slow, obvious way, record by record: for holding
// info's pass over the times (which takes steady runs of records at once) to what each record
// says. Times through DateTime, order by the minute key texts, doubled minutes from a set.

#include <cstdint>
#include <map>
#include <span>

#include "core/format/HistoryFormat.h"
#include "core/format/Trailer.h"
#include "core/report/Coverage.h"
#include "core/report/HistoryReport.h"

namespace orvandel::testing {

struct ReferenceTimes {
  std::map<std::int64_t, std::int64_t> years;
  std::map<std::int64_t, DayCoverage> days;  // each day's minutes, records, doubled and out of order
  Occurrences doubled, outOfOrder, sameMinute, future, notADate;
  // Record numbers (0: none) and times: the earliest and latest as times are shown (by day, then
  // time of day), and the last record with a time.
  std::int64_t earliest = 0, latest = 0, last = 0;
  std::int64_t earliestMilliseconds = 0, latestMilliseconds = 0, lastMilliseconds = 0;
  StampRange stamps;  // 36-byte records
};

// The times of a whole file of the given kind, `nowMilliseconds` on the record clock.
ReferenceTimes ReferenceTimesOf(HistoryFormat format, std::span<const std::byte> file, std::int64_t nowMilliseconds);

}  // namespace orvandel::testing
