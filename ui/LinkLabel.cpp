/*
 * Mouse releases and key presses on a label become one signal, with the base class still handling
 * painting and unused keys.
 */
#include "LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace orvandel::ui {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
  setForegroundRole(QPalette::Link);  // readable on a dark theme too, and follows a theme change
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // The release arrives here even after the pointer was dragged off, so leaving the label before
  // letting go abandons the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Enter on the keypad carries KeypadModifier, so that bit is masked out; Ctrl+Enter still
      // goes to QLabel.
      if (event->modifiers() & ~Qt::KeypadModifier) break;
      event->accept();
      emit clicked();
      return;
    default:
      break;
  }
  QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  QStylePainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  // Styles may use this to pick a contrasting frame colour.
  option.backgroundColor = palette().color(backgroundRole());
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

}  // namespace orvandel::ui
