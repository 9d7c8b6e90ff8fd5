#include "DoorIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace orvandel::ui {
namespace {

constexpr int kSide = 16;  // the grid the door is drawn on

struct DoorColours {
  QColor frame;
  QColor opening;
  QColor leaf;
  QColor knob;
};

const DoorColours kNormal{QColor(96, 64, 32), QColor(24, 24, 24), QColor(176, 112, 48), QColor(240, 200, 64)};
const DoorColours kDisabled{QColor(128, 128, 128), QColor(96, 96, 96), QColor(176, 176, 176),
                            QColor(208, 208, 208)};

// A rectangle of the 16-unit grid, in whole device pixels, so that its edges stay crisp.
QRect Snapped(qreal scale, int x, int y, int width, int height) {
  const auto at = [scale](int unit) { return static_cast<int>(std::lround(unit * scale)); };
  return QRect(QPoint(at(x), at(y)), QPoint(at(x + width) - 1, at(y + height) - 1));
}

// A frame, the dark opening, the door leaf swung towards the viewer, and its knob, drawn in
// device pixels for a picture of `pixels` square.
void PaintDoor(QPainter& painter, int pixels, const DoorColours& colours) {
  const qreal scale = qreal(pixels) / kSide;
  painter.setPen(Qt::NoPen);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(Snapped(scale, 3, 1, 10, 14), colours.frame);
  painter.fillRect(Snapped(scale, 4, 2, 8, 13), colours.opening);
  painter.setBrush(colours.leaf);
  const auto at = [scale](int unit) { return static_cast<int>(std::lround(unit * scale)); };
  painter.drawPolygon(
      QPolygon({QPoint(at(4), at(2)), QPoint(at(9), at(4)), QPoint(at(9), at(15)), QPoint(at(4), at(15))}));
  painter.fillRect(Snapped(scale, 7, 9, 1, 1), colours.knob);
}

class DoorIconEngine final : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  // QIcon asks in device pixels: `size` is the logical size times `scale`.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/, qreal scale) override {
    const int pixels = std::min(size.width(), size.height());
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
      QPainter painter(&pixmap);
      PaintDoor(painter, pixels, mode == QIcon::Disabled ? kDisabled : kNormal);
    }
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
  }

  QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    const int side = std::min(size.width(), size.height());
    return QSize(side, side);
  }

  QIconEngine* clone() const override { return new DoorIconEngine(); }
  QString key() const override { return QStringLiteral("orvandel-door"); }
};

}  // namespace

QIcon DoorIcon() { return QIcon(new DoorIconEngine()); }

}  // namespace orvandel::ui
