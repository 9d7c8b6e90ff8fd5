#pragma once
// A configuration for weewx's Cumulus importer (weectl import --import-config=FILE, source =
// Cumulus) that reads a Cumulus export's folder as it is: the folder, "," between fields, "." as
// the decimal point, "/" in dates, every field the export fills mapped with its unit, weewx's rain
// from the rain since midnight (cumulative, so that each record gets the ledger's rain), no UV or
// solar sensor, and the file's usual interval.

#include <cstdint>
#include <optional>
#include <string>

#include "core/format/HistoryFormat.h"
#include "core/export/ExportColumns.h"

namespace orvandel {

struct WeewxCumulusImport {
  std::string folderAbsolutePath;
  HistoryFormat format = HistoryFormat::Records36;  // 36-byte files store no gust
  bool withPressure = true;                          // sea-level pressure: 56-byte files, or an offset given
  UnitSystem units = UnitSystem::Metric;
  std::optional<std::int64_t> intervalMinutes;  // empty: weewx derives it from the records
};

std::string WeewxCumulusConfig(const WeewxCumulusImport& import);

}  // namespace orvandel
