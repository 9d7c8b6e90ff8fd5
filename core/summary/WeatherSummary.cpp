#include "core/summary/WeatherSummary.h"

#include <array>

#include "core/files/RecordStream.h"
#include "core/files/RunMonitor.h"
#include "core/format/RecordClock.h"
#include "core/operations/FileIO.h"
#include "core/readings/RecordLedger.h"

namespace orvandel {
namespace {

// The samples the ledger has not booked yet: it hands each record's line back two records late.
class WaitingSamples {
 public:
  WeatherSample& Push(bool inSpan) {
    Slot& slot = slots_[(head_ + size_++) % slots_.size()];
    slot.inSpan = inSpan;
    return slot.sample;
  }
  // The oldest sample, or none when it lies outside the span.
  WeatherSample* Pop() {
    Slot& slot = slots_[head_];
    head_ = (head_ + 1) % slots_.size();
    --size_;
    return slot.inSpan ? &slot.sample : nullptr;
  }

 private:
  struct Slot {
    WeatherSample sample;
    bool inSpan = false;
  };
  std::array<Slot, 4> slots_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

template <HistoryFormat kFormat>
void SummariseRecords(SourceReader& reader, std::int64_t recordCount, const SummarySettings& settings,
                      WeatherSummariser& summariser, RecordLedger& ledger, SummaryOutcome& outcome) {
  constexpr std::size_t kLength = kRecordLength<kFormat>;
  const RecordClock clock;
  const std::int64_t from = settings.span.from.value_or(std::numeric_limits<std::int64_t>::min());
  const std::int64_t until = settings.span.until.value_or(std::numeric_limits<std::int64_t>::max());
  WaitingSamples waiting;
  // Every record with a time goes through the ledger, so that the first record of a span has its
  // rain and interval.
  const auto book = [&](const LedgerLine& line) {
    WeatherSample* sample = waiting.Pop();
    if (!sample) return;
    if (!IsMissing(line.rain.mm)) sample->rainMm = line.rain.mm;
    sample->rainAcrossGap = line.rain.acrossGap;
    sample->intervalMinutes = static_cast<double>(line.intervalMinutes);
    summariser.Add(*sample);
    ++outcome.recordsSummarised;
  };
  std::int64_t number = 0;
  for (std::int64_t remaining = recordCount; remaining > 0;) {
    const Record block = reader.NextRecords(kLength, remaining);
    remaining -= static_cast<std::int64_t>(block.size() / kLength);
    for (std::size_t offset = 0; offset < block.size(); offset += kLength) {
      const Record record(block.data() + offset, kLength);
      ++number;
      if constexpr (kFormat == HistoryFormat::Records56) {
        if (!HasUsableTime(record)) [[unlikely]] {
          ++outcome.withoutDate;
          continue;
        }
      }
      const std::int64_t local = clock.Milliseconds<kFormat>(record);
      const bool inSpan = local >= from && local < until;
      WeatherSample& sample = waiting.Push(inSpan);
      if (inSpan) {
        sample.milliseconds = local;
        sample.readings = DecodeReadings<kFormat>(record);
        sample.rainMm.reset();
        if (settings.pressureOffset && kFormat == HistoryFormat::Records36)
          sample.readings[Reading::PressureRelative] = sample.readings[Reading::PressureAbsolute] + *settings.pressureOffset;
      }
      ledger.Add(number, local, DecodeReading<kFormat, Reading::RainTotal>(record), book);
    }
  }
  ledger.Finish(book);
}

}  // namespace

void SummariseWeather(std::string_view sourcePath, const SummarySettings& settings, SummaryOutcome& outcome,
                      ResultText& result, const OperationOptions& options) {
  result = messages::kUnknownError;
  NativeFileSystem nativeFiles;
  FileSystem& files = options.fileSystem ? *options.fileSystem : nativeFiles;
  const std::string sourceName(sourcePath);
  std::optional<RecognisedSource> opened = OpenRecognisedSource(files, sourceName, result, options);
  if (!opened) return;

  outcome = {};
  outcome.format = opened->format;
  outcome.relativePressure = opened->format == HistoryFormat::Records56 || settings.pressureOffset.has_value();
  outcome.recordsRead = RecordCount(opened->format, opened->size);
  RunMonitor monitor(options, opened->size);
  SourceReader reader(*opened->file, sourceName, opened->size, RecordLength(opened->format), monitor);
  WeatherSummariser summariser(outcome.relativePressure ? Reading::PressureRelative : Reading::PressureAbsolute,
                               settings.span);
  RecordLedger ledger;
  if (opened->format == HistoryFormat::Records36) {
    SummariseRecords<HistoryFormat::Records36>(reader, outcome.recordsRead, settings, summariser, ledger, outcome);
  } else {
    SummariseRecords<HistoryFormat::Records56>(reader, outcome.recordsRead, settings, summariser, ledger, outcome);
  }
  outcome.periods = summariser.Periods(settings.by);
  if (settings.days) outcome.days = settings.by == SummaryPeriod::Day ? outcome.periods : summariser.Periods(SummaryPeriod::Day);
  outcome.rainFaults = ledger.Rain().Faults();
  outcome.rainFaultCounts = ledger.Rain().Counts();
  result.clear();
}

}  // namespace orvandel
