#pragma once
// A picture as SVG text: text stays text (searchable, selectable, sharp at any size), and each
// shape is one short element, so thirty years of calendar stay well under a megabyte.

#include <string>
#include <string_view>

#include "Shapes.h"

namespace orvandel::plot {

std::string SvgDocument(const Picture& picture);

// Text fit for XML character data and attribute values: markup characters escaped, bytes that
// are not UTF-8 and control characters XML does not allow replaced by U+FFFD.
std::string XmlEscaped(std::string_view text);

}  // namespace orvandel::plot
