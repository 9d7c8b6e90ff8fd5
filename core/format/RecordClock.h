#pragma once
// The time fields of records: a Records36 stamp (UTC seconds since 1900, shifted to local
// standard time) or a Records56 DateTime (used as stored).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/format/ByteOrder.h"
#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"
#include "core/format/HistoryFormat.h"
#include "core/time/MinuteKey.h"
#include "core/time/UnixTime.h"

namespace orvandel {

using Record = std::span<const std::byte>;

// The record length of a kind, for loops written once per kind.
template <HistoryFormat kFormat>
inline constexpr std::size_t kRecordLength =
    kFormat == HistoryFormat::Records36 ? kRecords36Length : kRecords56Length;

inline std::uint32_t RecordStamp(Record record) { return LoadU32(record, kStampOffset); }

// Whether a 56-byte record's stored time is a usable date, for naming a damaged record.
inline bool HasUsableTime(Record record) { return IsUsableDateTime(LoadF64(record, kDateTimeOffset)); }

// Converts records to local milliseconds, in loops written once per kind. A stamp converts in
// integers, exactly as the DateTime route would; a stored DateTime goes through the rounding of
// the split.
class RecordClock {
 public:
  RecordClock() : epochMilliseconds_(LocalEpochMilliseconds()) {}

  template <HistoryFormat kFormat>
  std::int64_t Milliseconds(Record record) const {
    if constexpr (kFormat == HistoryFormat::Records36) {
      return StampToLocalMilliseconds(RecordStamp(record), epochMilliseconds_);
    } else {
      return DateTimeToMilliseconds(LoadF64(record, kDateTimeOffset));
    }
  }

  template <HistoryFormat kFormat>
  RecordMinute Minute(Record record) const {
    return MinuteOfMilliseconds(Milliseconds<kFormat>(record));
  }

  RecordMinute StampMinute(std::uint32_t stamp) const {
    return MinuteOfMilliseconds(StampToLocalMilliseconds(stamp, epochMilliseconds_));
  }

 private:
  std::int64_t epochMilliseconds_;
};

// A record's local time in milliseconds, or nothing when it has none that is a date (a damaged
// 56-byte record) or is not a whole record: for reports, not for loops over every record.
std::optional<std::int64_t> UsableRecordMilliseconds(HistoryFormat format, Record record);

// The stamps [first, first + count) whose local day lies in a range of days. The day never
// decreases as a stamp grows, so the stamps of a range of days are a range too.
struct StampWindow {
  std::uint64_t first = 0;
  std::uint64_t count = 0;
};
StampWindow StampsOfDays(const RecordClock& clock, DayRange days);

// Whether a record's local day lies in a range of days, as the year extraction asks of every
// record. For stamps the days are turned once into a window of stamps: each record then costs one
// comparison and no division.
template <HistoryFormat kFormat>
class DaySelector {
 public:
  explicit DaySelector(DayRange days) : days_(days) {
    if constexpr (kFormat == HistoryFormat::Records36) stamps_ = StampsOfDays(clock_, days);
  }

  bool Contains(Record record) const {
    if constexpr (kFormat == HistoryFormat::Records36) {
      return RecordStamp(record) - stamps_.first < stamps_.count;  // below first wraps to far above
    } else {
      return days_.Contains(clock_.Minute<kFormat>(record).day);
    }
  }

 private:
  RecordClock clock_;
  DayRange days_;
  StampWindow stamps_;
};

}  // namespace orvandel
