#pragma once
// A configuration for weewx's CSV importer (weectl import --import-config=FILE) that reads an
// export as it is: every exported column mapped to its weewx field and unit, weewx's rain from the
// ledger's rain of each record (not cumulative), each record's interval from its interval_min
// (the usual interval as the fallback), quality checks and derived fields on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/export/ExportColumns.h"

namespace orvandel {

struct WeewxImport {
  std::string csvAbsolutePath;
  std::vector<ExportColumn> columns;
  UnitSystem units = UnitSystem::Metric;
  std::optional<std::int64_t> intervalMinutes;  // empty: weewx derives it from the rows
};

std::string WeewxImportConfig(const WeewxImport& import);

// A value as weewx's configuration reader (configobj) reads it back whole: as it is where that is
// safe, else quoted. Unquoted, "#" starts a comment, "," makes a list and outer spaces are lost;
// quotes have no escapes, so the quote the text lacks is chosen, or triple quotes.
std::string ConfigValue(const std::string& text);

}  // namespace orvandel
