#pragma once
// The columns of an export: their names in either unit system, the reading each holds, and the
// weewx field and unit it imports as. Names and order are fixed; a file's kind leaves out the
// readings it does not store.

#include <optional>
#include <string_view>
#include <vector>

#include "core/format/HistoryFormat.h"
#include "core/readings/RecordReadings.h"

namespace orvandel {

enum class UnitSystem { Metric, Us };

// Rain: the rain ledger's rain for the record; Interval: the logging interval in force there.
enum class ColumnKind { TimeUtc, TimeLocal, Epoch, Value, CompassPoint, DewPoint, Rain, Interval };

struct ExportColumn {
  ColumnKind kind;
  Reading reading;  // for Value and CompassPoint; Rain converts as the rain total
  std::string_view metricName;
  std::string_view usName;
  std::string_view weewxField;  // empty: not imported
  std::string_view weewxMetricUnit;
  std::string_view weewxUsUnit;

  std::string_view Name(UnitSystem units) const { return units == UnitSystem::Us ? usName : metricName; }
  std::string_view WeewxUnit(UnitSystem units) const {
    return units == UnitSystem::Us ? weewxUsUnit : weewxMetricUnit;
  }
};

// The columns of an export of a file of this kind; relative pressure for Records36 only when an
// offset is given.
std::vector<ExportColumn> ExportColumns(HistoryFormat format, bool withPressureOffset);

// A reading in the units of the export (°F, inHg, mph, inches for Us), rounded to a float.
float InUnits(Reading reading, float metric, UnitSystem units);

// Dew point in °C from temperature (°C) and relative humidity (%), by the Magnus formula; missing
// when either is.
float DewPoint(float temperature, float humidity);

}  // namespace orvandel
