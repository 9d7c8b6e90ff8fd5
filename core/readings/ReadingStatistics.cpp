/*
 * Reads out what the header's folding gathered: the subscript turns a reading's running extremes
 * into a summary, and NoteUnusual adds one unusual record to the counts it belongs to, at most
 * once each.
 */
#include "core/readings/ReadingStatistics.h"

namespace orvandel {
namespace {

// The first of the readings that is implausible, if any.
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

ReadingSummary ReadingStatistics::operator[](Reading reading) const {
  const Extremes& e = extremes_[static_cast<std::size_t>(reading)];
  ReadingSummary summary;
  summary.missing = e.missing;
  // Low starts at plus infinity and high at minus infinity, so this fails until a value is folded
  // in, and both optionals stay empty.
  if (e.low <= e.high) {
    summary.lowest = ReadingAt{e.low, e.lowRecord, e.lowMilliseconds};
    summary.highest = ReadingAt{e.high, e.highRecord, e.highMilliseconds};
  }
  return summary;
}

void ReadingStatistics::NoteUnusual(const Readings& values, std::int64_t record, std::int64_t milliseconds) {
  float value = 0.0f;
  // Indoor is tried first: 75 indoors with -70 outdoors counts once, as 75.
  if (Implausible(values, {Reading::TemperatureIn, Reading::TemperatureOut}, value))
    temperatureOutOfRange.Note({value, record, milliseconds});
  if (Implausible(values, {Reading::WindSpeed, Reading::WindGust}, value))
    windAbove75.Note({value, record, milliseconds});
  if (values.flag != 1) otherFlag.Note({static_cast<float>(values.flag), record, milliseconds});
}

}  // namespace orvandel
