#pragma once
// The two operations written the slow, obvious way, record by record, as the reference for the
// tests and the fuzz targets' oracle: record times through DateTime, minute keys compared as
// text, years read from the date, the merge step by step as the behaviour is described. Only the
// outcome matters here, not the speed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/format/HistoryFormat.h"
#include "core/time/UnixTime.h"

namespace orvandel::testing {

using Bytes = std::vector<std::byte>;

struct Expected {
  enum class Outcome { Refused, TimeError, Written };
  Outcome outcome = Outcome::Refused;
  std::string_view refusal;  // the result text when refused
  Bytes output;              // the output's bytes when written
};

// The kind of a whole file, from its size and the float at offset 12.
HistoryFormat ReferenceKind(std::span<const std::byte> file);

// A record's time as a DateTime: a Records36 stamp through LocalEpoch, a Records56 time as stored.
DateTime ReferenceTime(HistoryFormat format, std::span<const std::byte> record);

Expected ReferenceExtract(std::span<const std::byte> source, std::int32_t year);
Expected ReferenceConcat(std::span<const std::byte> source1, std::span<const std::byte> source2);

}  // namespace orvandel::testing
