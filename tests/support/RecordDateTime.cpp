/*
 * Reads a 36-byte record's stamp and converts it, and otherwise returns the stored double as it
 * is.
 */
#include "RecordDateTime.h"

#include "core/format/ByteOrder.h"

namespace orvandel::testing {

DateTime RecordDateTime(HistoryFormat format, std::span<const std::byte> record) {
  if (format == HistoryFormat::Records36) return SecondsToLocalDateTime(LoadU32(record, kStampOffset));
  return LoadF64(record, kDateTimeOffset);
}

}  // namespace orvandel::testing
