#pragma once
// A record's time as a DateTime, computed the plain way: the reference the fast clock is checked
// against.

#include <cstddef>
#include <span>

#include "core/format/HistoryFormat.h"
#include "core/time/UnixTime.h"

namespace orvandel::testing {

DateTime RecordDateTime(HistoryFormat format, std::span<const std::byte> record);

}  // namespace orvandel::testing
