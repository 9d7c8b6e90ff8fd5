#include <optional>

#include "FileIO.h"
#include "RecordStream.h"
#include "Trailer.h"

namespace orvandel {
namespace {

// One source's side of the merge: the record read but not yet written, if any.
class MergeSlot {
 public:
  MergeSlot(SourceReader& reader, std::int64_t recordCount, const RecordClock& clock, std::size_t length)
      : reader_(reader), unread_(recordCount), clock_(clock), length_(length) {}

  bool Holding() const { return holding_; }
  bool CanLoad() const { return !holding_ && unread_ > 0; }
  Record record() const { return record_; }

  void Load() {
    record_ = reader_.Next(length_);
    --unread_;
    holding_ = true;
    minute_.reset();
  }

  void Release() { holding_ = false; }

  // Built only when two records are compared, so a record that is never compared is never
  // asked for a time it may not have.
  RecordMinute Minute() {
    if (!minute_) minute_ = clock_.Minute(record_);
    return *minute_;
  }

 private:
  SourceReader& reader_;
  std::int64_t unread_;
  const RecordClock& clock_;
  std::size_t length_;
  Record record_;
  bool holding_ = false;
  std::optional<RecordMinute> minute_;
};

// A stable two-way merge by minute that prefers source 1. Records of one source are never
// reordered; a pair collapses only when the two meet here with equal minutes. Every record read
// counts towards the stamp range, written or not.
void Merge(MergeSlot& slot1, MergeSlot& slot2, OutputWriter& writer, HistoryFormat format, std::int64_t& count,
           StampRange& stamps) {
  const auto load = [&](MergeSlot& slot) {
    slot.Load();
    if (format == HistoryFormat::Records36) stamps.Fold(RecordStamp(slot.record()));
  };
  const auto write = [&](MergeSlot& slot) {
    writer.Write(slot.record());
    slot.Release();
    ++count;
  };
  while (slot1.CanLoad() || slot2.CanLoad() || slot1.Holding() || slot2.Holding()) {
    if (slot1.CanLoad()) load(slot1);
    if (slot2.CanLoad()) load(slot2);
    if (slot1.Holding() && slot2.Holding()) {
      const auto order = CompareMinuteKeys(slot1.Minute(), slot2.Minute());
      if (order == 0) {
        write(slot1);
        slot2.Release();
      } else {
        write(order < 0 ? slot1 : slot2);
      }
    } else {
      write(slot1.Holding() ? slot1 : slot2);
    }
  }
}

}  // namespace

void ConcatenateHistoryFiles(std::string_view source1Path, std::string_view source2Path,
                             std::string_view outputPath, ResultText& result, const OperationOptions& options) {
  result = messages::kUnknownError;
  NativeFileSystem nativeFiles;
  FileSystem& files = options.fileSystem ? *options.fileSystem : nativeFiles;
  const std::string name1(source1Path), name2(source2Path);

  HistoryFile source1, source2, output;
  if (!OpenHistoryFile(name1, true, source1, files)) {
    result = messages::kCouldNotOpenFile1;
    return;
  }
  if (!OpenHistoryFile(name2, true, source2, files)) {
    result = messages::kCouldNotOpenFile2;
    return;
  }
  if (source1.format != source2.format) {
    result = messages::kNotCompatible;
    return;
  }
  if (!OpenHistoryFile(std::string(outputPath), false, output, files)) {
    result = messages::kConcatOutputFailed;
    return;
  }

  const HistoryFormat format = source1.format;
  const std::size_t length = RecordLength(format);
  ProgressMeter progress(options.progress, source1.size + source2.size);
  SourceReader reader1(*source1.source, name1, source1.size, length, progress);
  SourceReader reader2(*source2.source, name2, source2.size, length, progress);
  const RecordClock clock(format);
  MergeSlot slot1(reader1, RecordCount(format, source1.size), clock, length);
  MergeSlot slot2(reader2, RecordCount(format, source2.size), clock, length);
  OutputWriter writer(*output.output);

  std::int64_t count = 0;
  StampRange stamps;
  Merge(slot1, slot2, writer, format, count, stamps);
  // Source 1's trailer follows its last record, where its reader now stands.
  if (format == HistoryFormat::Records36) writer.Write(MakeTrailer(reader1.Next(kTrailerLength), count, stamps));
  writer.Finish();
  result.clear();
}

}  // namespace orvandel
