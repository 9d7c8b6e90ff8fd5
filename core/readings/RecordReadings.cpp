#include "core/readings/RecordReadings.h"

#include <algorithm>

#include "core/words/Wording.h"

namespace orvandel {

std::string_view CompassPoint(float degrees) {
  // Texts of the window's catalogue too, where a window shows them in its language.
  static constexpr std::string_view kPoints[16] = {
      TextOf("Compass", "N"),   TextOf("Compass", "NNE"), TextOf("Compass", "NE"),  TextOf("Compass", "ENE"),
      TextOf("Compass", "E"),   TextOf("Compass", "ESE"), TextOf("Compass", "SE"),  TextOf("Compass", "SSE"),
      TextOf("Compass", "S"),   TextOf("Compass", "SSW"), TextOf("Compass", "SW"),  TextOf("Compass", "WSW"),
      TextOf("Compass", "W"),   TextOf("Compass", "WNW"), TextOf("Compass", "NW"),  TextOf("Compass", "NNW")};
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
