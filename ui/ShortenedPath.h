#pragma once
// A path too long for its room, shortened in the middle of its folders with "…" so that its start
// and its file name still show: two files in one long folder stay told apart. Both windows show
// a chosen source this way, the whole path as its tooltip.

#include <functional>
#include <string>
#include <string_view>

namespace orvandel::ui {

// `path` (UTF-8) as it fits `room` pixels, as `width` measures a text in the window's font: whole
// where it fits, else with the middle of its folders left out; the file name is never cut.
std::string ShortenedPath(std::string_view path, int room, const std::function<int(std::string_view)>& width);

}  // namespace orvandel::ui
