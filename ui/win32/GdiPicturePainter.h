#pragma once
// Draws a plot::Picture with GDI: its rectangles, lines and texts, in order, and nothing the
// picture does not hold. The layout that makes the picture is written once, without a toolkit.

#include <windows.h>

#include "plot/Shapes.h"

namespace orvandel::ui {

// How its texts are smoothed: for the screen it is drawn on (ClearType's coloured edges), or
// grey for an image that may be shown anywhere.
enum class TextSmoothing { ForThisScreen, ForAnImage };

// Draws `picture` at `origin` of `context`, `scale` device pixels to each of its pixels (the
// monitor's DPI over 96).
void PaintPicture(HDC context, const plot::Picture& picture, POINT origin = {0, 0}, double scale = 1,
                  TextSmoothing smoothing = TextSmoothing::ForThisScreen);

}  // namespace orvandel::ui
