/*
 * Opens the file, then has one lambda seek to a record, fill a shared buffer and decode its time,
 * first for record 0, then for the last.
 */
#include "core/report/HistorySummary.h"

#include <array>

#include "core/Errors.h"
#include "core/files/HistorySource.h"
#include "core/format/RecordClock.h"

namespace orvandel {

HistorySummary SummariseHistoryFile(const std::string& path, FileSystem& fileSystem) {
  HistorySummary summary;
  HistoryFile file;
  if (!OpenHistoryFile(path, file, fileSystem)) return summary;
  summary.format = file.format;
  summary.recordCount = RecordCount(file.format, file.size);
  const std::size_t length = RecordLength(file.format);
  // Sized for the longer kind; a 36-byte record fills only the front.
  std::array<std::byte, kRecords56Length> record{};
  const auto readRecordAt = [&](std::int64_t index) {
    file.source->Seek(index * static_cast<std::int64_t>(length));
    std::size_t filled = 0;
    // A read may bring fewer bytes than asked, so it repeats until the record is whole.
    while (filled < length) {
      const std::size_t count = file.source->ReadSome(std::span(record).subspan(filled, length - filled));
      // Without this, a file that ends early would loop forever.
      if (count == 0) throw SourceEndedEarly(path);
      filled += count;
    }
    return UsableRecordMilliseconds(file.format, Record(record.data(), length));
  };
  summary.firstMilliseconds = readRecordAt(0);
  // Of 100 records of 36 bytes, the last is index 99, at byte 3564.
  summary.lastMilliseconds = readRecordAt(summary.recordCount - 1);
  return summary;
}

}  // namespace orvandel
