#include "core/operations/SplitHistoryYears.h"

#include <map>
#include <memory>

#include "core/operations/DamagedRecord.h"
#include "core/operations/FileIO.h"
#include "core/format/RecordClock.h"
#include "core/files/OutputPlaces.h"
#include "core/files/RecordStream.h"
#include "core/format/Trailer.h"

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
  YearOutputs(FileSystem& files, const SplitOptions& options, std::string source)
      : files_(files), options_(options), source_(std::move(source)) {}

  // The year's output, created the first time the year turns up.
  YearOutput& For(std::int64_t year) {
    auto found = outputs_.find(year);
    if (found != outputs_.end()) return found->second;
    if (outputs_.size() == kMostYearFiles)
      throw HistoryError("The source holds records of more than " + std::to_string(kMostYearFiles) +
                         " years; nothing was written");
    YearOutput output;
    output.path = options_.pathOfYear(year);
    RefuseSharedFile(output.path);
    // Refused as early as it can be known; the move into place checks once more.
    if (!options_.operation.replaceExisting && files_.Exists(output.path)) throw OutputExists(output.path);
    Refusal refusal;
    output.file = CreateOutput(files_, output.path, options_.operation, &refusal);
    if (!output.file) throw OutputNotCreated{std::move(refusal)};
    output.writer = std::make_unique<OutputWriter>(*output.file);
    return outputs_.emplace(year, std::move(output)).first->second;
  }

  std::map<std::int64_t, YearOutput>& all() { return outputs_; }

  // Thrown, not returned: the year files come and go while the records are read.
  struct OutputNotCreated {
    Refusal refusal;
  };

 private:
  // A year name that reaches the source, or the file of another year (through links), would have
  // one file replaced twice and lose records: refused, with or without leave to replace.
  // Names where nothing is yet count too: two dangling links to one file would land there both.
  void RefuseSharedFile(const std::string& path) {
    if (OneFile(files_, source_, path)) throw OutputNotCreated{SourceAsOutputRefusal(path, source_)};
    for (const auto& [year, other] : outputs_) {
      if (OneFile(files_, other.path, path))
        throw OutputNotCreated{{path, 0,
                                "the same file as " + other.path + ", the file of " + std::to_string(year) +
                                    "; each year needs a file of its own",
                                RefusalKind::TwoNamesOneFile}};
    }
  }

  FileSystem& files_;
  const SplitOptions& options_;
  std::string source_;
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

// What a year file holds after a failed put-back: the user must know where each old file is.
std::string NotPutBack(const YearOutput& output, std::int64_t year) {
  const std::string kept = output.file->KeptPath();
  return output.path + " holds the new data of " + std::to_string(year) +
         (kept.empty() ? " (there was no file before)" : "; its old file is kept as " + kept);
}

// Moves every year file into place, or none: a failure takes back the moves already made. A kept
// old file is removed only once every new file is in place; one that cannot be put back stays,
// and the error says where.
void CommitAll(std::map<std::int64_t, YearOutput>& outputs, bool replaceExisting) {
  std::vector<std::pair<std::int64_t, YearOutput*>> committed;
  try {
    for (auto& [year, output] : outputs) {
      output.file->CommitRevertibly(replaceExisting);
      committed.emplace_back(year, &output);
    }
  } catch (const std::exception& error) {
    std::string lost;
    for (auto made = committed.rbegin(); made != committed.rend(); ++made) {
      try {
        made->second->file->Revert();
      } catch (const IoError& revertError) {
        // Keep going: every other file can still be put back.
        lost += std::string("\n") + revertError.what() + ": " + NotPutBack(*made->second, made->first);
      }
    }
    if (lost.empty()) throw;
    throw IoError(std::string(error.what()) + "\nNot every year file could be put back as it was:" + lost);
  }
  for (auto& [year, output] : committed) output->file->Release();
}

}  // namespace

void SplitHistoryYears(std::string_view sourcePath, ResultText& result, const SplitOptions& options) {
  result = messages::kUnknownError;
  NativeFileSystem nativeFiles;
  FileSystem& files = options.operation.fileSystem ? *options.operation.fileSystem : nativeFiles;
  const std::string sourceName(sourcePath);

  const OperationOptions& operation = options.operation;
  Refusal refusal;
  std::unique_ptr<SourceFile> source = files.OpenSource(sourceName, &refusal);
  if (!source) return Refuse(result, messages::kSourceOpenFailed, SourceRefusal(std::move(refusal)), operation);
  const std::int64_t size = source->Size();
  if (size < kSmallestHistoryFile)
    return Refuse(result, messages::kNoData, TooSmallRefusal(sourceName, size), operation);
  const HistoryFormat format = RecogniseHistoryFormat(size, ReadProbe(*source, sourceName));
  std::array<std::byte, kTrailerLength> startTrailer{};
  if (format == HistoryFormat::Records36) startTrailer = ReadTrailerAt(*source, sourceName, size);
  if (format == HistoryFormat::Unrecognised)
    return Refuse(result, messages::kWrongFormat, UnrecognisedRefusal(sourceName, size), operation);

  RunMonitor monitor(options.operation, size);
  SourceReader reader(*source, sourceName, size, RecordLength(format), monitor);
  YearOutputs outputs(files, options, sourceName);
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
  } catch (YearOutputs::OutputNotCreated& refused) {
    return Refuse(result, messages::kExtractOutputFailed, std::move(refused.refusal), operation);
  }

  std::vector<YearFile> written;
  // The trailer as it was when the source was measured; the reader's copy may be a new record's.
  if (format == HistoryFormat::Records36) reader.Next(kTrailerLength);
  const Record trailer(startTrailer);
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
