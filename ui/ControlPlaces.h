#pragma once
// Places designed for one face, kept whole under any other, for both windows: a control grows to
// what its caption needs, and a control to the right of (or below) one that grew moves just far
// enough to stay clear of it. With the face the design was made for, nothing changes.

#include <span>
#include <vector>

namespace orvandel::ui {

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  constexpr int Right() const { return left + width; }  // one past the last column
  constexpr int Bottom() const { return top + height; }
  constexpr bool Meets(const Box& other) const {
    return left < other.Right() && other.left < Right() && top < other.Bottom() && other.top < Bottom();
  }
  friend bool operator==(const Box&, const Box&) = default;
};

struct ControlPlace {
  Box designed;
  int neededWidth = 0;  // what its caption needs; never made narrower or lower than designed
  int neededHeight = 0;
};

// Each control's place, in the order given. `gap` is the narrowest gap kept between two controls
// side by side.
std::vector<Box> KeepCaptionsClear(std::span<const ControlPlace> controls, int gap);

// How far the places spread past the design's right and bottom edges: what the form grows by.
Box Spread(std::span<const ControlPlace> controls, std::span<const Box> places);

// `line` cut short a `gap` before the first of `others` to its right on its band, as a line of
// text that runs up to whatever stands beside it.
Box CutShortBefore(Box line, std::span<const Box> others, int gap);

}  // namespace orvandel::ui
