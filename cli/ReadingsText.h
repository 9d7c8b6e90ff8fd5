#pragma once
// info's readings for scripts: per reading the file stores its lowest and highest with their
// times and its missing count, and the readings no sensor gives. The table's rows are the report's
// (core/report/ReadingRows).

#include <nlohmann/json.hpp>

#include "core/report/HistoryReport.h"

namespace orvandel::cli {

nlohmann::ordered_json ReadingsJson(const HistoryReport& report, int minutesEast);

}  // namespace orvandel::cli
