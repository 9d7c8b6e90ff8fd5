#include "LinkLabel.h"

#include <QMouseEvent>

namespace orvandel::ui {

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace orvandel::ui
