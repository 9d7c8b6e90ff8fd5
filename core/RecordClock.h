#pragma once
// The time fields of records: a Records36 stamp (UTC seconds since 1900, shifted to local
// standard time) or a Records56 DateTime (used as stored).

#include <cstddef>
#include <cstdint>
#include <span>

#include "ByteOrder.h"
#include "HistoryFormat.h"
#include "RecordTime.h"

namespace orvandel {

using Record = std::span<const std::byte>;

inline std::uint32_t RecordStamp(Record record) { return LoadU32(record, kStampOffset); }

// The record's time as a DateTime, computed the plain way (reference for RecordClock).
DateTime RecordDateTime(HistoryFormat format, Record record);

// Converts records of one kind to local milliseconds. A stamp converts in integers, exactly as
// the DateTime route would; a stored DateTime goes through the rounding of the split.
class RecordClock {
 public:
  explicit RecordClock(HistoryFormat format) : format_(format), epochMilliseconds_(LocalEpochMilliseconds()) {}

  std::int64_t Milliseconds(Record record) const {
    if (format_ == HistoryFormat::Records36) return StampToLocalMilliseconds(RecordStamp(record), epochMilliseconds_);
    return DateTimeToMilliseconds(LoadF64(record, kDateTimeOffset));
  }

  RecordMinute Minute(Record record) const { return MinuteOfMilliseconds(Milliseconds(record)); }

 private:
  HistoryFormat format_;
  std::int64_t epochMilliseconds_;
};

}  // namespace orvandel
