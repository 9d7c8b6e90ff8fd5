#include "core/operations/ConcatenateHistoryFiles.h"

#include "core/format/RecordClock.h"
#include "core/operations/FileIO.h"
#include "core/operations/MergeChain.h"
#include "core/operations/OperationRun.h"
#include "core/time/MinuteOrder.h"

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
  OperationRun run(result, options);
  for (std::size_t i = 0; i < sourcePaths.size(); ++i) {
    if (!run.AddSource(sourcePaths[i], messages::CouldNotOpenFile(i + 1))) return;
  }
  if (run.sourceCount() < 2) return;  // a merge needs two sources: the result stays "Unknown Error"
  for (std::size_t i = 0; i < run.sourceCount(); ++i) {
    // The kind alone: the front ends name each source's kind in their own words.
    if (run.source(i).format != run.format())
      return run.Refuse(messages::kNotCompatible, Refusal{"", 0, "", RefusalKind::KindsDiffer});
  }
  // The output may be a source: every record of it is kept. Refused as early as an existing
  // output can be known; the move into place checks once more.
  const std::string outputName(outputPath);
  if (!options.replaceExisting && run.files().Exists(outputName)) throw OutputExists(outputName);
  const std::unique_ptr<ReplacementFile> output = run.CreateOutput(outputName, messages::kConcatOutputFailed);
  if (!output) return;

  const HistoryFormat format = run.format();
  run.StartReading();
  std::vector<std::int64_t> counts;
  for (std::size_t i = 0; i < run.sourceCount(); ++i) counts.push_back(run.RecordCount(i));
  OutputWriter writer(*output);

  StampRange stamps;
  std::int64_t count = 0;
  std::vector<std::int64_t> kept;
  run.Read([&] {
    if (counts.size() == 2) {
      // Two sources: the merge written once per kind, the fast road for the common case.
      count = format == HistoryFormat::Records36
                  ? MergeSources<HistoryFormat::Records36>(run.reader(0), counts[0], run.reader(1), counts[1],
                                                           writer, stamps)
                  : MergeSources<HistoryFormat::Records56>(run.reader(0), counts[0], run.reader(1), counts[1],
                                                           writer, stamps);
      kept = {counts[0], count - counts[0]};  // every record of source 1 is written
    } else {
      ChainResult chain = MergeChain(run.readers(), counts, format, writer, stamps);
      count = chain.written;
      kept = std::move(chain.kept);
    }
  });
  // Source 1's trailer follows its last record.
  OperationCounts summary = run.EndRecords(writer, run.SourceTrailer(), count, stamps);
  summary.recordsRead = counts;
  summary.recordsKept = kept;
  run.Commit(writer, std::move(summary));
}

}  // namespace orvandel
