#include "DoorIcon.h"

#include <QPainter>
#include <QPixmap>

namespace orvandel::ui {
namespace {

constexpr int kSide = 16;

struct DoorColours {
  QColor frame;
  QColor opening;
  QColor leaf;
  QColor knob;
};

// Drawn rather than shipped as a file: a frame, the dark opening, the door leaf swung towards
// the viewer, and its knob.
QPixmap PaintDoor(const DoorColours& colours) {
  QPixmap pixmap(kSide, kSide);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colours.frame);
  painter.drawRect(3, 1, 10, 14);
  painter.setBrush(colours.opening);
  painter.drawRect(4, 2, 8, 13);
  painter.setBrush(colours.leaf);
  painter.drawPolygon(QPolygon({QPoint(4, 2), QPoint(9, 4), QPoint(9, 15), QPoint(4, 15)}));
  painter.setBrush(colours.knob);
  painter.drawRect(7, 9, 1, 1);
  return pixmap;
}

}  // namespace

QIcon DoorIcon() {
  QIcon icon;
  icon.addPixmap(
      PaintDoor({QColor(96, 64, 32), QColor(24, 24, 24), QColor(176, 112, 48), QColor(240, 200, 64)}),
      QIcon::Normal);
  icon.addPixmap(
      PaintDoor({QColor(128, 128, 128), QColor(96, 96, 96), QColor(176, 176, 176), QColor(208, 208, 208)}),
      QIcon::Disabled);
  return icon;
}

}  // namespace orvandel::ui
