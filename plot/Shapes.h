#pragma once
// A picture as a few simple shapes, in drawing order, with positions in pixels at 96 DPI from the
// top-left corner. The layout steps make these; each output (SVG text, a painter on screen) only
// draws them, so no picture logic is written more than once.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvandel::plot {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

struct Rectangle {
  double x = 0, y = 0, width = 0, height = 0;
  Colour fill;
  std::optional<Colour> outline;  // one pixel wide, inside the rectangle's bounds
  std::string title;              // a hint shown on hover where the output can (the day and its share)
};

struct Line {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Colour colour;
  double width = 1;
};

enum class Anchor { Start, Middle, End };

struct Text {
  double x = 0, y = 0;  // y is the baseline
  std::string text;     // UTF-8
  double size = 12;     // pixels
  Colour colour;
  Anchor anchor = Anchor::Start;
  bool bold = false;
};

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// An open line through its points, one stroke with round joins: a series between two gaps.
struct Polyline {
  std::vector<Point> points;
  Colour colour;
  double width = 1;
};

// A closed area, filled, without an outline: a band between a lowest and a highest.
struct Polygon {
  std::vector<Point> points;
  Colour fill;
};

using Shape = std::variant<Rectangle, Line, Text, Polyline, Polygon>;

struct Picture {
  double width = 0, height = 0;
  Colour background{255, 255, 255};
  std::vector<Shape> shapes;  // drawn in this order, later over earlier
};

}  // namespace orvandel::plot
