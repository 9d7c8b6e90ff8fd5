#pragma once
// info's view of the readings: a row per reading the file stores (lowest and highest with their
// times, missing count) and the readings no sensor gives, as table rows and as JSON.

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/report/HistoryReport.h"

namespace orvandel::cli {

// Name and text of each row, for the table.
std::vector<std::pair<std::string, std::string>> ReadingRows(const HistoryReport& report, int minutesEast);

nlohmann::ordered_json ReadingsJson(const HistoryReport& report, int minutesEast);

}  // namespace orvandel::cli
