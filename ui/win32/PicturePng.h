#pragma once
// A picture as a PNG file on Windows: its shapes drawn by the GDI painter into a bitmap in
// memory, encoded by the system's imaging component (WIC), so the window writes no encoder of
// its own and the PNG shows what the dialog shows.

#include <cstddef>
#include <optional>
#include <vector>

#include "plot/Shapes.h"

namespace orvandel::ui {

// The bytes of a PNG file of `picture`, `scale` pixels to each of its own (1: its size);
// nothing when it could not be drawn or encoded.
std::optional<std::vector<std::byte>> PictureAsPng(const plot::Picture& picture, double scale = 1);

}  // namespace orvandel::ui
