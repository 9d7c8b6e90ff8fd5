#include "PathLabel.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "ShortenedPath.h"

namespace orvandel::ui {

// The room runs to the form's right margin, as wide as its left one (the label's own place).
QString PathLabel::ShownText() const {
  const int room = parentWidget() ? std::min(width(), parentWidget()->width() - 2 * x()) : width();
  const QFontMetrics metrics = fontMetrics();
  return QString::fromStdString(ShortenedPath(text().toStdString(), room, [&metrics](std::string_view part) {
    return metrics.horizontalAdvance(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())));
  }));
}

void PathLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                        foregroundRole());
}

}  // namespace orvandel::ui
