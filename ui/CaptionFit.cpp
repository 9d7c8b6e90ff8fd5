#include "CaptionFit.h"

#include <QAbstractSpinBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>
#include <vector>

namespace orvandel::ui {
namespace {

// The style's own room between an icon and the caption beside it.
constexpr int kIconSpacing = 4;

// Fractional advances are what the text takes once scaled; rounding down would clip it.
int TextWidth(const QWidget& widget, const QString& text) {
  return static_cast<int>(std::ceil(QFontMetricsF(widget.font()).horizontalAdvance(text)));
}

int TextHeight(const QWidget& widget) {
  return static_cast<int>(std::ceil(QFontMetricsF(widget.font()).height()));
}

QSize LabelSize(const QLabel& label, QSize designed) {
  const QMargins margins = label.contentsMargins();
  const int width = TextWidth(label, label.text()) + margins.left() + margins.right();
  const int height = TextHeight(label) + margins.top() + margins.bottom();
  return designed.expandedTo({width, height});
}

// Grows the button by what its contents area falls short of the caption (and picture).
QSize ButtonSize(const QPushButton& button, QSize designed) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.rect = QRect(QPoint(0, 0), designed);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  int needed = TextWidth(button, button.text());
  if (!button.icon().isNull()) needed += button.iconSize().width() + kIconSpacing;
  const int shortWidth = std::max(0, needed - contents.width());
  const int shortHeight = std::max(0, TextHeight(button) - contents.height());
  return designed + QSize(shortWidth, shortHeight);
}

// A vertical band of the form: controls whose bands meet sit side by side.
bool BandsMeet(int top1, int height1, int top2, int height2) {
  return top1 < top2 + height2 && top2 < top1 + height1;
}

// Moves `place` right (or, for a control the design put below the other one, down) until it
// keeps clear of `other`. Returns whether it moved.
bool KeepClear(QRect& place, const QRect& designed, const QRect& other, const QRect& otherDesigned) {
  const bool sideBySide =
      BandsMeet(designed.top(), designed.height(), otherDesigned.top(), otherDesigned.height());
  const bool stacked =
      !sideBySide && designed.top() >= otherDesigned.top() + otherDesigned.height() &&
      BandsMeet(designed.left(), designed.width(), otherDesigned.left(), otherDesigned.width());
  if (stacked) {
    if (!place.intersects(other)) return false;
    place.moveTop(other.top() + other.height());
    return true;
  }
  const QRect widened = other.adjusted(0, 0, kControlGap, 0);
  if (!place.intersects(widened)) return false;
  place.moveLeft(widened.left() + widened.width());
  return true;
}

}  // namespace

QSize CaptionFitSize(const QWidget& widget, QSize designed) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return LabelSize(*label, designed);
  if (const auto* button = qobject_cast<const QPushButton*>(&widget)) return ButtonSize(*button, designed);
  if (qobject_cast<const QAbstractSpinBox*>(&widget)) return designed.expandedTo(widget.minimumSizeHint());
  return designed;
}

QSize FitToCaptions(std::span<const DesignedPlace> places, QSize designedForm) {
  std::vector<const DesignedPlace*> order;
  for (const DesignedPlace& place : places) order.push_back(&place);
  // Left to right, top to bottom: whatever a control must keep clear of is placed before it.
  std::stable_sort(order.begin(), order.end(), [](const DesignedPlace* a, const DesignedPlace* b) {
    return std::pair(a->geometry.left(), a->geometry.top()) <
           std::pair(b->geometry.left(), b->geometry.top());
  });

  std::vector<QRect> placed;
  QRect designedExtent;
  QRect extent;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const QRect designed = order[i]->geometry;
    QRect place(designed.topLeft(), CaptionFitSize(*order[i]->widget, designed.size()));
    // Every move is to the right or down, so this settles.
    for (bool moved = true; moved;) {
      moved = false;
      for (std::size_t j = 0; j < i; ++j) moved |= KeepClear(place, designed, placed[j], order[j]->geometry);
    }
    placed.push_back(place);
    order[i]->widget->setGeometry(place);
    designedExtent |= designed;
    extent |= place;
  }
  const QSize spread(std::max(0, extent.right() - designedExtent.right()),
                     std::max(0, extent.bottom() - designedExtent.bottom()));
  return designedForm + spread;
}

}  // namespace orvandel::ui
