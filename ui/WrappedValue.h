#pragma once
// A report value too long for the room beside its label, in lines that fit: broken after the
// list's ", " where it has one (a year and its count stay together), else between words. Both
// windows wrap a long row this way rather than growing past the screen.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvandel::ui {

// `value` in lines no wider than `room` pixels, as `width` measures a UTF-8 text in the window's
// font; a single part wider than the room keeps a line of its own. The lines joined again give
// back `value` (the breaks fall on the spaces, which end the line before).
std::vector<std::string> WrappedValue(std::string_view value, int room,
                                      const std::function<int(std::string_view)>& width);

}  // namespace orvandel::ui
