#pragma once
// What every layout needs to put its shapes down: a shape added in its place, and how wide a text
// roughly draws, to lay entries side by side before any output measures it.

#include <string>
#include <utility>

#include "Shapes.h"

namespace orvandel::plot {

// Adds a shape to the picture, built in its place (GCC 12 sees overlapping copies in a moved variant).
template <typename ShapeType>
void Add(Picture& picture, ShapeType shape) {
  picture.shapes.emplace_back(std::in_place_type<ShapeType>, std::move(shape));
}

// Bytes, not characters: a little wide for text with accents, which only leaves more room.
inline double TextWidth(const std::string& text, double size) { return static_cast<double>(text.size()) * size * 0.56; }

}  // namespace orvandel::plot
