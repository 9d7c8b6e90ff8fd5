/*
 * Sizes controls to the text they show and lays them out again from their designed places.
 * CaptionFitSize measures one widget according to its type; FitToCaptions gathers these sizes, has
 * KeepCaptionsClear place the boxes, applies them and returns the form's size enlarged by Spread.
 * Everything starts from the designed geometry, not the current one, so repeated calls do not add
 * growth to growth.
 */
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

#include "ControlPlaces.h"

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
  // The designed size is a lower bound in each direction: 41 by 16 with text needing 60 by 15
  // gives 60 by 16.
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
  // A style may reserve a border for auto-default buttons, which leaves less room for the caption;
  // without this flag the contents area could come out too large.
  if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  int needed = TextWidth(button, button.text());
  if (!button.icon().isNull()) needed += button.iconSize().width() + kIconSpacing;
  // If a 129-pixel button has 119 pixels of contents and the caption needs 130, the button grows
  // by 11 to 140. A caption that already fits adds nothing.
  const int shortWidth = std::max(0, needed - contents.width());
  const int shortHeight = std::max(0, TextHeight(button) - contents.height());
  return designed + QSize(shortWidth, shortHeight);
}

Box BoxOf(const QRect& rect) { return {rect.left(), rect.top(), rect.width(), rect.height()}; }

}  // namespace

QSize CaptionFitSize(const QWidget& widget, QSize designed) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return LabelSize(*label, designed);
  if (const auto* button = qobject_cast<const QPushButton*>(&widget)) return ButtonSize(*button, designed);
  // A spin box has no caption to measure; its own hint allows for its text, frame and arrows.
  if (qobject_cast<const QAbstractSpinBox*>(&widget)) return designed.expandedTo(widget.minimumSizeHint());
  return designed;
}

QSize FitToCaptions(std::span<const DesignedPlace> places, QSize designedForm) {
  std::vector<ControlPlace> controls;
  for (const DesignedPlace& place : places) {
    const QSize needed = CaptionFitSize(*place.widget, place.geometry.size());
    controls.push_back({BoxOf(place.geometry), needed.width(), needed.height()});
  }
  const std::vector<Box> placed = KeepCaptionsClear(controls, kControlGap);
  // Boxes are matched to widgets by index, so KeepCaptionsClear must return one box for each
  // control, in the same order.
  for (std::size_t i = 0; i < places.size(); ++i)
    places[i].widget->setGeometry(placed[i].left, placed[i].top, placed[i].width, placed[i].height);
  const Box spread = Spread(controls, placed);
  return designedForm + QSize(spread.width, spread.height);
}

}  // namespace orvandel::ui
