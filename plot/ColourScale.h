#pragma once
// The colours of the coverage calendar: a day's share of its expected records in five steps of a
// sequential scale that stays readable for every kind of colour blindness (viridis, from its
// light end for little data to its dark end for a full day), grey for a day without records, and
// a mark colour that stands out on each of them.

#include <array>
#include <cstdint>
#include <string_view>

#include "Shapes.h"
#include "core/words/Wording.h"

namespace orvandel::plot {

struct ShareStep {
  Colour colour;
  std::string_view label;  // for the legend
};

// Step 0 is a day without records; 1 to 4 hold part of the day; 5 holds every expected minute.
inline constexpr std::size_t kShareSteps = 6;
inline constexpr std::array<ShareStep, kShareSteps> kShareScale = {{
    {{224, 224, 224}, TextOf("Calendar", "no records")},
    {{253, 231, 37}, TextOf("Calendar", "under 25 %")},
    {{94, 201, 98}, TextOf("Calendar", "25 to 49 %")},
    {{33, 145, 140}, TextOf("Calendar", "50 to 74 %")},
    {{59, 82, 139}, TextOf("Calendar", "75 to 99 %")},
    {{68, 1, 84}, TextOf("Calendar", "every expected minute")},
}};

// The step of a day holding `minutes` distinct minutes when one record is expected every
// `intervalMinutes`. A day is full once it holds as many minutes as the interval fits whole.
std::size_t ShareStepOf(std::int32_t minutes, std::int64_t intervalMinutes);

// A mark that shows on a tile of the given step: light on the dark steps, dark on the light ones.
Colour MarkColourOn(std::size_t step);

// The two states of a source's band in a merge (blue and orange, told apart in every kind of
// colour blindness).
inline constexpr Colour kHeldAlone{0, 114, 178};
inline constexpr Colour kHeldByMore{230, 159, 0};
inline constexpr Colour kBandBackground{240, 240, 240};
inline constexpr Colour kInk{32, 32, 32};
inline constexpr Colour kFaintInk{96, 96, 96};

}  // namespace orvandel::plot
