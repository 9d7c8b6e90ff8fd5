#pragma once
// What a weather summary needs of one record: its time in the summary's time basis, its readings,
// the rain that fell since the record before (as the rain ledger books it) and the logging
// interval in force there.

#include <cstdint>
#include <optional>

#include "core/readings/RecordReadings.h"

namespace orvandel {

struct WeatherSample {
  std::int64_t milliseconds = 0;  // local standard time since 1899-12-30
  Readings readings{};            // NaN where missing; relative pressure filled in where known
  std::optional<double> rainMm;   // none: the rain of this record is unknown
  bool rainAcrossGap = false;     // the rain fell somewhen in a gap before this record
  double intervalMinutes = 0;     // the logging interval in force at this record
};

}  // namespace orvandel
