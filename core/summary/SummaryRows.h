#pragma once
// A weather summary as text for other programs: CSV (RFC 4180: a header row, CRLF line ends, `.`
// as the decimal point, no thousands separators) or JSON Lines (one object a period, null where a
// value is empty), with the columns' names as header and keys.

#include <span>
#include <string>

#include "core/summary/SummaryColumns.h"

namespace orvandel {

std::string SummaryCsvHeader(std::span<const SummaryColumn> columns);
std::string SummaryCsvRow(std::span<const SummaryColumn> columns, const PeriodWeather& period);
std::string SummaryJsonLine(std::span<const SummaryColumn> columns, const PeriodWeather& period);

}  // namespace orvandel
