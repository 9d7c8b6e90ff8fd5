#pragma once
// Sizes as people read them: the exact count grouped, and binary units beside it.

#include <cstdint>
#include <string>

#include "core/words/Wording.h"

namespace orvandel {

// "381 MiB", "9.5 KiB", "512 B": never four digits, one decimal below 10.
std::string BinarySize(double bytes, const Wording& wording = EnglishWording());

// "1 byte", "280 bytes", and from 1 KiB on with its binary size: "399,507,456 bytes (381 MiB)".
std::string BytesText(std::int64_t bytes, const Wording& wording = EnglishWording());

}  // namespace orvandel
