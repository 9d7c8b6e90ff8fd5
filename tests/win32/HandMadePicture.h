#pragma once
// A small picture made by hand for the Windows painters' tests: a red tile with a blue outline, a
// green line, a word, a yellow triangle and a purple polyline, on the background asked for.
#include "plot/Shapes.h"

namespace orvandel::testing {

inline plot::Picture HandMadePicture(plot::Colour background = {255, 255, 255}) {
  plot::Picture picture;  // plot::, as windows.h has a Rectangle of its own
  picture.width = 120;
  picture.height = 60;
  picture.background = background;
  picture.shapes.push_back(plot::Rectangle{10, 10, 20, 12, {200, 0, 0}, plot::Colour{0, 0, 200}, "2024-01-01"});
  picture.shapes.push_back(plot::Line{40, 5, 40, 25, {0, 160, 0}, 2});
  picture.shapes.push_back(plot::Text{60, 50, "2024", 16, {0, 0, 0}, plot::Anchor::Middle, true});
  picture.shapes.push_back(plot::Polygon{{{88, 30}, {115, 30}, {115, 42}}, {250, 200, 0}});
  picture.shapes.push_back(plot::Polyline{{{88, 50}, {100, 50}, {115, 50}}, {120, 0, 160}, 3});
  return picture;
}

}  // namespace orvandel::testing
