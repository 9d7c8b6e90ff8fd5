#include "PathLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "ShortenedPath.h"

namespace orvandel::ui {

// The room runs to the form's right margin, as wide as its left one (the label's own place).
QString PathLabel::ShownText() const {
  const int room = parentWidget() ? std::min(width(), parentWidget()->width() - 2 * x()) : width();
  // Measured in fractions, rounded up: a whole-pixel advance rounds some texts down by a part of
  // a pixel, and their last letter would then be clipped.
  const QFontMetricsF metrics(font());
  return QString::fromStdString(ShortenedPath(text().toStdString(), room, [&metrics](std::string_view part) {
    return static_cast<int>(
        std::ceil(metrics.horizontalAdvance(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())))));
  }));
}

void PathLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                        foregroundRole());
}

}  // namespace orvandel::ui
