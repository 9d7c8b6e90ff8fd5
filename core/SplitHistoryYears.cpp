#include "SplitHistoryYears.h"

#include <map>
#include <memory>

#include "DamagedRecord.h"
#include "FileIO.h"
#include "RecordClock.h"
#include "RecordStream.h"
#include "Trailer.h"

namespace orvandel {
namespace {

// One year's new file, as the year extraction would write it.
struct YearOutput {
  std::string path;
  std::unique_ptr<ReplacementFile> file;
  std::unique_ptr<OutputWriter> writer;
  std::int64_t count = 0;
  StampRange stamps;
};

class YearOutputs {
 public:
  YearOutputs(FileSystem& files, const SplitOptions& options) : files_(files), options_(options) {}

  // The year's output, created the first time the year turns up.
  YearOutput& For(std::int64_t year) {
    auto found = outputs_.find(year);
    if (found != outputs_.end()) return found->second;
    if (outputs_.size() == kMostYearFiles)
      throw HistoryError("The source holds records of more than " + std::to_string(kMostYearFiles) +
                         " years; nothing was written");
    YearOutput output;
    output.path = options_.pathOfYear(year);
    // Refused as early as it can be known; the move into place checks once more.
    if (!options_.operation.replaceExisting && files_.Exists(output.path)) throw OutputExists(output.path);
    output.file = CreateOutput(files_, output.path, options_.operation);
    if (!output.file) throw OutputNotCreated{output.path};
    output.writer = std::make_unique<OutputWriter>(*output.file);
    return outputs_.emplace(year, std::move(output)).first->second;
  }

  std::map<std::int64_t, YearOutput>& all() { return outputs_; }

  // Thrown, not returned: the year files come and go while the records are read.
  struct OutputNotCreated {
    std::string path;
  };

 private:
  FileSystem& files_;
  const SplitOptions& options_;
  std::map<std::int64_t, YearOutput> outputs_;
};

// Hands each unbroken run of records of one year to that year's file in one piece. The year of a
// record is worked out only when it leaves the year of the record before.
template <HistoryFormat kFormat>
void SplitRecords(SourceReader& reader, std::int64_t recordCount, YearOutputs& outputs) {
  constexpr std::size_t kLength = kRecordLength<kFormat>;
  const RecordClock clock;
  DayRange days{0, 0};
  StampWindow stamps;
  YearOutput* current = nullptr;
  const auto inCurrentYear = [&](Record record) {
    if constexpr (kFormat == HistoryFormat::Records36) {
      return RecordStamp(record) - stamps.first < stamps.count;
    } else {
      return days.Contains(clock.Minute<kFormat>(record).day);
    }
  };
  for (std::int64_t remaining = recordCount; remaining > 0;) {
    const Record block = reader.NextRecords(kLength, remaining);
    remaining -= static_cast<std::int64_t>(block.size() / kLength);
    std::size_t runStart = 0;
    const auto endRun = [&](std::size_t end) {
      if (current && runStart < end) {
        current->writer->Write(block.subspan(runStart, end - runStart));
        current->count += static_cast<std::int64_t>((end - runStart) / kLength);
      }
      runStart = end;
    };
    for (std::size_t offset = 0; offset < block.size(); offset += kLength) {
      const Record record(block.data() + offset, kLength);
      if (!current || !inCurrentYear(record)) {
        endRun(offset);
        const std::int64_t year = YearOfDay(clock.Minute<kFormat>(record).day);
        days = DaysOfYear(year);
        if constexpr (kFormat == HistoryFormat::Records36) stamps = StampsOfDays(clock, days);
        current = &outputs.For(year);
      }
      if constexpr (kFormat == HistoryFormat::Records36) current->stamps.Fold(RecordStamp(record));
    }
    endRun(block.size());
  }
}

// Moves every year file into place, or none: a failure takes back the moves already made.
void CommitAll(std::map<std::int64_t, YearOutput>& outputs, bool replaceExisting) {
  std::vector<ReplacementFile*> committed;
  try {
    for (auto& [year, output] : outputs) {
      output.file->CommitRevertibly(replaceExisting);
      committed.push_back(output.file.get());
    }
  } catch (...) {
    for (auto file = committed.rbegin(); file != committed.rend(); ++file) {
      try {
        (*file)->Revert();
      } catch (const IoError&) {
        // Keep going: every other file can still be put back. The first error is what is reported.
      }
    }
    throw;
  }
  for (ReplacementFile* file : committed) file->Release();
}

}  // namespace

void SplitHistoryYears(std::string_view sourcePath, ResultText& result, const SplitOptions& options) {
  result = messages::kUnknownError;
  NativeFileSystem nativeFiles;
  FileSystem& files = options.operation.fileSystem ? *options.operation.fileSystem : nativeFiles;
  const std::string sourceName(sourcePath);

  std::unique_ptr<SourceFile> source = files.OpenSource(sourceName);
  if (!source) {
    result = messages::kSourceOpenFailed;
    return;
  }
  const std::int64_t size = source->Size();
  if (size < kSmallestHistoryFile) {
    result = messages::kNoData;
    return;
  }
  const HistoryFormat format = RecogniseHistoryFormat(size, ReadProbe(*source, sourceName));
  if (format == HistoryFormat::Unrecognised) {
    result = messages::kWrongFormat;
    return;
  }

  RunMonitor monitor(options.operation, size);
  SourceReader reader(*source, sourceName, size, RecordLength(format), monitor);
  YearOutputs outputs(files, options);
  const std::int64_t recordCount = RecordCount(format, size);
  SourceReader* const readers[] = {&reader};
  try {
    NamingDamagedRecords(readers, RecordLength(format), [&] {
      if (format == HistoryFormat::Records36) {
        SplitRecords<HistoryFormat::Records36>(reader, recordCount, outputs);
      } else {
        SplitRecords<HistoryFormat::Records56>(reader, recordCount, outputs);
      }
    });
  } catch (const YearOutputs::OutputNotCreated&) {
    result = messages::kExtractOutputFailed;
    return;
  }

  std::vector<YearFile> written;
  const Record trailer = format == HistoryFormat::Records36 ? reader.Next(kTrailerLength) : Record();
  for (auto& [year, output] : outputs.all()) {
    YearFile summary{year, output.path, {}};
    CountOutput(*output.writer, format, summary.counts);
    summary.counts.recordsRead = {recordCount};
    summary.counts.recordsKept = {output.count};
    written.push_back(std::move(summary));
    if (format == HistoryFormat::Records36)
      output.writer->Write(MakeTrailer(trailer, output.count, output.stamps));
    output.writer->Flush();
  }
  // Every record is read. The source is closed before the year files take their places: Windows
  // refuses to replace a file that is still open.
  source.reset();
  monitor.Saving();
  for (auto& [year, output] : outputs.all()) output.file->StartSync();
  for (auto& [year, output] : outputs.all()) output.file->Sync();
  monitor.ThrowIfCancelled();
  CommitAll(outputs.all(), options.operation.replaceExisting);
  if (options.written) *options.written = std::move(written);
  result.clear();
}

}  // namespace orvandel
