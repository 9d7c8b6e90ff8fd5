/*
 * Gives a record's time as a DateTime, converted from its stamp or as stored.
 */
#include "RecordClock.h"

namespace orvandel {

DateTime RecordDateTime(HistoryFormat format, Record record) {
  if (format == HistoryFormat::Records36) return SecondsToLocalDateTime(RecordStamp(record));
  return LoadF64(record, kDateTimeOffset);
}

}  // namespace orvandel
