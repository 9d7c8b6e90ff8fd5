#pragma once
// Counts as people read them: "11,100,000". Text for people only; JSON and CSV keep plain digits.

#include <cstdint>
#include <string>

namespace orvandel {

std::string GroupedNumber(std::int64_t number);

}  // namespace orvandel
