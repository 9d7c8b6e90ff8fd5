#include "ProgramIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The icon is built into the window's static library, whose resources are registered by hand.
static void RegisterIconResources() { Q_INIT_RESOURCE(window_icon); }

namespace orvandel::ui {
namespace {

// Title bars, task bars, switchers and docks.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

QIcon ProgramIcon() {
  RegisterIconResources();
  QSvgRenderer renderer(QStringLiteral(":/icons/org.example.Orvandel.svg"));
  if (!renderer.isValid()) return QIcon();
  QIcon icon;
  for (const int side : kSizes) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace orvandel::ui
