/*
 * Folds the rows of a history file into weather by day, month or year in one pass.
 * SummariseWeather prepares the run and picks the row loop for the file's record format; each row
 * carries rain booked by one shared ledger and goes to one summariser. Periods, totals and days
 * are then all drawn from that summariser without reading the source again, and the rain faults
 * are taken from the ledger after the loop has filled it.
 */
#include "core/summary/WeatherSummary.h"

#include "core/operations/OperationRun.h"
#include "core/export/ExportRows.h"
#include "core/readings/RecordLedger.h"

namespace orvandel {
namespace {

// The export's rows, each with its ledger rain and interval, as samples of the weather.
template <HistoryFormat kFormat>
void SummariseRecords(SourceReader& reader, std::int64_t recordCount, const SummarySettings& settings,
                      WeatherSummariser& summariser, RecordLedger& ledger, SummaryOutcome& outcome) {
  const RowSelection selection{settings.span.from, settings.span.until, settings.pressureOffset};
  // A row with missing rain leaves `rainMm` as a new sample has it, so the missing marker never
  // reaches the summariser as an amount.
  ForEachExportRow<kFormat>(reader, recordCount, selection, ledger, outcome.withoutDate, [&](const Row& row) {
    WeatherSample sample;
    sample.milliseconds = row.localMilliseconds;
    sample.readings = row.readings;
    if (!IsMissing(row.rainMm)) sample.rainMm = RoundedRain(row.rainMm);
    sample.rainAcrossGap = row.rainAcrossGap;
    sample.intervalMinutes = static_cast<double>(row.intervalMinutes);
    summariser.Add(sample);
    ++outcome.recordsSummarised;
  });
}

}  // namespace

void SummariseWeather(std::string_view sourcePath, const SummarySettings& settings, SummaryOutcome& outcome,
                      ResultText& result, const OperationOptions& options) {
  OperationRun run(result, options);
  // A refused source returns before the reset below, so `outcome` still holds what the caller
  // passed in.
  if (!run.AddSource(std::string(sourcePath))) return;
  outcome = {};
  outcome.format = run.format();
  // 36-byte files get a relative pressure only through the offset. The flag also chooses the
  // summariser's reading below, so label and figures agree.
  outcome.relativePressure = outcome.format == HistoryFormat::Records56 || settings.pressureOffset.has_value();
  outcome.recordsRead = run.RecordCount();
  run.StartReading();
  WeatherSummariser summariser(outcome.relativePressure ? Reading::PressureRelative : Reading::PressureAbsolute,
                               settings.span);
  RecordLedger ledger;
  if (outcome.format == HistoryFormat::Records36) {
    SummariseRecords<HistoryFormat::Records36>(run.reader(), outcome.recordsRead, settings, summariser, ledger, outcome);
  } else {
    SummariseRecords<HistoryFormat::Records56>(run.reader(), outcome.recordsRead, settings, summariser, ledger, outcome);
  }
  outcome.periods = summariser.Periods(settings.by);
  // Days are totalled by month and months by year; for years `totals` stays empty from the reset.
  if (settings.by != SummaryPeriod::Year)
    outcome.totals = summariser.Periods(settings.by == SummaryPeriod::Day ? SummaryPeriod::Month : SummaryPeriod::Year);
  if (settings.days) outcome.days = settings.by == SummaryPeriod::Day ? outcome.periods : summariser.Periods(SummaryPeriod::Day);
  outcome.rainFaults = ledger.Rain().Faults();
  outcome.rainFaultCounts = ledger.Rain().Counts();
  run.Succeed();
}

}  // namespace orvandel
