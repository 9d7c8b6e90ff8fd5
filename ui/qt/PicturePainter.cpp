/*
 * Turns a toolkit-free picture into QPainter calls, with std::visit picking the Draw overload for
 * each shape's type. PaintPicture fills the background and then paints the shapes in list order,
 * so a later shape covers an earlier one. The painter is shared state: lines and texts leave their
 * pen and font set for whatever follows, polylines and polygons put back what they change, and
 * PaintPicture restores the caller's state at the end. RenderPicture takes the same path onto an
 * image.
 */
#include "PicturePainter.h"

#include <QFontMetricsF>
#include <QPolygonF>
#include <cmath>
#include <variant>

namespace orvandel::ui {
namespace {

QColor ColourOf(const plot::Colour& colour) { return QColor(colour.red, colour.green, colour.blue); }

void Draw(QPainter& painter, const plot::Rectangle& rectangle) {
  const QRectF area(rectangle.x, rectangle.y, rectangle.width, rectangle.height);
  painter.fillRect(area, ColourOf(rectangle.fill));
  if (!rectangle.outline) return;
  // One pixel wide, inside the bounds, as the picture's outputs agree: four strips, which land on
  // whole device pixels at any scale where a pen's stroke would straddle them.
  const QColor outline = ColourOf(*rectangle.outline);
  painter.fillRect(QRectF(area.left(), area.top(), area.width(), 1), outline);
  // QRectF's bottom() is top plus height, with no one taken off as in QRect: a rectangle at y 10
  // and 5 high has its bottom at 15, so this strip covers 14 to 15, still inside the fill.
  painter.fillRect(QRectF(area.left(), area.bottom() - 1, area.width(), 1), outline);
  painter.fillRect(QRectF(area.left(), area.top(), 1, area.height()), outline);
  painter.fillRect(QRectF(area.right() - 1, area.top(), 1, area.height()), outline);
}

void Draw(QPainter& painter, const plot::Line& line) {
  // Flat caps end the stroke exactly at the two points; QPen's default square cap would lengthen
  // it by half its width at each end.
  painter.setPen(QPen(ColourOf(line.colour), line.width, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
}

void Draw(QPainter& painter, const plot::Text& text) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  // QFont takes whole pixels and refuses sizes below 1: 11.6 becomes 12, and 0.4, which rounds to
  // 0, becomes 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(text.size))));
  font.setBold(text.bold);
  painter.setFont(font);
  painter.setPen(ColourOf(text.colour));
  const QString shown = QString::fromStdString(text.text);
  // Measured in the font just set, since the anchor says which part of the text sits at x: a text
  // 40 wide at x 100 starts at 80 for Middle, at 60 for End and at 100 otherwise.
  const qreal width = QFontMetricsF(font).horizontalAdvance(shown);
  qreal x = text.x;
  if (text.anchor == plot::Anchor::Middle) x -= width / 2;
  if (text.anchor == plot::Anchor::End) x -= width;
  painter.drawText(QPointF(x, text.y), shown);  // y is the baseline, as QPainter takes it
}

QPolygonF PolygonOf(const std::vector<plot::Point>& points) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const plot::Point& point : points) polygon.append(QPointF(point.x, point.y));
  return polygon;
}

// Series are smooth where tiles are crisp: antialiased for this shape only.
void Draw(QPainter& painter, const plot::Polyline& line) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(ColourOf(line.colour), line.width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  painter.drawPolyline(PolygonOf(line.points));
  painter.restore();
}

void Draw(QPainter& painter, const plot::Polygon& polygon) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // An earlier line or text may have left its pen set, which would stroke an edge round the
  // polygon.
  painter.setPen(Qt::NoPen);
  painter.setBrush(ColourOf(polygon.fill));
  painter.drawPolygon(PolygonOf(polygon.points));
  painter.restore();
}

}  // namespace

void PaintPicture(QPainter& painter, const plot::Picture& picture) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);  // tiles stay crisp at every scale
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(QRectF(0, 0, picture.width, picture.height), ColourOf(picture.background));
  for (const plot::Shape& shape : picture.shapes) std::visit([&](const auto& each) { Draw(painter, each); }, shape);
  painter.restore();
}

QImage RenderPicture(const plot::Picture& picture, qreal scale) {
  // Rounded up so that a fraction of a pixel is not cut off: 101 wide at scale 1.5 is 151.5, and
  // the image gets 152.
  QImage image(QSize(static_cast<int>(std::ceil(picture.width * scale)), static_cast<int>(std::ceil(picture.height * scale))),
               QImage::Format_RGB32);
  QPainter painter(&image);
  // Scaling the painter redraws shapes and letters at the larger size, where enlarging a finished
  // image would blur them.
  painter.scale(scale, scale);
  PaintPicture(painter, picture);
  return image;
}

}  // namespace orvandel::ui
