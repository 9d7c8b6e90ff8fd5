#include "core/operations/DamagedRecord.h"

#include "core/format/RecordClock.h"

namespace orvandel {

TimeError NameDamagedRecord(const TimeError& error, std::span<SourceReader* const> readers,
                            std::size_t recordLength) {
  // Only 56-byte records store a time that can be no date; a stamp always is one.
  if (recordLength != kRecords56Length) return error;
  const auto length = static_cast<std::int64_t>(recordLength);
  for (const SourceReader* reader : readers) {
    const std::span<const std::byte> piece = reader->LastPiece();
    for (std::size_t offset = 0; offset + recordLength <= piece.size(); offset += recordLength) {
      if (HasUsableTime(piece.subspan(offset, recordLength))) continue;
      const std::int64_t number = (reader->LastPieceOffset() + static_cast<std::int64_t>(offset)) / length + 1;
      return TimeError(reader->name(), number, LoadF64(piece.subspan(offset, recordLength), kDateTimeOffset));
    }
  }
  return error;
}

}  // namespace orvandel
