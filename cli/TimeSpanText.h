#pragma once
// Moments and spans as the command line takes them, in the calendar of record times (local
// standard time): "2024-03-01", "2024-03-01 14:30", "2024-03-01T14:30:15". A moment names a day,
// a minute or a second; as the end of a span it covers all of it, so "--drop-after 2024-12-31"
// keeps the whole of New Year's Eve.

#include <cstdint>
#include <optional>
#include <string>

#include "core/repair/RepairOptions.h"

namespace orvandel::cli {

// [first, end) in milliseconds since 1899-12-30 00:00: the whole day, minute or second named.
struct NamedMoment {
  std::int64_t firstMilliseconds = 0;
  std::int64_t endMilliseconds = 0;
};

std::optional<NamedMoment> ParseMoment(const std::string& text);

// "FROM..TO=+MINUTES" or "=-MINUTES": the records from FROM to the end of TO, moved.
std::optional<TimeShift> ParseShift(const std::string& text);

}  // namespace orvandel::cli
