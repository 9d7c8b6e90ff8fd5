#pragma once
// The weather of a history file by day, month or year: one streaming pass in file order, each
// record's readings decoded, its rain booked by the rain ledger and its logging interval found,
// folded into days. Read-only on the source.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/files/OperationOptions.h"
#include "core/operations/Messages.h"
#include "core/readings/RainLedger.h"
#include "core/summary/WeatherSummariser.h"

namespace orvandel {

struct SummarySettings {
  SummaryPeriod by = SummaryPeriod::Day;
  SummarySpan span;  // local standard time; records outside are left out
  // The station's offset in hPa: the relative pressure of 36-byte files, which store none.
  std::optional<float> pressureOffset;
  bool days = false;  // the days too, whatever `by` is: a chart draws days
};

struct SummaryOutcome {
  HistoryFormat format = HistoryFormat::Unrecognised;
  bool relativePressure = false;  // the summary's pressure is relative (else absolute)
  std::int64_t recordsRead = 0;
  std::int64_t recordsSummarised = 0;  // within the span, with a time that is a date
  std::int64_t withoutDate = 0;        // 56-byte records whose time is no date: left out
  std::vector<PeriodWeather> periods;
  // The periods one wider that hold them (the months of days, the years of months): a table's
  // totals; none for years.
  std::vector<PeriodWeather> totals;
  std::vector<PeriodWeather> days;  // when the settings ask for them
  std::vector<RainFault> rainFaults;  // the first RainLedger::kFaultsKept
  RainFaultCounts rainFaultCounts;
};

void SummariseWeather(std::string_view source, const SummarySettings& settings, SummaryOutcome& outcome,
                      ResultText& result, const OperationOptions& options = {});

}  // namespace orvandel
