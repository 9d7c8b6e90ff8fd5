#pragma once
// The two operations written the slow, obvious way, as the oracle for the fuzz targets: record
// times through DateTime, minute keys compared as text, years read from the date, the merge
// step by step as the behaviour is described. Only the outcome matters here, not the speed.

#include <cstdint>
#include <string_view>

#include "FuzzInput.h"
#include "HistoryFormat.h"

namespace orvandel::fuzz {

struct Expected {
  enum class Outcome { Refused, TimeError, Written };
  Outcome outcome = Outcome::Refused;
  std::string_view refusal;  // the result text when refused
  Bytes output;              // the output's bytes when written
};

// The kind of a whole file, from its size and the float at offset 12.
HistoryFormat ReferenceKind(const Bytes& file);

// A record's time as a DateTime: a Records36 stamp through LocalEpoch, a Records56 time as stored.
double ReferenceTime(HistoryFormat format, std::span<const std::byte> record);

Expected ReferenceExtract(const Bytes& source, std::int32_t year);
Expected ReferenceConcat(const Bytes& source1, const Bytes& source2);

}  // namespace orvandel::fuzz
