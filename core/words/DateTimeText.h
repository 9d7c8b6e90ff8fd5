#pragma once
// A record clock's time as people read it, the same in every front end.

#include <cstdint>
#include <string>

namespace orvandel {

// Milliseconds since 1899-12-30 00:00 as "yyyy-mm-dd hh:nn:ss".
std::string DateTimeText(std::int64_t milliseconds);

}  // namespace orvandel
