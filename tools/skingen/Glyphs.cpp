/*
 * Draws the small symbols on buttons and decorations as vector shapes, so one design serves any
 * box size. DrawGlyph looks the name up in a table that is built on first use and calls the stored
 * function with the caller's painter, box and colour. Each function draws through OnGrid, which
 * maps a 16 x 16 design grid onto the box and puts the painter back afterwards. A new glyph
 * therefore needs just a table entry in grid coordinates.
 */
#include "Glyphs.h"

#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>

namespace q905::skingen {

namespace {

using GlyphFn = std::function<void(QPainter&, const QRectF&, const QColor&)>;

// Round caps add half the pen width at each end, so a line of width 2.2 from 3.5 to 12.5 covers
// 2.4 to 13.6. Glyph coordinates have to leave that margin. Widths are in grid units and scale
// with the glyph.
QPen Line(const QColor& c, qreal w) {
  QPen pen(c, w);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Glyphs are designed on a 16 x 16 grid and scaled into the box.
void OnGrid(QPainter& p, const QRectF& box, const std::function<void(QPainter&)>& draw) {
  // The shorter side sets the scale, so the glyph keeps its proportions: a 32 x 24 box gives 1.5,
  // a 24 x 24 glyph with 4 units free at its left and right.
  const qreal s = std::min(box.width(), box.height()) / 16.0;
  p.save();
  // The move comes before the scaling because 8 * s is measured in the box's units. In the other
  // order it would be scaled twice.
  p.translate(box.center().x() - 8 * s, box.center().y() - 8 * s);
  p.scale(s, s);
  draw(p);
  // Also drops the pen and brush that the glyph has set, so glyph functions need not tidy up.
  p.restore();
}

void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& colour) {
  QPainterPath path;
  path.moveTo(a);
  path.lineTo(b);
  path.lineTo(c);
  path.closeSubpath();
  // Fills with the given colour and uses neither the pen nor the brush, so the tip gets no extra
  // outline.
  p.fillPath(path, colour);
}

const std::map<std::string, GlyphFn>& Table() {
  // The map is built once, and later calls return a reference to the same one.
  static const std::map<std::string, GlyphFn> table = {
      {"minus",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         // The inner lambda captures the colour by reference, which holds because OnGrid calls it
         // before returning. The other entries follow the same pattern.
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 2.2));
           q.drawLine(QPointF(3.5, 8.5), QPointF(12.5, 8.5));
         });
       }},
      {"close",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.8));
           // Both diagonals run from 4.5 to 11.5, so they cross at the grid centre (8, 8).
           q.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
           q.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
         });
       }},
      {"globe",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.5));
           q.setBrush(Qt::NoBrush);
           q.drawEllipse(QPointF(8, 8), 6, 6);
           // The narrow ellipse shares the circle's centre and height and reads as a meridian,
           // with the line below as the equator.
           q.drawEllipse(QPointF(8, 8), 2.6, 6);
           q.drawLine(QPointF(2, 8), QPointF(14, 8));
         });
       }},
      {"help",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.5));
           q.setBrush(Qt::NoBrush);
           q.drawEllipse(QPointF(8, 8), 6.5, 6.5);
           QPainterPath hook;
           // Two curves form the question mark's hook, which ends at (8, 9.8). The dot below it
           // starts at 11.1, so a gap stays between them even with the pen's round cap.
           hook.moveTo(5.8, 6.3);
           hook.cubicTo(5.8, 3.6, 10.4, 3.6, 10.4, 6.2);
           hook.cubicTo(10.4, 7.8, 8, 8, 8, 9.8);
           q.drawPath(hook);
           // The brush is switched on after the hook is drawn, since an open path would otherwise
           // be filled as well.
           q.setBrush(c);
           q.setPen(Qt::NoPen);
           q.drawEllipse(QPointF(8, 12), 0.9, 0.9);
         });
       }},
      {"prev",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 2));
           // An open polyline, so no stroke joins the two outer ends. "next" is its mirror image
           // about x = 8.
           q.drawPolyline(QPolygonF({{10, 3.5}, {5.5, 8}, {10, 12.5}}));
         });
       }},
      {"next",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 2));
           q.drawPolyline(QPolygonF({{6, 3.5}, {10.5, 8}, {6, 12.5}}));
         });
       }},
      {"chevron",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.8));
           // Spans y 6 to 10, which centres the chevron on the grid.
           q.drawPolyline(QPolygonF({{4, 6}, {8, 10}, {12, 6}}));
         });
       }},
      {"up",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.8));
           q.drawLine(QPointF(8, 13), QPointF(8, 3.5));
           // The head's tip lies on the end of the shaft at (8, 3.5), so the strokes merge into
           // one point.
           q.drawPolyline(QPolygonF({{4, 7.5}, {8, 3.5}, {12, 7.5}}));
         });
       }},
      {"down",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.8));
           // "down" is "up" mirrored about y = 8: the tip moves from 3.5 to 12.5 and the wings
           // from 7.5 to 8.5.
           q.drawLine(QPointF(8, 3), QPointF(8, 12.5));
           q.drawPolyline(QPolygonF({{4, 8.5}, {8, 12.5}, {12, 8.5}}));
         });
       }},
      {"trash",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.4));
           q.setBrush(Qt::NoBrush);
           q.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
           q.drawLine(QPointF(6.5, 2.5), QPointF(9.5, 2.5));
           // The can narrows from 7 units at the top to 5.4 at the bottom. It is left open above,
           // where the lid line at 4.5 closes it.
           q.drawPolyline(QPolygonF({{4.5, 4.5}, {5.3, 14}, {10.7, 14}, {11.5, 4.5}}));
           q.drawLine(QPointF(7, 7), QPointF(7, 11.5));
           q.drawLine(QPointF(9, 7), QPointF(9, 11.5));
         });
       }},
      {"clear",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.4));
           // Gives three text lines at y 4, 8 and 12. The cross to their right is centred on the
           // middle one.
           for (int i = 0; i < 3; ++i) q.drawLine(QPointF(2.5, 4 + 4 * i), QPointF(8.5, 4 + 4 * i));
           q.drawLine(QPointF(10, 6), QPointF(14, 10));
           q.drawLine(QPointF(14, 6), QPointF(10, 10));
         });
       }},
      {"insert",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.4));
           q.drawLine(QPointF(6, 4), QPointF(14, 4));
           q.drawLine(QPointF(6, 12), QPointF(14, 12));
           // The middle line starts at 8 instead of 6 to make room for the pointer, whose tip is
           // at x = 5.
           q.drawLine(QPointF(8, 8), QPointF(14, 8));
           q.drawPolyline(QPolygonF({{2, 5.5}, {5, 8}, {2, 10.5}}));
         });
       }},
      {"delay",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.4));
           q.setBrush(Qt::NoBrush);
           // The dial sits half a unit below the grid centre to leave space for the button on top.
           // The hands meet at its centre (8, 8.5).
           q.drawEllipse(QPointF(8, 8.5), 5.8, 5.8);
           q.drawPolyline(QPolygonF({{8, 5}, {8, 8.5}, {10.5, 10}}));
           q.drawLine(QPointF(6.5, 1.5), QPointF(9.5, 1.5));
         });
       }},
      // A ring rather than a dot: the engine takes an item's default caption
      // colour from its centre pixel, which must stay the face's own colour.
      {"record",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 2.2));
           q.setBrush(Qt::NoBrush);
           // With radius 4.9 and a pen of 2.2 the ring covers 3.8 to 6 units from the centre,
           // which leaves the middle clear.
           q.drawEllipse(QPointF(8, 8), 4.9, 4.9);
         });
       }},
      {"stop", [](QPainter& p, const QRectF& b,
                  const QColor& c) { OnGrid(p, b, [&](QPainter& q) { q.fillRect(QRectF(4, 4, 8, 8), c); }); }},
      {"plus",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.8));
           // Two strokes of equal length, 9 units, crossing at the grid centre.
           q.drawLine(QPointF(8, 3.5), QPointF(8, 12.5));
           q.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
         });
       }},
      {"copy",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.3));
           q.setBrush(Qt::NoBrush);
           // Both sheets are outlines without a fill, so the rear one stays visible through the
           // front one, which is moved 3 right and 2.5 down.
           q.drawRoundedRect(QRectF(2.5, 2.5, 8, 9), 1.2, 1.2);
           q.drawRoundedRect(QRectF(5.5, 5, 8, 9), 1.2, 1.2);
         });
       }},
      {"upload",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.6));
           q.drawLine(QPointF(8, 10.5), QPointF(8, 2.5));
           q.drawPolyline(QPolygonF({{4.5, 6}, {8, 2.5}, {11.5, 6}}));
           // The tray is a polyline with an open top. "download" uses the same points, so the pair
           // differs in the arrow alone.
           q.drawPolyline(QPolygonF({{2.5, 11}, {2.5, 13.5}, {13.5, 13.5}, {13.5, 11}}));
         });
       }},
      {"folder",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.3));
           q.setBrush(Qt::NoBrush);
           // The top edge steps down from 4 to 5.5 to form the tab. drawPolygon draws the last
           // side back to the start itself.
           q.drawPolygon(QPolygonF({{2, 4}, {6.5, 4}, {8, 5.5}, {14, 5.5}, {14, 13}, {2, 13}}));
           q.drawLine(QPointF(2, 7.5), QPointF(14, 7.5));
         });
       }},
      {"download",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.6));
           // The shaft stops half a unit before the head's tip at 10.5. Its round cap, 0.8 long,
           // bridges the gap.
           q.drawLine(QPointF(8, 2.5), QPointF(8, 10));
           q.drawPolyline(QPolygonF({{4.5, 7}, {8, 10.5}, {11.5, 7}}));
           q.drawPolyline(QPolygonF({{2.5, 11}, {2.5, 13.5}, {13.5, 13.5}, {13.5, 11}}));
         });
       }},
      {"sync",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.5));
           q.setBrush(Qt::NoBrush);
           // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
           // The arcs cover 30 to 180 and 210 to 360 degrees, leaving two gaps of 30 degrees.
           q.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 150 * 16);
           q.drawArc(QRectF(3, 3, 10, 10), 210 * 16, 150 * 16);
           // This arrowhead covers the first arc's start near (12.3, 5.5). The second one is the
           // same triangle turned by 180 degrees about (8, 8).
           Triangle(q, {12.8, 2.8}, {13.6, 6.8}, {9.8, 5.6}, c);
           Triangle(q, {3.2, 13.2}, {2.4, 9.2}, {6.2, 10.4}, c);
         });
       }},
      {"rgb",
       [](QPainter& p, const QRectF& b, const QColor&) {
         OnGrid(p, b, [&](QPainter& q) {
           // The caller's colour is unused here, so this glyph looks the same in every state. The
           // bars are 3 wide with gaps of 1, together 2.5 to 13.5.
           q.fillRect(QRectF(2.5, 3, 3, 10), QColor(0xe8, 0x30, 0x30));
           q.fillRect(QRectF(6.5, 3, 3, 10), QColor(0x30, 0xd8, 0x30));
           q.fillRect(QRectF(10.5, 3, 3, 10), QColor(0x30, 0x70, 0xf0));
         });
       }},
      {"single",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Qt::NoPen);
           q.setBrush(c);
           // The 8 x 10 block is centred on the grid. The pen is off, so the block keeps exactly
           // that size.
           q.drawRoundedRect(QRectF(4, 3, 8, 10), 1.5, 1.5);
         });
       }},
      {"grid",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           // Squares of 3 units at steps of 4 start at 2.5, 6.5 and 10.5 and end at 13.5, leaving
           // equal margins.
           for (int y = 0; y < 3; ++y)
             for (int x = 0; x < 3; ++x) q.fillRect(QRectF(2.5 + 4 * x, 2.5 + 4 * y, 3, 3), c);
         });
       }},
      {"spectrum",
       [](QPainter& p, const QRectF& b, const QColor&) {
         OnGrid(p, b, [&](QPainter& q) {
           // The gradient runs over the same x range as the rectangle, 2 to 14, so both end
           // colours show at the edges. The caller's colour is not used.
           QLinearGradient g(2, 0, 14, 0);
           const QColor stops[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta};
           // Dividing by 5.0 spaces the six stops from 0 to 1 in steps of 0.2. An integer division
           // would put the first five at 0.
           for (int i = 0; i < 6; ++i) g.setColorAt(i / 5.0, stops[i]);
           q.setPen(Qt::NoPen);
           q.setBrush(g);
           q.drawRoundedRect(QRectF(2, 3, 12, 10), 2, 2);
         });
       }},
      {"keyboard",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.1));
           q.setBrush(Qt::NoBrush);
           q.drawRoundedRect(QRectF(1, 4.5, 14, 8), 1.2, 1.2);
           // The keys are filled without a pen: a 1.1 stroke would add 0.55 on each side and close
           // the 0.9 gaps between them.
           q.setPen(Qt::NoPen);
           q.setBrush(c);
           for (int x = 0; x < 5; ++x) q.drawRect(QRectF(2.6 + 2.3 * x, 6.2, 1.4, 1.3));
           // The second row has one key fewer and starts one unit further right, which suggests
           // staggered keys.
           for (int x = 0; x < 4; ++x) q.drawRect(QRectF(3.6 + 2.3 * x, 8.3, 1.4, 1.3));
           q.drawRect(QRectF(4.5, 10.4, 7, 1.1));
         });
       }},
      {"mouse",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.2));
           q.setBrush(Qt::NoBrush);
           // The corner radius is half the width of 7, so the top and bottom become full half
           // circles.
           q.drawRoundedRect(QRectF(4.5, 2, 7, 12), 3.5, 3.5);
           q.drawLine(QPointF(8, 2.5), QPointF(8, 6));
           q.drawLine(QPointF(4.8, 6.5), QPointF(11.2, 6.5));
         });
       }},
      {"mousepad",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.2));
           q.setBrush(Qt::NoBrush);
           q.drawRoundedRect(QRectF(1.5, 4, 13, 9), 1.5, 1.5);
           // The small outline lies within the right part of the pad, with room for the strokes on
           // each side.
           q.drawRoundedRect(QRectF(9, 6, 3.4, 5), 1.6, 1.6);
         });
       }},
      {"headset",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.3));
           q.setBrush(Qt::NoBrush);
           // Half a turn from three o'clock gives the upper half of the circle. The band ends at y
           // 7.5, where the round caps reach the ear pads that start at 8.
           q.drawArc(QRectF(2.5, 2, 11, 11), 0, 180 * 16);
           // The pads are filled while the pen stays on, so the stroke makes them 0.65 larger on
           // each side.
           q.setBrush(c);
           q.drawRoundedRect(QRectF(2, 8, 3, 5), 1, 1);
           q.drawRoundedRect(QRectF(11, 8, 3, 5), 1, 1);
         });
       }},
      {"speaker",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.2));
           q.setBrush(Qt::NoBrush);
           q.drawRoundedRect(QRectF(4, 1.5, 8, 13), 1.5, 1.5);
           // The large cone sits low and the small one above it, both on the centre line of the
           // case.
           q.drawEllipse(QPointF(8, 10), 2.4, 2.4);
           q.drawEllipse(QPointF(8, 4.8), 1.1, 1.1);
         });
       }},
      {"mute",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           QPainterPath cone;
           cone.moveTo(1.5, 6);
           cone.lineTo(4.5, 6);
           cone.lineTo(8.5, 2.5);
           cone.lineTo(8.5, 13.5);
           cone.lineTo(4.5, 10);
           cone.lineTo(1.5, 10);
           cone.closeSubpath();
           // The cone is symmetrical about y = 8, and the cross to its right is centred on the
           // same height.
           q.fillPath(cone, c);
           q.setPen(Line(c, 1.5));
           q.drawLine(QPointF(10.5, 5.5), QPointF(14.5, 10.5));
           q.drawLine(QPointF(14.5, 5.5), QPointF(10.5, 10.5));
         });
       }},
      {"chassis",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.2));
           q.setBrush(Qt::NoBrush);
           // The upright case is 8 x 13 units. The two slots and the round button below stay clear
           // of its outline.
           q.drawRoundedRect(QRectF(4, 1.5, 8, 13), 1, 1);
           q.drawLine(QPointF(6, 4.5), QPointF(10, 4.5));
           q.drawLine(QPointF(6, 6.5), QPointF(10, 6.5));
           q.drawEllipse(QPointF(8, 11), 1.2, 1.2);
         });
       }},
      {"fan",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.2));
           q.setBrush(Qt::NoBrush);
           q.drawEllipse(QPointF(8, 8), 6.5, 6.5);
           for (int i = 0; i < 4; ++i) {
             // Save and restore inside the loop let each blade start from the same position.
             // Otherwise the moves and turns would add up from one blade to the next.
             q.save();
             q.translate(8, 8);
             q.rotate(90 * i);
             QPainterPath blade;
             blade.moveTo(0, 0);
             // The blade starts at the hub and ends about 4.7 units out, within the ring of radius
             // 6.5. With no brush set it is drawn as a line.
             blade.cubicTo(1, -3, 4, -4, 4.5, -1.5);
             q.drawPath(blade);
             q.restore();
           }
         });
       }},
      {"hub",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.2));
           q.drawLine(QPointF(8, 14), QPointF(8, 3));
           // Both branches start on the stem, at y 11 and 9, and run up into the shapes that are
           // drawn over their ends.
           q.drawPolyline(QPolygonF({{8, 11}, {4, 8}, {4, 5.5}}));
           q.drawPolyline(QPolygonF({{8, 9}, {12, 6.5}, {12, 4.5}}));
           q.setBrush(c);
           // The pen is switched off after the lines, so the end shapes keep their exact size.
           q.setPen(Qt::NoPen);
           Triangle(q, {8, 1}, {6.2, 3.6}, {9.8, 3.6}, c);
           q.drawEllipse(QPointF(4, 4.8), 1.2, 1.2);
           q.drawRect(QRectF(11, 3.2, 2, 2));
         });
       }},
      {"profiles",
       [](QPainter& p, const QRectF& b, const QColor& c) {
         OnGrid(p, b, [&](QPainter& q) {
           q.setPen(Line(c, 1.3));
           q.setBrush(Qt::NoBrush);
           q.drawEllipse(QPointF(6, 5.5), 2.5, 2.5);
           // Just the upper half of this ellipse is drawn, from y 9 to 13, as the shoulders. That
           // its box reaches 17, past the grid, does not show.
           q.drawArc(QRectF(1.5, 9, 9, 8), 0, 180 * 16);
           q.drawLine(QPointF(11, 6), QPointF(15, 6));
           q.drawLine(QPointF(11, 9), QPointF(15, 9));
           q.drawLine(QPointF(11, 12), QPointF(15, 12));
         });
       }},
  };
  return table;
}

}  // namespace

// An unknown name returns false and leaves the painter untouched. DrawDecor ignores the result, so
// a misspelt glyph there shows as an empty place.
bool DrawGlyph(QPainter& p, const std::string& name, const QRectF& box, const QColor& colour) {
  auto it = Table().find(name);
  if (it == Table().end()) return false;
  // Needed besides the save in OnGrid, because the antialiasing hint is set before OnGrid runs and
  // would otherwise stay on for the caller.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  it->second(p, box, colour);
  p.restore();
  return true;
}

}  // namespace q905::skingen
