/*
 * Writes a Picture as one SVG string: a header sized to the picture, a background rectangle, then
 * an element per shape in drawing order. SvgDocument visits each shape and overloading picks its
 * writer; outlined rectangles are shrunk a little first. Free text reaches the output through
 * XmlEscaped, while numbers and colours go through formatters that keep them short. Nothing is
 * kept between calls.
 */
#include "SvgWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

namespace orvandel::plot {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the UTF-8 sequence at the start of `text`, or 0 when it is none (or one XML 1.0
// does not allow: surrogates, U+FFFE and U+FFFF).
std::size_t Utf8Length(std::string_view text) {
  // Bytes are read as unsigned char, since a signed one would make 0xC3 negative and pass it as
  // ASCII. `text` must not be empty, as byte(0) is read at once.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t point = 0;
  if (lead < 0x80) return 1;
  // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong ones, so
  // none of them counts as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
    point = (point << 6) | (byte(i) & 0x3F);
  }
  // Indexed by length: the least code point that needs so many bytes. E0 80 80 decodes to 0, which
  // is under 0x800, and is refused as overlong.
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < smallest[length] || point > 0x10FFFF) return 0;
  if ((point >= 0xD800 && point <= 0xDFFF) || point == 0xFFFE || point == 0xFFFF) return 0;
  return length;
}

// Coordinates with at most two decimals and no trailing zeros: "12", "12.5".
std::string Number(double value) {
  const double rounded = std::round(value * 100) / 100;
  char text[32];
  // A small negative such as -0.001 rounds to minus zero, which would print as "-0.00", so plain
  // zero takes its place.
  std::snprintf(text, sizeof text, "%.2f", rounded == 0 ? 0.0 : rounded);
  // Two decimals are printed even for whole numbers, so trimming zeros stops at the point:
  // "100.00" ends as "100", not "1".
  std::string result = text;
  while (result.back() == '0') result.pop_back();
  if (result.back() == '.') result.pop_back();
  return result;
}

// "#abc" where the colour allows it, else "#aabbcc".
std::string ColourText(const Colour& colour) {
  // A channel shortens when its two hex digits match: 221 is 0xDD, so that grey becomes "#ddd",
  // while 140 is 0x8C and needs all six digits.
  const auto doubled = [](std::uint8_t c) { return (c >> 4) == (c & 15); };
  char text[8];
  if (doubled(colour.red) && doubled(colour.green) && doubled(colour.blue)) {
    std::snprintf(text, sizeof text, "#%x%x%x", colour.red & 15, colour.green & 15, colour.blue & 15);
  } else {
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  }
  return text;
}

// The value goes in as it is, so callers pass numbers, colours and fixed words; free text would
// need XmlEscaped first.
std::string Attribute(std::string_view name, const std::string& value) {
  return " " + std::string(name) + "=\"" + value + "\"";
}

void Write(std::string& out, const Rectangle& shape) {
  out += "<rect" + Attribute("x", Number(shape.x)) + Attribute("y", Number(shape.y)) +
         Attribute("width", Number(shape.width)) + Attribute("height", Number(shape.height)) +
         Attribute("fill", ColourText(shape.fill));
  if (shape.outline) out += Attribute("stroke", ColourText(*shape.outline));
  if (shape.title.empty()) {
    out += "/>\n";
  } else {
    out += "><title>" + XmlEscaped(shape.title) + "</title></rect>\n";
  }
}

void WriteOutline(std::string& out, const Rectangle& shape) {
  // SVG strokes straddle the edge: an inset of half a pixel keeps the line inside the bounds.
  Rectangle inset = shape;
  inset.x += 0.5;
  inset.y += 0.5;
  // At x 10 and 20 wide, the inset gives 10.5 and 19, so the one-pixel stroke covers 10 to 30. The
  // max keeps a width under 1 from turning negative, which SVG does not allow.
  inset.width = std::max(0.0, inset.width - 1);
  inset.height = std::max(0.0, inset.height - 1);
  Write(out, inset);
}

void Write(std::string& out, const Line& shape) {
  out += "<line" + Attribute("x1", Number(shape.x1)) + Attribute("y1", Number(shape.y1)) +
         Attribute("x2", Number(shape.x2)) + Attribute("y2", Number(shape.y2)) +
         Attribute("stroke", ColourText(shape.colour));
  // SVG strokes are 1 wide by default, so that width is left out.
  if (shape.width != 1) out += Attribute("stroke-width", Number(shape.width));
  out += "/>\n";
}

void Write(std::string& out, const Text& shape) {
  out += "<text" + Attribute("x", Number(shape.x)) + Attribute("y", Number(shape.y)) +
         Attribute("font-size", Number(shape.size));
  // Black and a start anchor are SVG's defaults and are left out too.
  if (shape.colour != Colour{}) out += Attribute("fill", ColourText(shape.colour));
  if (shape.anchor == Anchor::Middle) out += Attribute("text-anchor", "middle");
  if (shape.anchor == Anchor::End) out += Attribute("text-anchor", "end");
  if (shape.bold) out += Attribute("font-weight", "bold");
  out += ">" + XmlEscaped(shape.text) + "</text>\n";
}

std::string PointsText(const std::vector<Point>& points) {
  std::string text;
  for (const Point& point : points) {
    if (!text.empty()) text += ' ';
    text += Number(point.x) + "," + Number(point.y);
  }
  return text;
}

void Write(std::string& out, const Polyline& shape) {
  // Without "none", SVG would fill the area between the line and its closing chord in black.
  out += "<polyline" + Attribute("points", PointsText(shape.points)) + Attribute("fill", "none") +
         Attribute("stroke", ColourText(shape.colour));
  if (shape.width != 1) out += Attribute("stroke-width", Number(shape.width));
  out += Attribute("stroke-linejoin", "round") + "/>\n";
}

void Write(std::string& out, const Polygon& shape) {
  out += "<polygon" + Attribute("points", PointsText(shape.points)) + Attribute("fill", ColourText(shape.fill)) +
         "/>\n";
}

}  // namespace

std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = Utf8Length(text);
    const char c = text.front();
    // Only one byte is dropped, so reading resumes at the next possible start: E2 82 before an A
    // gives two replacements and then the A.
    if (length == 0) {
      out += kReplacement;
      text.remove_prefix(1);
      continue;
    }
    if (length == 1) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
          if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += kReplacement;
          } else {
            out += c;
          }
      }
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string SvgDocument(const Picture& picture) {
  const std::string width = Number(picture.width), height = Number(picture.height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attribute("width", width) + Attribute("height", height) +
         Attribute("viewBox", "0 0 " + width + " " + height) +
         Attribute("font-family", "DejaVu Sans, Liberation Sans, Arial, sans-serif") + ">\n";
  out += "<rect width=\"100%\" height=\"100%\"" + Attribute("fill", ColourText(picture.background)) + "/>\n";
  for (const Shape& shape : picture.shapes) {
    // Each type in Shape needs a Write overload, or this visit does not compile.
    std::visit(
        [&](const auto& drawn) {
          if constexpr (std::is_same_v<std::decay_t<decltype(drawn)>, Rectangle>) {
            if (drawn.outline) {
              WriteOutline(out, drawn);
              return;
            }
          }
          Write(out, drawn);
        },
        shape);
  }
  out += "</svg>\n";
  return out;
}

}  // namespace orvandel::plot
