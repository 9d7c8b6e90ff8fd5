#include "core/repair/RepairHistoryFile.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/repair/AscendingRuns.h"
#include "core/operations/OperationRun.h"
#include "core/repair/RepairCursors.h"
#include "core/readings/RecordReadings.h"
#include "core/repair/SortedChunks.h"
#include "core/repair/StrayRecords.h"
#include "core/repair/UnwrittenMerge.h"
#include "core/format/Trailer.h"

namespace orvandel {
namespace {

TrailerFields FieldsOf(std::span<const std::byte> trailer) {
  return {LoadU32(trailer, kTrailerCountOffset), LoadU32(trailer, kTrailerFirstOffset),
          LoadU32(trailer, kTrailerLastOffset)};
}

// The end of the merge: the first record of each minute goes to the output, a later one of the
// same minute is dropped and noted.
class FirstOfEachMinute {
 public:
  FirstOfEachMinute(OutputWriter& writer, HistoryFormat format, RepairReport& report)
      : writer_(writer), format_(format), report_(report) {}

  void operator()(const MergeCursor& cursor) {
    if (written_ > 0 && CompareMinuteKeys(cursor.order(), last_) == 0) {
      report_.sameMinute.Note(cursor.milliseconds());
      return;
    }
    // A length known when compiling: the record is copied without a call.
    if (format_ == HistoryFormat::Records36) {
      writer_.Write(cursor.record().first<kRecords36Length>());
      stamps_.Fold(RecordStamp(cursor.record()));
    } else {
      writer_.Write(cursor.record().first<kRecords56Length>());
    }
    last_ = cursor.order();
    ++written_;
  }

  std::int64_t written() const { return written_; }
  const StampRange& stamps() const { return stamps_; }

 private:
  OutputWriter& writer_;
  HistoryFormat format_;
  RepairReport& report_;
  MinuteOrder last_{0};
  std::int64_t written_ = 0;
  StampRange stamps_;
};

// The runs merged from their places in the source, one read buffer each.
void MergeSourceRuns(SourceFile& source, const std::string& name, const RunScan& scan, const RepairRules& rules,
                     RunMonitor& monitor, FirstOfEachMinute& sink) {
  const auto length = static_cast<std::int64_t>(rules.recordLength());
  const std::size_t bufferBytes = CursorBufferBytes(scan.runs.size());
  std::vector<std::unique_ptr<SourceRunCursor>> cursors;
  std::vector<MergeCursor*> cursorList;
  for (const SourceRun& run : scan.runs) {
    cursors.push_back(std::make_unique<SourceRunCursor>(
        RegionReader(source, name, run.first * length, run.end * length, rules.recordLength(), bufferBytes, monitor),
        rules));
    cursorList.push_back(cursors.back().get());
  }
  MergeCursors(cursorList, sink);
}

// The source sorted a chunk at a time through scratch files, then the chunks merged.
std::int64_t MergeSortedChunks(SourceFile& source, const std::string& name, std::int64_t recordCount,
                               const RepairRules& rules, const RepairOptions& repair, const ChunkPlace& place,
                               RunMonitor& monitor, FirstOfEachMinute& sink) {
  const std::int64_t recordBytes = recordCount * static_cast<std::int64_t>(rules.recordLength());
  monitor.AddToTotal(recordBytes);
  source.Seek(0);
  SourceReader reader(source, name, recordBytes, rules.recordLength(), monitor);
  std::vector<Chunk> chunks = SortIntoChunks(reader, recordCount, rules, repair, place);
  const std::int64_t made = static_cast<std::int64_t>(chunks.size());
  MergeChunkRounds(chunks, repair.mostMergedRuns, rules, place, monitor);
  std::vector<std::unique_ptr<ChunkCursor>> cursors;
  std::vector<MergeCursor*> cursorList;
  for (Chunk& chunk : chunks) {
    monitor.AddToTotal(chunk.size);
    chunk.file->Seek(0);
    cursors.push_back(std::make_unique<ChunkCursor>(
        RegionReader(*chunk.file, place.name, 0, chunk.size, rules.recordLength(), CursorBufferBytes(chunks.size()),
                     monitor),
        rules));
    cursorList.push_back(cursors.back().get());
  }
  MergeCursors(cursorList, sink);
  return made;
}

// The records of a source already in order, copied as they stand in pieces of a block: the read
// buffer goes to the file without a copy of its own and without a look at each record.
void CopyRecordsAsRead(SourceFile& source, const std::string& name, std::int64_t recordCount, std::size_t length,
                       RunMonitor& monitor, OutputWriter& writer) {
  source.Seek(0);
  SourceReader reader(source, name, recordCount * static_cast<std::int64_t>(length), length, monitor);
  ForEachBlock(reader, length, recordCount, [&](std::span<const std::byte> block) { writer.Write(block); });
}

// A dry run's output keeps no byte, so only the first and last record of the merge are given to it
// as they are: the records between them are counted in blocks of zeros.
void WriteCounted(OutputWriter& writer, const UnwrittenMerge& merge, std::size_t length) {
  if (merge.written == 0) return;
  writer.Write(std::span(merge.first).first(length));
  if (merge.written == 1) return;
  const std::vector<std::byte> zeros(kBlockBytes / length * length);
  for (std::int64_t between = (merge.written - 2) * static_cast<std::int64_t>(length); between > 0;) {
    const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(between, static_cast<std::int64_t>(zeros.size())));
    writer.Write(std::span(zeros).first(piece));
    between -= static_cast<std::int64_t>(piece);
  }
  writer.Write(std::span(merge.last).first(length));
}

constexpr const char* kNoReadingsReason = "every reading missing";

// The caller's filters and those the options ask for by name, strays aside: they are found among
// the records all of these keep.
RepairOptions WithNamedFilters(const RepairOptions& repair) {
  RepairOptions effective = repair;
  if (repair.dropNoReadings)
    effective.filters.push_back(
        {kNoReadingsReason, [](std::span<const std::byte> record, std::int64_t) { return EveryReadingMissing(record); },
         "no_readings"});
  return effective;
}

// The pass that finds the strays, from the start of the source, which it leaves there.
std::vector<DayCluster> ReadStrayRuns(SourceFile& source, const std::string& name, std::int64_t recordCount,
                                      const RepairRules& rules, RunMonitor& monitor) {
  const std::int64_t recordBytes = recordCount * static_cast<std::int64_t>(rules.recordLength());
  SourceReader reader(source, name, recordBytes, rules.recordLength(), monitor);
  std::vector<DayCluster> strays = FindStrayRuns(reader, recordCount, rules);
  source.Seek(0);
  return strays;
}

}  // namespace

void RepairHistoryFile(std::string_view sourcePath, std::string_view outputPath, const RepairOptions& repair,
                       ResultText& result, const OperationOptions& options) {
  OperationRun run(result, options);
  const std::string sourceName(sourcePath);
  const std::string outputName(outputPath);

  if (!run.AddSource(sourceName)) return;
  SourceFile& source = *run.source().source;
  const HistoryFormat format = run.format();
  // The trailer as it was when the source was measured: a record appended since lies over it.
  std::array<std::byte, kTrailerLength> startTrailer{};
  if (format == HistoryFormat::Records36) startTrailer = ReadTrailerAt(source, sourceName, run.source().size);
  // The damaged file is kept: the repaired one is to be examined beside it.
  const std::unique_ptr<ReplacementFile> output = run.CreateOutputApartFrom(outputName, messages::kRepairOverSource);
  if (!output) return;

  RepairReport report;
  report.format = format;
  report.recordsRead = run.RecordCount();
  RepairOptions effective = WithNamedFilters(repair);
  const std::int64_t recordBytes = report.recordsRead * static_cast<std::int64_t>(RecordLength(format));
  RunMonitor& monitor = run.StartReading(run.source().size + recordBytes + (repair.dropStrays ? recordBytes : 0));
  if (repair.dropStrays) {
    report.strays = ReadStrayRuns(source, sourceName, report.recordsRead, RepairRules(format, effective), monitor);
    effective.filters.push_back(StrayFilter(report.strays));
  }
  report.filtered.resize(effective.filters.size());
  for (const RecordFilter& filter : effective.filters) {
    report.filterReasons.push_back(filter.reason);
    report.filterCodes.push_back(filter.code);
  }
  const RepairRules rules(format, effective);

  const RunScan scan = FindAscendingRuns(run.reader(), report.recordsRead, rules, effective, report);

  OutputWriter writer(*output);
  FirstOfEachMinute sink(writer, format, report);
  StampRange stamps;
  std::optional<ScratchRoom> scratch;  // a dry run's answer for the chunk road's scratch files
  if (scan.runCount == 1 && scan.keptAsRead) {
    CopyRecordsAsRead(source, sourceName, report.recordsRead, rules.recordLength(), monitor, writer);
    report.recordsWritten = report.recordsRead;
    stamps = scan.stamps;
  } else if (scan.runCount <= static_cast<std::int64_t>(effective.mostMergedRuns)) {
    MergeSourceRuns(source, sourceName, scan, rules, monitor, sink);
    report.recordsWritten = sink.written();
    stamps = sink.stamps();
  } else if (options.dryRun) {
    // Nothing written, not even scratch: what the chunks' merge would write, from one more pass.
    const UnwrittenMerge merge =
        MergeWithoutWriting(source, sourceName, report.recordsRead, rules, effective, monitor);
    WriteCounted(writer, merge, rules.recordLength());
    report.recordsWritten = merge.written;
    report.sameMinute = merge.sameMinute;
    report.scratchFiles = merge.scratch.chunks;
    stamps = merge.stamps;
    scratch = merge.scratch;
  } else {
    monitor.AddToTotal(-recordBytes);  // the merge reads the chunks instead of the source
    const ChunkPlace place{run.files(), outputName, "a temporary file beside " + outputName};
    report.scratchFiles =
        MergeSortedChunks(source, sourceName, report.recordsRead, rules, effective, place, monitor, sink);
    report.recordsWritten = sink.written();
    stamps = sink.stamps();
  }

  OperationCounts counts = run.EndRecords(writer, startTrailer, report.recordsWritten, stamps);
  counts.recordsRead = {report.recordsRead};
  counts.recordsKept = {report.recordsWritten};
  if (format == HistoryFormat::Records36) {
    report.trailerBefore = FieldsOf(startTrailer);
    report.trailerAfter = FieldsOf(MakeTrailer(startTrailer, report.recordsWritten, stamps));
  }
  // The run holds its scratch files and its output on one disk together.
  if (scratch) output->AlsoNeedsRoomFor(scratch->BesideOutput(counts.outputBytes));
  run.Commit(writer, std::move(counts));
  if (repair.report) *repair.report = std::move(report);
}

}  // namespace orvandel
