#pragma once
// The report's rows on the readings: per reading the file stores its lowest and highest with
// their times and how many records miss it, then the readings no sensor could give.

#include <vector>

#include "core/report/ReportRows.h"

namespace orvandel {

void AddReadingRows(std::vector<ReportRow>& rows, const HistoryReport& report, const Wording& wording);

}  // namespace orvandel
