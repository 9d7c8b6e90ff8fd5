#pragma once
// Places designed for one face, kept whole under any other: a control grows until its caption
// fits, and a control to the right of (or below) one that grew moves just far enough to stay
// clear of it. With the face the design was made for, nothing changes.

#include <QRect>
#include <QSize>
#include <span>

#include "FormDesign.h"

class QWidget;

namespace orvandel::ui {

struct DesignedPlace {
  QWidget* widget;
  QRect geometry;  // as designed
};

// The size a control needs for its caption to show whole, never smaller than `designed`.
QSize CaptionFitSize(const QWidget& widget, QSize designed);

// Moves and sizes every control from its designed place and returns the size the form needs: the
// designed size, grown by as much as the controls spread past the design's right and bottom edges.
QSize FitToCaptions(std::span<const DesignedPlace> places, QSize designedForm);

}  // namespace orvandel::ui
