#include "core/readings/RecordReadings.h"

#include <algorithm>

namespace orvandel {

std::string_view CompassPoint(float degrees) {
  static constexpr std::string_view kPoints[16] = {"N",  "NNE", "NE", "ENE", "E",  "ESE", "SE", "SSE",
                                                   "S",  "SSW", "SW", "WSW", "W",  "WNW", "NW", "NNW"};
  if (IsMissing(degrees)) return {};
  const auto index = static_cast<int>(degrees / 22.5f + 0.5f) % 16;
  return kPoints[index];
}

bool EveryReadingMissing(std::span<const std::byte> record) {
  // Fields a kind does not store are decoded as missing too.
  const Readings readings = record.size() == kRecords36Length ? DecodeReadings<HistoryFormat::Records36>(record)
                                                               : DecodeReadings<HistoryFormat::Records56>(record);
  return std::ranges::all_of(readings.values, IsMissing);
}

}  // namespace orvandel
