/*
 * Turns a picture into GDI calls: PaintPicture puts origin, scale and text quality into one
 * Placement, fills the background, then visits the shapes in order, so later ones cover earlier
 * ones. The shape's type picks the Draw overload, so a new type needs its own. The overloads make
 * their pens, brushes and fonts for one call and leave none selected; the text settings they
 * change last until the saved state is restored at the end.
 */
#include "GdiPicturePainter.h"

#include <cmath>
#include <variant>
#include <vector>

#include "GdiObjects.h"
#include "Wide.h"

namespace orvandel::ui {
namespace {

COLORREF ColourOf(const plot::Colour& colour) { return RGB(colour.red, colour.green, colour.blue); }

// Picture pixels to device pixels.
struct Placement {
  POINT origin;
  double scale;
  DWORD textQuality;
  // Edges are rounded as positions, not as a start plus a rounded width, so neighbours meet: from
  // origin 0 at scale 1.25, a box from 10 to 20 becomes 13 to 25, and the next one, starting at
  // 20, starts at 25 too.
  int X(double x) const { return origin.x + static_cast<int>(std::lround(x * scale)); }
  int Y(double y) const { return origin.y + static_cast<int>(std::lround(y * scale)); }
  // At least 1, so that thin lines stay visible (0.3 at scale 1 would round to 0) and a font
  // height never becomes 0, which GDI takes as a request for its default size.
  int Length(double length) const { return std::max(1, static_cast<int>(std::lround(length * scale))); }
};

void Fill(HDC context, const RECT& area, COLORREF colour) {
  const GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  FillRect(context, &area, brush.get());
}

void Draw(HDC context, const Placement& at, const plot::Rectangle& rectangle) {
  const RECT area{at.X(rectangle.x), at.Y(rectangle.y), at.X(rectangle.x + rectangle.width),
                  at.Y(rectangle.y + rectangle.height)};
  Fill(context, area, ColourOf(rectangle.fill));
  if (!rectangle.outline) return;
  // One pixel wide, inside the bounds, as the picture's outputs agree.
  const GdiObject<HBRUSH> brush(CreateSolidBrush(ColourOf(*rectangle.outline)));
  FrameRect(context, &area, brush.get());
}

void Draw(HDC context, const Placement& at, const plot::Line& line) {
  LOGBRUSH colour{BS_SOLID, ColourOf(line.colour), 0};
  // Geometric, because a cosmetic pen is always one pixel wide. The flat caps stop the line at its
  // end points instead of half its width beyond them.
  const GdiObject<HPEN> pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT,
                                         static_cast<DWORD>(at.Length(line.width)), &colour, 0, nullptr));
  // Declared after the pen so that it is destroyed first: the pen must be out of the context
  // before it is deleted.
  const SelectedObject selected(context, pen.get());
  MoveToEx(context, at.X(line.x1), at.Y(line.y1), nullptr);
  LineTo(context, at.X(line.x2), at.Y(line.y2));
}

std::vector<POINT> PointsOf(const Placement& at, const std::vector<plot::Point>& points) {
  std::vector<POINT> placed;
  placed.reserve(points.size());
  for (const plot::Point& point : points) placed.push_back(POINT{at.X(point.x), at.Y(point.y)});
  return placed;
}

void Draw(HDC context, const Placement& at, const plot::Polyline& line) {
  if (line.points.empty()) return;
  LOGBRUSH colour{BS_SOLID, ColourOf(line.colour), 0};
  const GdiObject<HPEN> pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_ROUND,
                                         static_cast<DWORD>(at.Length(line.width)), &colour, 0, nullptr));
  const SelectedObject selected(context, pen.get());
  const std::vector<POINT> points = PointsOf(at, line.points);
  ::Polyline(context, points.data(), static_cast<int>(points.size()));
}

void Draw(HDC context, const Placement& at, const plot::Polygon& polygon) {
  // Fewer than three points enclose no area to fill.
  if (polygon.points.size() < 3) return;
  const GdiObject<HBRUSH> brush(CreateSolidBrush(ColourOf(polygon.fill)));
  const SelectedObject selectedBrush(context, brush.get());
  const SelectedObject selectedPen(context, GetStockObject(NULL_PEN));  // stock: never deleted
  const std::vector<POINT> points = PointsOf(at, polygon.points);
  ::Polygon(context, points.data(), static_cast<int>(points.size()));
}

UINT AlignmentOf(plot::Anchor anchor) {
  switch (anchor) {
    case plot::Anchor::Middle:
      return TA_CENTER;
    case plot::Anchor::End:
      return TA_RIGHT;
    case plot::Anchor::Start:
      break;
  }
  return TA_LEFT;
}

void Draw(HDC context, const Placement& at, const plot::Text& text) {
  // A negative height asks for the character height, without the internal leading of the cell:
  // size 12 at scale 1.5 gives -18.
  const GdiObject<HFONT> font(CreateFontW(
      -at.Length(text.size), 0, 0, 0, text.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, at.textQuality, DEFAULT_PITCH | FF_SWISS, L"Arial"));
  const SelectedObject selected(context, font.get());
  SetTextColor(context, ColourOf(text.colour));
  SetBkMode(context, TRANSPARENT);
  SetTextAlign(context, AlignmentOf(text.anchor) | TA_BASELINE | TA_NOUPDATECP);  // y is the baseline
  const std::wstring shown = Widen(text.text);
  TextOutW(context, at.X(text.x), at.Y(text.y), shown.c_str(), static_cast<int>(shown.size()));
}

}  // namespace

void PaintPicture(HDC context, const plot::Picture& picture, POINT origin, double scale,
                  TextSmoothing smoothing) {
  const Placement at{
      origin, scale,
      static_cast<DWORD>(smoothing == TextSmoothing::ForAnImage ? ANTIALIASED_QUALITY : CLEARTYPE_QUALITY)};
  // Drawing text changes the colour, background mode and alignment without undoing them; this
  // state gives the caller's settings back.
  const int savedState = SaveDC(context);
  Fill(context, RECT{at.X(0), at.Y(0), at.X(picture.width), at.Y(picture.height)},
       ColourOf(picture.background));
  for (const plot::Shape& shape : picture.shapes)
    std::visit([&](const auto& each) { Draw(context, at, each); }, shape);
  RestoreDC(context, savedState);
}

}  // namespace orvandel::ui
