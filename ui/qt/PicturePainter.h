#pragma once
// Draws a plot::Picture with QPainter: its rectangles, lines and texts, in order, and nothing the
// picture does not hold. The layout that makes the picture is written once, without a toolkit.

#include <QImage>
#include <QPainter>

#include "plot/Shapes.h"

namespace orvandel::ui {

// Draws `picture` with its top-left corner at the painter's origin, in the painter's units
// (pixels at 96 DPI; the painter's own scale makes it larger).
void PaintPicture(QPainter& painter, const plot::Picture& picture);

// The picture drawn into an image `scale` times its size, as saved to a PNG file.
QImage RenderPicture(const plot::Picture& picture, qreal scale = 1);

}  // namespace orvandel::ui
