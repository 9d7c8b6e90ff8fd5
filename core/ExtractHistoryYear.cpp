/*
 * Copies the records of one calendar year from a history file to a new output, unchanged and in
 * stored order. ExtractHistoryYear opens both ends and turns refusals into result text, then hands
 * a reader and a writer to CopyYear for a single forward pass. Record times only decide what is
 * kept; for Records36 a new trailer is made from the kept records.
 */
#include "FileIO.h"
#include "RecordStream.h"
#include "Trailer.h"

namespace orvandel {
namespace {

// Copies every record whose local day falls in `days`, then the trailer for Records36.
void CopyYear(SourceReader& reader, OutputWriter& writer, HistoryFormat format, std::int64_t size,
              DayRange days) {
  const RecordClock clock(format);
  const std::size_t length = RecordLength(format);
  std::int64_t count = 0;
  StampRange stamps;
  // Counting records rather than bytes stops the loop right before the Records36 trailer, which
  // the reader must deliver next.
  for (std::int64_t remaining = RecordCount(format, size); remaining > 0; --remaining) {
    const Record record = reader.Next(length);
    if (!days.Contains(clock.Minute(record).day)) continue;
    writer.Write(record);
    ++count;
    if (format == HistoryFormat::Records36) stamps.Fold(RecordStamp(record));
  }
  if (format == HistoryFormat::Records36) writer.Write(MakeTrailer(reader.Next(kTrailerLength), count, stamps));
  writer.Finish();
}

}  // namespace

void ExtractHistoryYear(std::string_view sourcePath, std::string_view outputPath, std::int32_t year,
                        ResultText& result, const OperationOptions& options) {
  // Stays in place if anything below throws; only a finished copy clears it.
  result = messages::kUnknownError;
  NativeFileSystem nativeFiles;
  FileSystem& files = options.fileSystem ? *options.fileSystem : nativeFiles;
  const std::string sourceName(sourcePath);

  const std::unique_ptr<SourceFile> source = files.OpenSource(sourceName);
  if (!source) {
    result = messages::kSourceOpenFailed;
    return;
  }
  const std::int64_t size = source->Size();
  // Checked before the output is created, so a source that is too small leaves nothing to discard.
  if (size < kSmallestHistoryFile) {
    result = messages::kNoData;
    return;
  }
  const std::unique_ptr<ReplacementFile> output = files.CreateReplacement(std::string(outputPath));
  if (!output) {
    result = messages::kExtractOutputFailed;
    return;
  }
  const HistoryFormat format = RecogniseHistoryFormat(size, ReadProbe(*source, sourceName));
  if (format == HistoryFormat::Unrecognised) {
    result = messages::kWrongFormat;  // the unfinished output vanishes with `output`
    return;
  }

  ProgressMeter progress(options.progress, size);
  SourceReader reader(*source, sourceName, size, RecordLength(format), progress);
  OutputWriter writer(*output);
  CopyYear(reader, writer, format, size, DaysOfYear(year));
  result.clear();
}

}  // namespace orvandel
