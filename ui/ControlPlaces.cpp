#include "ControlPlaces.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace orvandel::ui {
namespace {

// A band of the form: controls whose bands meet sit side by side (or one above the other).
bool BandsMeet(int start1, int length1, int start2, int length2) {
  return start1 < start2 + length2 && start2 < start1 + length1;
}

// Moves `place` right (or, for a control the design put below the other one, down) until it
// keeps clear of `other`. Returns whether it moved.
bool KeepClear(Box& place, const Box& designed, const Box& other, const Box& otherDesigned, int gap) {
  const bool sideBySide = BandsMeet(designed.top, designed.height, otherDesigned.top, otherDesigned.height);
  const bool stacked = !sideBySide && designed.top >= otherDesigned.Bottom() &&
                       BandsMeet(designed.left, designed.width, otherDesigned.left, otherDesigned.width);
  if (stacked) {
    if (!place.Meets(other)) return false;
    place.top = other.Bottom();
    return true;
  }
  const Box widened{other.left, other.top, other.width + gap, other.height};
  if (!place.Meets(widened)) return false;
  place.left = widened.Right();
  return true;
}

}  // namespace

std::vector<Box> KeepCaptionsClear(std::span<const ControlPlace> controls, int gap) {
  std::vector<std::size_t> order(controls.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Left to right, top to bottom: whatever a control must keep clear of is placed before it.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::pair(controls[a].designed.left, controls[a].designed.top) <
           std::pair(controls[b].designed.left, controls[b].designed.top);
  });
  std::vector<Box> places(controls.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const ControlPlace& control = controls[order[i]];
    Box place{control.designed.left, control.designed.top, std::max(control.designed.width, control.neededWidth),
              std::max(control.designed.height, control.neededHeight)};
    // Every move is to the right or down, so this settles.
    for (bool moved = true; moved;) {
      moved = false;
      for (std::size_t j = 0; j < i; ++j)
        moved |= KeepClear(place, control.designed, places[order[j]], controls[order[j]].designed, gap);
    }
    places[order[i]] = place;
  }
  return places;
}

Box Spread(std::span<const ControlPlace> controls, std::span<const Box> places) {
  int designedRight = 0, designedBottom = 0, right = 0, bottom = 0;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    designedRight = std::max(designedRight, controls[i].designed.Right());
    designedBottom = std::max(designedBottom, controls[i].designed.Bottom());
    right = std::max(right, places[i].Right());
    bottom = std::max(bottom, places[i].Bottom());
  }
  return {0, 0, std::max(0, right - designedRight), std::max(0, bottom - designedBottom)};
}

Box CutShortBefore(Box line, std::span<const Box> others, int gap) {
  int right = line.Right();
  for (const Box& other : others) {
    if (other.left > line.left && BandsMeet(line.top, line.height, other.top, other.height))
      right = std::min(right, other.left - gap);
  }
  line.width = std::max(0, right - line.left);
  return line;
}

}  // namespace orvandel::ui
