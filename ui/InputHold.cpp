/*
 * A filter on the application object sees each event before its receiver does, and returning true
 * for a listed input type ends its delivery there.
 */
#include "InputHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace orvandel::ui {
namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    default:
      return false;
  }
}

}  // namespace

InputHold::InputHold(QWidget& window) : window_(window) { qApp->installEventFilter(this); }

InputHold::~InputHold() { qApp->removeEventFilter(this); }

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
  // Tested before the cast below, which is valid only for widgets.
  if (!IsUserInput(event->type()) || !watched->isWidgetType()) return false;
  // A dialog parented to the held window is its own window(), so it keeps its input.
  return static_cast<QWidget*>(watched)->window() == &window_;
}

}  // namespace orvandel::ui
