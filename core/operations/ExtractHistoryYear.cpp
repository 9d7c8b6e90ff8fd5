#include "core/operations/ExtractHistoryYear.h"

#include "core/operations/DamagedRecord.h"
#include "core/operations/FileIO.h"
#include "core/format/RecordClock.h"
#include "core/files/RecordStream.h"
#include "core/format/Trailer.h"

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
Copied CopyYear(SourceReader& reader, OutputWriter& writer, std::int64_t size, DayRange days) {
  constexpr std::size_t kLength = kRecordLength<kFormat>;
  const DaySelector<kFormat> selector(days);
  std::int64_t count = 0;
  StampRange stamps;
  for (std::int64_t remaining = RecordCount(kFormat, size); remaining > 0;) {
    const Record block = reader.NextRecords(kLength, remaining);
    remaining -= static_cast<std::int64_t>(block.size() / kLength);
    count += CopySelected<kFormat>(block, selector, writer, stamps);
  }
  return {count, stamps};
}

}  // namespace

void ExtractHistoryYear(std::string_view sourcePath, std::string_view outputPath, std::int32_t year,
                        ResultText& result, const OperationOptions& options) {
  result = messages::kUnknownError;
  NativeFileSystem nativeFiles;
  FileSystem& files = options.fileSystem ? *options.fileSystem : nativeFiles;
  const std::string sourceName(sourcePath);

  const std::string outputName(outputPath);
  Refusal refusal;
  std::unique_ptr<SourceFile> source = files.OpenSource(sourceName, &refusal);
  if (!source) return Refuse(result, messages::kSourceOpenFailed, SourceRefusal(std::move(refusal)), options);
  const std::int64_t size = source->Size();
  if (size < kSmallestHistoryFile)
    return Refuse(result, messages::kNoData, TooSmallRefusal(sourceName, size), options);
  // With or without leave to replace: the new file would hold one year of what it replaces.
  if (files.SameFile(sourceName, outputName))
    return Refuse(result, messages::kExtractOutputFailed, SourceAsOutputRefusal(outputName, sourceName), options);
  const std::unique_ptr<ReplacementFile> output = CreateOutput(files, outputName, options, &refusal);
  if (!output) return Refuse(result, messages::kExtractOutputFailed, std::move(refusal), options);
  const HistoryFormat format = RecogniseHistoryFormat(size, ReadProbe(*source, sourceName));
  if (format == HistoryFormat::Unrecognised)  // the unfinished output vanishes with `output`
    return Refuse(result, messages::kWrongFormat, UnrecognisedRefusal(sourceName, size), options);
  // Refused before any record is read, once the source is known good; the move into place
  // checks once more.
  if (!options.replaceExisting && files.Exists(outputName)) throw OutputExists(outputName);

  RunMonitor monitor(options, size);
  SourceReader reader(*source, sourceName, size, RecordLength(format), monitor);
  OutputWriter writer(*output);
  SourceReader* const readers[] = {&reader};
  const Copied copied = NamingDamagedRecords(readers, RecordLength(format), [&] {
    return format == HistoryFormat::Records36
               ? CopyYear<HistoryFormat::Records36>(reader, writer, size, DaysOfYear(year))
               : CopyYear<HistoryFormat::Records56>(reader, writer, size, DaysOfYear(year));
  });
  OperationCounts counts;
  CountOutput(writer, format, counts);
  counts.recordsRead = {RecordCount(format, size)};
  counts.recordsKept = {copied.count};
  // The source's trailer follows its last record, where the reader now stands.
  if (format == HistoryFormat::Records36)
    writer.Write(MakeTrailer(reader.Next(kTrailerLength), copied.count, copied.stamps));
  // Every record is read. The source is closed before the new file takes the output's place:
  // Windows refuses to replace a file that is still open, and the output may be the source.
  source.reset();
  writer.Finish(monitor);
  if (options.counts) *options.counts = counts;
  result.clear();
}

}  // namespace orvandel
