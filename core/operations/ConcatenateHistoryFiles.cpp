#include "core/operations/ConcatenateHistoryFiles.h"

#include "core/operations/DamagedRecord.h"
#include "core/operations/FileIO.h"
#include "core/operations/MergeChain.h"
#include "core/time/MinuteOrder.h"
#include "core/format/RecordClock.h"
#include "core/files/RecordStream.h"
#include "core/format/Trailer.h"

namespace orvandel {
namespace {

// One source of the merge: its reader, the records not yet read, and the record read but not yet
// written. Written once per kind, so that a record's length and time field are known when
// compiling. Every record read counts towards the stamp range, written or not.
template <HistoryFormat kFormat>
class MergeSource {
 public:
  static constexpr std::size_t kLength = kRecordLength<kFormat>;
  using FixedRecord = std::span<const std::byte, kLength>;

  MergeSource(SourceReader& reader, std::int64_t recordCount, const RecordClock& clock, StampRange& stamps)
      : reader_(reader), unread_(recordCount), clock_(clock), stamps_(stamps) {}

  // Reads the next record; false when the source has none left.
  bool Load() {
    if (unread_ == 0) return false;
    record_ = reader_.Next(kLength).data();
    --unread_;
    if constexpr (kFormat == HistoryFormat::Records36) stamps_.Fold(RecordStamp(record()));
    return true;
  }

  FixedRecord record() const { return FixedRecord(record_, kLength); }
  MinuteOrder Minute() const { return MinuteOrder(clock_.Milliseconds<kFormat>(record())); }

 private:
  SourceReader& reader_;
  std::int64_t unread_;
  const RecordClock& clock_;
  StampRange& stamps_;
  const std::byte* record_ = nullptr;
};

// A stable two-way merge by minute that prefers source 1. Records of one source are never
// reordered; a pair collapses only when the two meet here with equal minutes. A record's time is
// taken only when it is compared, so a record that never meets one from the other source is
// never asked for a time it may not have. Records are read, and their stamps counted, in the order
// of a merge that holds one record per source and reads source 1 first.
template <HistoryFormat kFormat>
std::int64_t Merge(MergeSource<kFormat>& source1, MergeSource<kFormat>& source2, OutputWriter& writer) {
  std::int64_t count = 0;
  const auto write = [&](const MergeSource<kFormat>& source) {
    writer.Write(source.record());
    ++count;
  };
  bool holding1 = source1.Load();
  bool holding2 = source2.Load();
  if (holding1 && holding2) {
    MinuteOrder minute1 = source1.Minute();
    MinuteOrder minute2 = source2.Minute();
    for (;;) {
      const auto order = CompareMinuteKeys(minute1, minute2);
      if (order > 0) {
        write(source2);
        holding2 = source2.Load();
        if (!holding2) break;
        minute2 = source2.Minute();
        continue;
      }
      write(source1);  // on equal minutes, source 2's record is dropped
      holding1 = source1.Load();
      if (order == 0) holding2 = source2.Load();
      if (!holding1 || !holding2) break;
      minute1 = source1.Minute();
      if (order == 0) minute2 = source2.Minute();
    }
  }
  // One source is used up: the other's remaining records follow as they are.
  if (holding1) {
    do write(source1);
    while (source1.Load());
  }
  if (holding2) {
    do write(source2);
    while (source2.Load());
  }
  return count;
}

template <HistoryFormat kFormat>
std::int64_t MergeSources(SourceReader& reader1, std::int64_t count1, SourceReader& reader2,
                          std::int64_t count2, OutputWriter& writer, StampRange& stamps) {
  const RecordClock clock;
  MergeSource<kFormat> source1(reader1, count1, clock, stamps);
  MergeSource<kFormat> source2(reader2, count2, clock, stamps);
  return Merge(source1, source2, writer);
}

}  // namespace

void ConcatenateHistoryFiles(std::string_view source1Path, std::string_view source2Path,
                             std::string_view outputPath, ResultText& result,
                             const OperationOptions& options) {
  const std::string sources[] = {std::string(source1Path), std::string(source2Path)};
  ConcatenateHistoryFiles(sources, outputPath, result, options);
}

void ConcatenateHistoryFiles(std::span<const std::string> sourcePaths, std::string_view outputPath,
                             ResultText& result, const OperationOptions& options) {
  result = messages::kUnknownError;
  NativeFileSystem nativeFiles;
  FileSystem& files = options.fileSystem ? *options.fileSystem : nativeFiles;

  std::vector<HistoryFile> sources(sourcePaths.size());
  std::int64_t totalBytes = 0;
  Refusal refusal;
  for (std::size_t i = 0; i < sourcePaths.size(); ++i) {
    if (!OpenHistoryFile(sourcePaths[i], true, sources[i], files, &refusal))
      return Refuse(result, messages::CouldNotOpenFile(i + 1), std::move(refusal), options);
    totalBytes += sources[i].size;
  }
  if (sources.size() < 2) return;  // a merge needs two sources: the result stays "Unknown Error"
  for (const HistoryFile& source : sources) {
    // The kind alone: the front ends name each source's kind in their own words.
    if (source.format != sources[0].format)
      return Refuse(result, messages::kNotCompatible, Refusal{"", 0, "", RefusalKind::KindsDiffer}, options);
  }
  // The output may be a source: every record of it is kept. Refused as early as an existing
  // output can be known; the move into place checks once more.
  const std::string outputName(outputPath);
  if (!options.replaceExisting && files.Exists(outputName)) throw OutputExists(outputName);
  const std::unique_ptr<ReplacementFile> output = CreateOutput(files, outputName, options, &refusal);
  if (!output) return Refuse(result, messages::kConcatOutputFailed, std::move(refusal), options);

  const HistoryFormat format = sources[0].format;
  const std::size_t length = RecordLength(format);
  RunMonitor monitor(options, totalBytes);
  std::vector<std::unique_ptr<SourceReader>> readers;
  std::vector<SourceReader*> readerList;
  std::vector<std::int64_t> counts;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    readers.push_back(
        std::make_unique<SourceReader>(*sources[i].source, sourcePaths[i], sources[i].size, length, monitor));
    readerList.push_back(readers.back().get());
    counts.push_back(RecordCount(format, sources[i].size));
  }
  OutputWriter writer(*output);

  StampRange stamps;
  std::int64_t count = 0;
  std::vector<std::int64_t> kept;
  NamingDamagedRecords(readerList, length, [&] {
    if (sources.size() == 2) {
      // Two sources: the merge written once per kind, the fast road for the common case.
      count = format == HistoryFormat::Records36
                  ? MergeSources<HistoryFormat::Records36>(*readers[0], counts[0], *readers[1], counts[1],
                                                           writer, stamps)
                  : MergeSources<HistoryFormat::Records56>(*readers[0], counts[0], *readers[1], counts[1],
                                                           writer, stamps);
      kept = {counts[0], count - counts[0]};  // every record of source 1 is written
    } else {
      ChainResult chain = MergeChain(readerList, counts, format, writer, stamps);
      count = chain.written;
      kept = std::move(chain.kept);
    }
  });
  OperationCounts summary;
  CountOutput(writer, format, summary);
  summary.recordsRead = counts;
  summary.recordsKept = kept;
  // Source 1's trailer follows its last record, where its reader now stands.
  if (format == HistoryFormat::Records36)
    writer.Write(MakeTrailer(readers[0]->Next(kTrailerLength), count, stamps));
  // Every record is read. The sources are closed before the new file takes the output's place:
  // Windows refuses to replace a file that is still open, and the output may be a source.
  for (HistoryFile& source : sources) source.source.reset();
  writer.Finish(monitor);
  if (options.counts) *options.counts = std::move(summary);
  result.clear();
}

}  // namespace orvandel
