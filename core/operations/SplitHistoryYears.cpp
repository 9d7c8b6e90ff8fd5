#include "core/operations/SplitHistoryYears.h"

#include <map>
#include <memory>

#include "core/operations/OutputSet.h"
#include "core/format/RecordClock.h"
#include "core/operations/FileIO.h"
#include "core/operations/OperationRun.h"

namespace orvandel {
namespace {

// One year's new file, as the year extraction would write it.
struct YearOutput {
  std::string path;
  ReplacementFile* file = nullptr;  // held by the run's output set
  std::unique_ptr<OutputWriter> writer;
  std::int64_t count = 0;
  StampRange stamps;
};

class YearOutputs {
 public:
  YearOutputs(FileSystem& files, const SplitOptions& options, std::string source)
      : options_(options), set_(files, options.operation, std::move(source), "year") {}

  // The year's output, created the first time the year turns up.
  YearOutput& For(std::int64_t year) {
    auto found = outputs_.find(year);
    if (found != outputs_.end()) return found->second;
    if (outputs_.size() == kMostYearFiles)
      throw HistoryError("The source holds records of more than " + std::to_string(kMostYearFiles) +
                         " years; nothing was written");
    YearOutput output;
    output.path = options_.pathOfYear(year);
    output.file = &set_.Add(output.path, std::to_string(year));
    output.writer = std::make_unique<OutputWriter>(*output.file);
    return outputs_.emplace(year, std::move(output)).first->second;
  }

  std::map<std::int64_t, YearOutput>& all() { return outputs_; }
  OutputSet& set() { return set_; }

 private:
  const SplitOptions& options_;
  OutputSet set_;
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
  ForEachBlock(reader, kLength, recordCount, [&](Record block) {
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
  });
}

}  // namespace

void SplitHistoryYears(std::string_view sourcePath, ResultText& result, const SplitOptions& options) {
  OperationRun run(result, options.operation);
  const std::string sourceName(sourcePath);
  if (!run.AddSource(sourceName)) return;

  const HistoryFormat format = run.format();
  // The trailer as it was when the source was measured: a record appended since lies over it.
  std::array<std::byte, kTrailerLength> startTrailer{};
  if (format == HistoryFormat::Records36)
    startTrailer = ReadTrailerAt(*run.source().source, sourceName, run.source().size);
  RunMonitor& monitor = run.StartReading();
  YearOutputs outputs(run.files(), options, sourceName);
  const std::int64_t recordCount = run.RecordCount();
  try {
    run.Read([&] {
      if (format == HistoryFormat::Records36) {
        SplitRecords<HistoryFormat::Records36>(run.reader(), recordCount, outputs);
      } else {
        SplitRecords<HistoryFormat::Records56>(run.reader(), recordCount, outputs);
      }
    });
  } catch (OutputSet::NotCreated& refused) {
    return run.Refuse(messages::kExtractOutputFailed, std::move(refused.refusal));
  }

  std::vector<YearFile> written;
  // The trailer as it was when the source was measured; the reader's copy may be a new record's.
  run.SourceTrailer();
  const Record trailer(startTrailer);
  for (auto& [year, output] : outputs.all()) {
    YearFile summary{year, output.path, run.EndRecords(*output.writer, trailer, output.count, output.stamps)};
    summary.counts.recordsRead = {recordCount};
    summary.counts.recordsKept = {output.count};
    written.push_back(std::move(summary));
    output.writer->Flush();
  }
  // Every record is read. The source is closed before the year files take their places: Windows
  // refuses to replace a file that is still open.
  run.CloseSources();
  monitor.Saving();
  outputs.set().SyncAll();
  monitor.ThrowIfCancelled();
  outputs.set().CommitAll();
  if (options.written) *options.written = std::move(written);
  run.Succeed();
}

}  // namespace orvandel
