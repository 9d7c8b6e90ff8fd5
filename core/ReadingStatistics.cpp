/*
 * Folds one record at a time into the lowest, highest and missing counts of each stored reading,
 * and notes values that stand out. Records must come in file order, because the rain total is
 * compared with the one before and ties keep the earlier record.
 */
#include "ReadingStatistics.h"

namespace orvandel {
namespace {

// Gives back the first match in list order, so a record with both indoor and outdoor values out of
// range is noted once, with the indoor one.
bool Implausible(const Readings& readings, std::initializer_list<Reading> which, float& value) {
  for (Reading reading : which) {
    const float candidate = readings[reading];
    if (!IsMissing(candidate) && IsImplausible(reading, candidate)) {
      value = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

void ReadingStatistics::Add(HistoryFormat format, const Readings& values, std::int64_t record,
                            std::int64_t milliseconds) {
  for (std::size_t i = 0; i < kReadingCount; ++i) {
    if (!StoresReading(format, static_cast<Reading>(i))) continue;
    ReadingSummary& summary = readings[i];
    const float value = values.values[i];
    if (IsMissing(value)) {
      ++summary.missing;
      continue;
    }
    if (!summary.lowest || value < summary.lowest->value) summary.lowest = ReadingAt{value, record, milliseconds};
    if (!summary.highest || value > summary.highest->value) summary.highest = ReadingAt{value, record, milliseconds};
  }
  float value = 0.0f;
  if (Implausible(values, {Reading::TemperatureIn, Reading::TemperatureOut}, value)) [[unlikely]]
    temperatureOutOfRange.Note({value, record, milliseconds});
  if (Implausible(values, {Reading::HumidityIn, Reading::HumidityOut}, value)) [[unlikely]]
    humidityAbove100.Note({value, record, milliseconds});
  if (Implausible(values, {Reading::WindSpeed, Reading::WindGust}, value)) [[unlikely]]
    windAbove75.Note({value, record, milliseconds});
  const float rain = values[Reading::RainTotal];
  if (!IsMissing(rain)) {
    // False while no total has been seen, since comparing with NaN fails. Missing totals are
    // passed over: 12, missing, 3 counts as one fall, and the next total is compared with 3.
    if (rain < previousRain_) [[unlikely]]
      rainTotalFalling.Note({rain, record, milliseconds});
    previousRain_ = rain;
  }
  if (values.flag != 1) [[unlikely]]
    otherFlag.Note({static_cast<float>(values.flag), record, milliseconds});
}

}  // namespace orvandel
