#include "core/operations/ExtractHistoryYear.h"

#include "core/format/RecordClock.h"
#include "core/operations/FileIO.h"
#include "core/operations/OperationRun.h"

namespace orvandel {
namespace {

// Copies the selected records of one block, each unbroken run of them in one piece (a whole block
// when every record is selected), and returns how many it copied. The stamp range is worked on in
// a local copy, so that the loop keeps it in registers.
template <HistoryFormat kFormat>
std::int64_t CopySelected(Record block, const DaySelector<kFormat> selector, OutputWriter& writer,
                          StampRange& stamps) {
  constexpr std::size_t kLength = kRecordLength<kFormat>;
  const auto at = [&](std::size_t offset) { return Record(block.data() + offset, kLength); };
  StampRange range = stamps;
  std::size_t copied = 0;
  std::size_t offset = 0;
  while (offset < block.size()) {
    const std::size_t runStart = offset;
    for (; offset < block.size() && selector.Contains(at(offset)); offset += kLength) {
      if constexpr (kFormat == HistoryFormat::Records36) range.Fold(RecordStamp(at(offset)));
    }
    if (runStart < offset) {
      writer.Write(block.subspan(runStart, offset - runStart));
      copied += offset - runStart;
    }
    while (offset < block.size() && !selector.Contains(at(offset))) offset += kLength;
  }
  stamps = range;
  return static_cast<std::int64_t>(copied / kLength);
}

struct Copied {
  std::int64_t count = 0;
  StampRange stamps;
};

// Copies every record whose local day falls in `days`.
template <HistoryFormat kFormat>
Copied CopyYear(SourceReader& reader, OutputWriter& writer, std::int64_t recordCount, DayRange days) {
  const DaySelector<kFormat> selector(days);
  std::int64_t count = 0;
  StampRange stamps;
  ForEachBlock(reader, kRecordLength<kFormat>, recordCount,
               [&](Record block) { count += CopySelected<kFormat>(block, selector, writer, stamps); });
  return {count, stamps};
}

}  // namespace

void ExtractHistoryYear(std::string_view sourcePath, std::string_view outputPath, std::int32_t year,
                        ResultText& result, const OperationOptions& options) {
  OperationRun run(result, options);
  const std::string sourceName(sourcePath);
  const std::string outputName(outputPath);
  if (!run.AddMeasuredSource(sourceName)) return;
  // With or without leave to replace: the new file would hold one year of what it replaces.
  if (run.files().SameFile(sourceName, outputName))
    return run.Refuse(messages::kExtractOutputFailed, SourceAsOutputRefusal(outputName, sourceName));
  const std::unique_ptr<ReplacementFile> output = run.CreateOutput(outputName, messages::kExtractOutputFailed);
  if (!output) return;
  if (!run.RecogniseLastSource()) return;  // the unfinished output vanishes with `output`
  // Refused before any record is read, once the source is known good; the move into place
  // checks once more.
  if (!options.replaceExisting && run.files().Exists(outputName)) throw OutputExists(outputName);

  const HistoryFormat format = run.format();
  const std::int64_t records = run.RecordCount();
  run.StartReading();
  OutputWriter writer(*output);
  const Copied copied = run.Read([&] {
    return format == HistoryFormat::Records36
               ? CopyYear<HistoryFormat::Records36>(run.reader(), writer, records, DaysOfYear(year))
               : CopyYear<HistoryFormat::Records56>(run.reader(), writer, records, DaysOfYear(year));
  });
  OperationCounts counts = run.EndRecords(writer, run.SourceTrailer(), copied.count, copied.stamps);
  counts.recordsRead = {records};
  counts.recordsKept = {copied.count};
  run.Commit(writer, std::move(counts));
}

}  // namespace orvandel
