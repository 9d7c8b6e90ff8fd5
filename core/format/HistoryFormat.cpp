/*
 * Tells the two record layouts apart by file size and probe float, then gives the record length
 * and count for the chosen layout. The count relies on a size that recognition accepted for that
 * same format, as its division drops any remainder.
 */
#include "core/format/HistoryFormat.h"

#include "core/format/ByteOrder.h"

namespace orvandel {

HistoryFormat RecogniseHistoryFormat(std::int64_t size, ProbeBlock probe) {
  if (size < kSmallestHistoryFile) return HistoryFormat::Unrecognised;
  const float probeFloat = LoadF32(probe, kProbeFloatOffset);
  // The 56-byte test comes first: a size such as 280 fits both kinds. NaN is never above 300.
  if (probeFloat > kRecords56ProbeFloor && size % static_cast<std::int64_t>(kRecords56Length) == 0) {
    return HistoryFormat::Records56;
  }
  // The size is at least 64 here, so the difference is at least 36: one whole record.
  if ((size - static_cast<std::int64_t>(kTrailerLength)) % static_cast<std::int64_t>(kRecords36Length) == 0) {
    return HistoryFormat::Records36;
  }
  return HistoryFormat::Unrecognised;
}

// Unrecognised gives 0, so check the format before dividing by this length.
std::size_t RecordLength(HistoryFormat format) {
  switch (format) {
    case HistoryFormat::Records36:
      return kRecords36Length;
    case HistoryFormat::Records56:
      return kRecords56Length;
    case HistoryFormat::Unrecognised:
      break;
  }
  return 0;
}

// A size of 280 gives (280 - 28) / 36 = 7 records or 280 / 56 = 5.
std::int64_t RecordCount(HistoryFormat format, std::int64_t size) {
  switch (format) {
    case HistoryFormat::Records36:
      return (size - static_cast<std::int64_t>(kTrailerLength)) / static_cast<std::int64_t>(kRecords36Length);
    case HistoryFormat::Records56:
      return size / static_cast<std::int64_t>(kRecords56Length);
    case HistoryFormat::Unrecognised:
      break;
  }
  return 0;
}

}  // namespace orvandel
