#pragma once
// How long something lasts, in the same words on the command line and in the window.

#include <cstdint>
#include <string>

#include "core/words/Wording.h"

namespace orvandel {

// "3 days 20 hours 40 minutes", "2 days 5 minutes", "45 minutes": to the minute, naming only the
// units that are not 0; under a minute, the seconds ("12 seconds", "0 seconds").
std::string DurationText(std::int64_t milliseconds, const Wording& wording = EnglishWording());

}  // namespace orvandel
