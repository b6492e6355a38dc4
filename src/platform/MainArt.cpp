/*
 * Paints the program's panel pictures, icons, logo and animation frames with QPainter. The small
 * helpers at the top (buttons, badges, devices, people) draw into a rectangle or round a point in
 * design coordinates; the page functions place them, and the functions outside the unnamed
 * namespaces make the image, scale the painter from design units to pixels and call them. Because
 * the scaling sits in the painter, one set of coordinates serves any output size. Most helpers
 * save and restore the painter, but a few leave their pen and brush set, and some callers go on
 * drawing with these. Later shapes cover earlier ones, so the order of the calls matters
 * throughout.
 */
#include "platform/MainArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <functional>

namespace mainart {

namespace {

// Shared by the drawings below, so that buttons, badges, lamps and lettering match; a change here
// shows in several pictures at once.
const QColor kGreen(61, 150, 61);
const QColor kGreenLight(104, 190, 92);
const QColor kGreenDark(36, 104, 36);
const QColor kInk(48, 56, 68);
const QColor kSteel(96, 108, 124);
const QColor kScreen(58, 120, 196);
const QColor kScreenLight(132, 184, 238);

// The size is in the painter's units, so text grows with the picture. It is rounded to a whole
// number, at least 1 because Qt refuses a pixel size of 0: 7.4 gives 7, while 7.6 and 8 both give
// 8. Without hinting the letter shapes scale evenly.
QFont ArtFont(qreal pixelSize, bool bold = true) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(qMax(1, qRound(pixelSize)));
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// Fills without touching the painter's pen or brush, so it needs no save and restore.
void Background(QPainter& p, const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(252, 253, 255));
  g.setColorAt(1, QColor(226, 234, 244));
  p.fillRect(r, g);
}

// A green rounded button with white text; arrow -1 left, +1 right, 0 none.
void Pill(QPainter& p, const QRectF& r, const QString& text, int arrow, qreal fontPx) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 40));
  // The shadow is the same shape, moved by 0.8 and 1.2, and must come before the button that
  // covers most of it.
  p.drawRoundedRect(r.translated(0.8, 1.2), r.height() / 2, r.height() / 2);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, kGreenLight);
  g.setColorAt(1, kGreen);
  p.setBrush(g);
  p.setPen(QPen(kGreenDark, 0.8));
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  QRectF textRect = r.adjusted(r.height() * 0.35, 0, -r.height() * 0.35, 0);
  // The arrow sits at the end it points to, and the text is centred in what is left. For a height
  // of 20 and an arrow to the right, a is 5.2, cx lies 10 in from the right edge, the tip 4.8 in,
  // and the text stops 15.2 in from that edge. Multiplying by arrow mirrors the triangle for the
  // other side.
  if (arrow != 0) {
    const qreal a = r.height() * 0.26;
    const qreal cy = r.center().y();
    const qreal cx = arrow > 0 ? r.right() - r.height() * 0.5 : r.left() + r.height() * 0.5;
    QPainterPath head;
    head.moveTo(cx + arrow * a, cy);
    head.lineTo(cx - arrow * a * 0.7, cy - a);
    head.lineTo(cx - arrow * a * 0.7, cy + a);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(head);
    if (arrow > 0)
      textRect.setRight(cx - a);
    else
      textRect.setLeft(cx + a);
  }
  p.setPen(Qt::white);
  p.setFont(ArtFont(fontPx));
  p.drawText(textRect, Qt::AlignCenter, text);
  p.restore();
}

// A round green badge with an arrow pointing at angle (degrees, 0 = right,
// 90 = up).
void Badge(QPainter& p, QPointF c, qreal r, qreal angle) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 45));
  p.drawEllipse(c + QPointF(0.8, 1.2), r, r);
  // The gradient's centre lies up and to the left of the badge's own, which makes the disc look
  // lit from there.
  QRadialGradient g(c - QPointF(r * 0.3, r * 0.4), r * 1.4);
  g.setColorAt(0, kGreenLight.lighter(115));
  g.setColorAt(1, kGreen);
  p.setBrush(g);
  p.setPen(QPen(kGreenDark, 0.8));
  p.drawEllipse(c, r, r);
  p.translate(c);
  // QPainter turns clockwise for positive angles because y grows downwards, hence the minus sign.
  // The arrow below is drawn pointing right, so 90 turns it up, 180 left and -45 down to the
  // right.
  p.rotate(-angle);
  QPainterPath arrow;
  const qreal s = r * 0.55;
  arrow.moveTo(s, 0);
  arrow.lineTo(0, -s * 0.8);
  arrow.lineTo(0, -s * 0.32);
  arrow.lineTo(-s, -s * 0.32);
  arrow.lineTo(-s, s * 0.32);
  arrow.lineTo(0, s * 0.32);
  arrow.lineTo(0, s * 0.8);
  arrow.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(arrow);
  p.restore();
}

// Sets pen and font only between save and restore, so callers can place a label in the middle of a
// drawing without losing their own settings. The default is bold, centred text in the dark ink
// colour.
void Label(QPainter& p, const QRectF& r, const QString& text, qreal px, QColor c = kInk,
           int align = Qt::AlignCenter, bool bold = true) {
  p.save();
  p.setPen(c);
  p.setFont(ArtFont(px, bold));
  p.drawText(r, align, text);
  p.restore();
}

// Does not save the painter: on return the thin, half transparent white pen and the gradient brush
// are still set. The callers restore the painter at their own end, but what they draw in between
// is affected.
void ScreenFace(QPainter& p, const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, kScreenLight);
  g.setColorAt(1, kScreen);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRect(r);
  // rows of a table on the screen
  p.setPen(QPen(QColor(255, 255, 255, 150), 0.7));
  // Dividing by rows + 1 keeps the lines off the edges: on a screen 20 high they lie at 4, 8, 12
  // and 16.
  const int rows = 4;
  for (int i = 1; i <= rows; ++i) {
    const qreal y = r.top() + r.height() * i / (rows + 1);
    p.drawLine(QPointF(r.left() + r.width() * 0.12, y), QPointF(r.right() - r.width() * 0.12, y));
  }
}

// Splits r by fractions: the monitor takes the left 70 percent of the width and the upper 60
// percent of the height, the tower the right 26 percent, the keyboard the bottom 12 percent.
void Desktop(QPainter& p, const QRectF& r) {
  p.save();
  // tower
  const QRectF tower(r.right() - r.width() * 0.26, r.top() + r.height() * 0.18,
                     r.width() * 0.26, r.height() * 0.7);
  QLinearGradient tg(tower.topLeft(), tower.topRight());
  tg.setColorAt(0, QColor(214, 220, 228));
  tg.setColorAt(1, QColor(168, 178, 192));
  p.setPen(QPen(kSteel, 0.8));
  p.setBrush(tg);
  p.drawRoundedRect(tower, 2, 2);
  p.setPen(QPen(kSteel, 0.7));
  // These slots have fixed distances, 5, 9 and 13 below the tower's top, and the lamp sits 6 above
  // its bottom; they do not shrink with r. The lowest tower drawn here, for an r of height 56, is
  // 39.2 high and leaves room for both.
  for (int i = 0; i < 3; ++i) {
    const qreal y = tower.top() + 5 + i * 4;
    p.drawLine(QPointF(tower.left() + 3, y), QPointF(tower.right() - 3, y));
  }
  p.setBrush(kGreenLight);
  p.drawEllipse(QPointF(tower.center().x(), tower.bottom() - 6), 1.6, 1.6);
  // monitor
  const QRectF mon(r.left(), r.top(), r.width() * 0.7, r.height() * 0.6);
  p.setPen(QPen(kInk, 0.8));
  p.setBrush(QColor(70, 78, 92));
  p.drawRoundedRect(mon, 3, 3);
  // The larger inset at the bottom, 5 against 3.5, leaves a thicker lower frame on the monitor.
  ScreenFace(p, mon.adjusted(3.5, 3.5, -3.5, -5));
  // stand and keyboard
  const qreal cx = mon.center().x();
  // Only the brush is set anew. The pen is still the pale one from ScreenFace, so stand, foot and
  // keyboard get a faint white outline instead of a dark one.
  p.setBrush(QColor(120, 130, 146));
  p.drawRect(QRectF(cx - 4, mon.bottom(), 8, r.height() * 0.08));
  p.drawRoundedRect(QRectF(cx - 13, mon.bottom() + r.height() * 0.08, 26, 3), 1.5, 1.5);
  QLinearGradient kg(0, r.bottom() - r.height() * 0.12, 0, r.bottom());
  kg.setColorAt(0, QColor(226, 230, 236));
  kg.setColorAt(1, QColor(176, 184, 196));
  p.setBrush(kg);
  p.drawRoundedRect(QRectF(r.left() + 2, r.bottom() - r.height() * 0.12, r.width() * 0.66,
                           r.height() * 0.12),
                    2, 2);
  p.restore();
}

void Laptop(QPainter& p, const QRectF& r) {
  p.save();
  const QRectF lid(r.left() + r.width() * 0.1, r.top(), r.width() * 0.8, r.height() * 0.68);
  p.setPen(QPen(kInk, 0.8));
  p.setBrush(QColor(70, 78, 92));
  p.drawRoundedRect(lid, 3, 3);
  ScreenFace(p, lid.adjusted(3.5, 3.5, -3.5, -3.5));
  // The base is a trapezium from the lid's lower corners out to the full width of r, which gives
  // the impression of a keyboard seen from the front. It is outlined with the pen that ScreenFace
  // left.
  QPainterPath base;
  base.moveTo(lid.left(), lid.bottom());
  base.lineTo(lid.right(), lid.bottom());
  base.lineTo(r.right(), r.bottom() - 2);
  base.lineTo(r.left(), r.bottom() - 2);
  base.closeSubpath();
  QLinearGradient bg(0, lid.bottom(), 0, r.bottom());
  bg.setColorAt(0, QColor(214, 220, 228));
  bg.setColorAt(1, QColor(160, 170, 186));
  p.setBrush(bg);
  p.drawPath(base);
  // The front edge starts 3 above the bottom while the trapezium ends 2 above it, so the two
  // overlap by 1 and show no gap.
  p.drawRoundedRect(QRectF(r.left(), r.bottom() - 3, r.width(), 3), 1.5, 1.5);
  p.restore();
}

void Handheld(QPainter& p, const QRectF& r) {
  p.save();
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, QColor(92, 102, 118));
  g.setColorAt(1, QColor(52, 60, 72));
  p.setPen(QPen(QColor(30, 34, 42), 0.8));
  p.setBrush(g);
  p.drawRoundedRect(r, r.width() * 0.16, r.width() * 0.16);
  // The larger cut at the bottom, 36 percent of the height, keeps the lower part of the case free
  // for the buttons.
  const QRectF scr = r.adjusted(r.width() * 0.14, r.height() * 0.08, -r.width() * 0.14,
                                -r.height() * 0.36);
  QLinearGradient sg(scr.topLeft(), scr.bottomRight());
  sg.setColorAt(0, QColor(212, 228, 190));
  sg.setColorAt(1, QColor(170, 196, 150));
  p.setBrush(sg);
  p.setPen(QPen(QColor(30, 34, 42), 0.6));
  p.drawRect(scr);
  p.setPen(QPen(QColor(70, 96, 60), 0.7));
  // Rows 1 and 3 end 5 units further left than row 2, like lines of text of unequal length.
  // Dividing by 4.5 leaves more space below the last row than above the first.
  for (int i = 1; i <= 3; ++i) {
    const qreal y = scr.top() + scr.height() * i / 4.5;
    p.drawLine(QPointF(scr.left() + 3, y), QPointF(scr.right() - 3 - (i % 2) * 5, y));
  }
  // the four application buttons and the scroll rocker
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(170, 180, 196));
  const qreal by = r.bottom() - r.height() * 0.17;
  const qreal step = r.width() / 5;
  for (int i = 0; i < 4; ++i) {
    // A circle in this place would lie under the rocker. For a width of 50 step is 10, the circles
    // stand at 7.5, 17.5 and 37.5, the one left out would be at 27.5, and the rocker covers 22 to
    // 28.
    if (i == 2) continue;
    p.drawEllipse(QPointF(r.left() + step * (i + 0.5) + step * 0.25, by), step * 0.28, step * 0.28);
  }
  p.setBrush(kGreenLight);
  p.drawRoundedRect(QRectF(r.center().x() - step * 0.3, by - step * 0.5, step * 0.6, step),
                    step * 0.3, step * 0.3);
  p.restore();
}

// Two arrows chasing each other round a circle, the program's sign for a
// HotSync.
void HotSyncSign(QPainter& p, QPointF c, qreal r) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawEllipse(c, r, r);
  const qreal w = r * 0.28;
  const QColor colours[2] = {QColor(214, 60, 44), QColor(40, 104, 200)};
  // Each pass draws one arc with its arrowhead, the second half a turn after the first. drawArc
  // counts in sixteenths of a degree, anticlockwise from the right. The arcs run from 30 to 160
  // and from 210 to 340 degrees, so 50 degrees stay free after each for the head. The flat cap
  // keeps the line from running past its end under the head.
  for (int k = 0; k < 2; ++k) {
    p.setPen(QPen(colours[k], w, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const qreal rr = r * 0.62;
    const QRectF box(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr);
    const int start = k == 0 ? 30 * 16 : 210 * 16;
    p.drawArc(box, start, 130 * 16);
    const qreal endAngle = qDegreesToRadians((k == 0 ? 160.0 : 340.0));
    // The sine is subtracted because y grows downwards. The value 160 or 340 must stay the start
    // angle plus the span of 130, otherwise the head comes away from its arc.
    const QPointF tip(c.x() + rr * qCos(endAngle), c.y() - rr * qSin(endAngle));
    const QPointF tangent(-qSin(endAngle), -qCos(endAngle));  // direction of travel
    const QPointF normal(qCos(endAngle), -qSin(endAngle));
    QPainterPath head;
    // The head is 1.5 w long, which is 0.42 r, at a distance of 0.62 r from the centre. That takes
    // about 34 degrees, less than the 50 that are free, so it does not touch the other arc. Its
    // back is 2.2 w wide, over twice the line.
    head.moveTo(tip + tangent * (w * 1.5));
    head.lineTo(tip + normal * (w * 1.1));
    head.lineTo(tip - normal * (w * 1.1));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colours[k]);
    p.drawPath(head);
  }
  p.restore();
}

// Everything is a fraction of s round c: the head's top lies 0.5 s above c and the body's lower
// edge 0.42 s below, so a figure is 0.92 s high and its body 0.76 s wide.
void Person(QPainter& p, QPointF c, qreal s, QColor body) {
  p.save();
  p.setPen(QPen(body.darker(150), 0.8));
  QRadialGradient hg(c + QPointF(-s * 0.08, -s * 0.42), s * 0.3);
  hg.setColorAt(0, QColor(252, 222, 190));
  hg.setColorAt(1, QColor(226, 176, 136));
  p.setBrush(hg);
  p.drawEllipse(c + QPointF(0, -s * 0.3), s * 0.2, s * 0.2);
  QPainterPath b;
  b.moveTo(c.x() - s * 0.38, c.y() + s * 0.42);
  // The curve does not reach its control points. Its top is a quarter of 0.42 plus three quarters
  // of -0.1, that is 0.03 s below c, while the head ends 0.1 s above c; the narrow space between
  // them reads as the neck.
  b.cubicTo(c.x() - s * 0.38, c.y() - s * 0.1, c.x() + s * 0.38, c.y() - s * 0.1,
            c.x() + s * 0.38, c.y() + s * 0.42);
  b.closeSubpath();
  QLinearGradient bg(0, c.y() - s * 0.1, 0, c.y() + s * 0.42);
  bg.setColorAt(0, body.lighter(130));
  bg.setColorAt(1, body);
  p.setBrush(bg);
  p.drawPath(b);
  p.restore();
}

// The tile behind every tool icon.
void Tile(QPainter& p, const QRectF& r) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 30));
  p.drawRoundedRect(r.translated(0.8, 1.2), 6, 6);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(255, 255, 255));
  g.setColorAt(1, QColor(222, 230, 240));
  p.setBrush(g);
  p.setPen(QPen(QColor(164, 178, 198), 0.8));
  p.drawRoundedRect(r, 6, 6);
  p.restore();
}

// ToolsPage chooses the values and ToolIcon has one case for each, without a default. A new value
// needs a case there, or its tile stays blank.
enum class Tool {
  SetupPC, ClearTables, Restore, HotSyncUsers, Configurator, QualityCheck, Notes, InstallHH,
  Customers, Items, Orders, DemoInstall, HelpOrders, HelpCompany
};

// Draws the usual cylinder sign for a database: a body with a round bottom, then the lid, then a
// band. The outlines and shades are derived from c, so one colour sets the whole figure.
void Database(QPainter& p, QRectF r, QColor c) {
  p.save();
  const qreal eh = r.height() * 0.28;
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, c.lighter(130));
  g.setColorAt(1, c.darker(115));
  p.setPen(QPen(c.darker(160), 0.8));
  p.setBrush(g);
  QPainterPath body;
  body.moveTo(r.left(), r.top() + eh / 2);
  body.lineTo(r.left(), r.bottom() - eh / 2);
  // arcTo counts in whole degrees, unlike drawArc below, which takes sixteenths. Starting at the
  // left and going 180 degrees anticlockwise leads through the bottom to the right side. The line
  // before ends exactly where the arc begins, so no extra edge appears.
  body.arcTo(QRectF(r.left(), r.bottom() - eh, r.width(), eh), 180, 180);
  body.lineTo(r.right(), r.top() + eh / 2);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(c.lighter(150));
  // The lid comes after the body because it has to cover the body's straight upper edge.
  p.drawEllipse(QRectF(r.left(), r.top(), r.width(), eh));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(r.left(), r.top() + r.height() * 0.3, r.width(), eh), 180 * 16, 180 * 16);
  p.restore();
}

// Sizes inside the icon are fractions of s, the width, also for vertical measures, so the cell
// should be square. A tile of 39 gives s = 33. The save and restore round the switch undo whatever
// pen, brush or rotation a case leaves behind.
void ToolIcon(QPainter& p, const QRectF& cell, Tool t) {
  const QRectF r = cell.adjusted(3, 3, -3, -3);
  const QPointF c = r.center();
  const qreal s = r.width();
  p.save();
  switch (t) {
    case Tool::SetupPC: {  // a gear over a monitor
      const QRectF mon(r.left() + s * 0.08, r.top() + s * 0.12, s * 0.84, s * 0.58);
      p.setPen(QPen(kInk, 0.8));
      p.setBrush(QColor(70, 78, 92));
      p.drawRoundedRect(mon, 2, 2);
      ScreenFace(p, mon.adjusted(2, 2, -2, -2));
      p.setBrush(QColor(120, 130, 146));
      p.drawRect(QRectF(c.x() - s * 0.08, mon.bottom(), s * 0.16, s * 0.1));
      p.drawRoundedRect(QRectF(c.x() - s * 0.25, mon.bottom() + s * 0.1, s * 0.5, s * 0.06), 1, 1);
      // gear
      const QPointF g(r.left() + s * 0.72, r.top() + s * 0.66);
      QPainterPath gear;
      const int teeth = 8;
      // Sixteen points, 22.5 degrees apart, change between an outer radius of 0.2 s and an inner
      // one of 0.15 s, which gives eight pointed teeth.
      for (int i = 0; i < teeth * 2; ++i) {
        const qreal a = M_PI * i / teeth;
        const qreal rr = (i % 2 == 0) ? s * 0.2 : s * 0.15;
        const QPointF pt(g.x() + rr * qCos(a), g.y() + rr * qSin(a));
        if (i == 0) gear.moveTo(pt); else gear.lineTo(pt);
      }
      gear.closeSubpath();
      // The circle lies inside the gear's outline, and under the odd-even rule an area enclosed
      // twice is not filled. So the hub is a real hole through which the monitor shows.
      gear.addEllipse(g, s * 0.06, s * 0.06);
      gear.setFillRule(Qt::OddEvenFill);
      p.setBrush(QColor(236, 170, 40));
      p.setPen(QPen(QColor(150, 96, 10), 0.8));
      p.drawPath(gear);
      break;
    }
    case Tool::ClearTables: {  // a table with a red cross
      Database(p, QRectF(r.left() + s * 0.14, r.top() + s * 0.1, s * 0.56, s * 0.72), kScreen);
      p.setPen(QPen(QColor(210, 40, 30), s * 0.1, Qt::SolidLine, Qt::RoundCap));
      const QPointF x(r.left() + s * 0.72, r.top() + s * 0.7);
      p.drawLine(x + QPointF(-s * 0.14, -s * 0.14), x + QPointF(s * 0.14, s * 0.14));
      p.drawLine(x + QPointF(-s * 0.14, s * 0.14), x + QPointF(s * 0.14, -s * 0.14));
      break;
    }
    case Tool::Restore: {  // a table with a turning-back arrow
      Database(p, QRectF(r.left() + s * 0.3, r.top() + s * 0.12, s * 0.56, s * 0.72), kGreen);
      p.setPen(QPen(QColor(40, 104, 200), s * 0.09, Qt::SolidLine, Qt::FlatCap));
      p.setBrush(Qt::NoBrush);
      const QRectF arc(r.left() + s * 0.04, r.top() + s * 0.3, s * 0.5, s * 0.5);
      // The arc starts at the top and runs 200 degrees anticlockwise, down the left side and past
      // the bottom. The head below sits at its start and points right, so the arrow reads as going
      // the other way, clockwise, up to the top.
      p.drawArc(arc, 90 * 16, 200 * 16);
      QPainterPath head;
      const QPointF tip(arc.center().x(), arc.top());
      head.moveTo(tip + QPointF(s * 0.16, 0));
      head.lineTo(tip + QPointF(0, -s * 0.12));
      head.lineTo(tip + QPointF(0, s * 0.12));
      head.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(40, 104, 200));
      p.drawPath(head);
      break;
    }
    case Tool::HotSyncUsers:
      // The person comes first so that the sign overlaps the lower right of the body.
      Person(p, QPointF(c.x() - s * 0.16, c.y() + s * 0.02), s * 0.62, QColor(70, 110, 190));
      HotSyncSign(p, QPointF(r.left() + s * 0.7, r.top() + s * 0.68), s * 0.25);
      break;
    case Tool::Configurator: {  // three sliders
      for (int i = 0; i < 3; ++i) {
        const qreal y = r.top() + s * (0.22 + 0.28 * i);
        p.setPen(QPen(kSteel, s * 0.07, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + s * 0.12, y), QPointF(r.right() - s * 0.12, y));
        // The knobs stand at different places, 0.65, 0.32 and 0.55 of the width, to look like
        // settings that have been moved.
        const qreal kx = r.left() + s * (i == 0 ? 0.65 : i == 1 ? 0.32 : 0.55);
        p.setPen(QPen(kGreenDark, 0.8));
        p.setBrush(kGreenLight);
        p.drawRoundedRect(QRectF(kx - s * 0.08, y - s * 0.1, s * 0.16, s * 0.2), 2, 2);
      }
      break;
    }
    case Tool::QualityCheck: {  // a shield with a tick
      QPainterPath shield;
      shield.moveTo(c.x(), r.top() + s * 0.06);
      shield.lineTo(r.right() - s * 0.14, r.top() + s * 0.2);
      // The two curves mirror each other about the centre line and meet in the point at the
      // bottom. A change to one side has to be made to the other as well.
      shield.cubicTo(r.right() - s * 0.14, r.top() + s * 0.6, c.x() + s * 0.2,
                     r.bottom() - s * 0.12, c.x(), r.bottom() - s * 0.04);
      shield.cubicTo(c.x() - s * 0.2, r.bottom() - s * 0.12, r.left() + s * 0.14,
                     r.top() + s * 0.6, r.left() + s * 0.14, r.top() + s * 0.2);
      shield.closeSubpath();
      QLinearGradient g(r.topLeft(), r.bottomRight());
      g.setColorAt(0, kGreenLight);
      g.setColorAt(1, kGreenDark);
      p.setPen(QPen(kGreenDark.darker(130), 0.8));
      p.setBrush(g);
      p.drawPath(shield);
      p.setPen(QPen(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      QPainterPath tick;
      tick.moveTo(c.x() - s * 0.18, c.y());
      tick.lineTo(c.x() - s * 0.04, c.y() + s * 0.14);
      tick.lineTo(c.x() + s * 0.2, c.y() - s * 0.14);
      p.drawPath(tick);
      break;
    }
    case Tool::Notes: {  // a note pad with a pencil
      const QRectF pad(r.left() + s * 0.14, r.top() + s * 0.08, s * 0.6, s * 0.82);
      p.setPen(QPen(QColor(180, 150, 60), 0.8));
      p.setBrush(QColor(255, 244, 170));
      p.drawRect(pad);
      p.setPen(QPen(QColor(150, 170, 210), 0.7));
      // The extra 0.06 s moves the lines clear of the red binding drawn over the pad's top. With s
      // = 33 the pad is about 27 high, the binding takes 3.3 and the lines fall between 6.1 and
      // 22.8.
      for (int i = 1; i <= 5; ++i) {
        const qreal y = pad.top() + pad.height() * i / 6.5 + s * 0.06;
        p.drawLine(QPointF(pad.left() + 3, y), QPointF(pad.right() - 3, y));
      }
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(200, 60, 50));
      p.drawRect(QRectF(pad.left(), pad.top(), pad.width(), s * 0.1));
      // From here the origin is a point on the pencil, turned 40 degrees clockwise. The shaft runs
      // from -0.34 s to 0.16 s along the turned y axis and the point ends at 0.28 s, which puts it
      // at the lower left.
      p.translate(r.left() + s * 0.72, r.top() + s * 0.56);
      p.rotate(40);
      p.setBrush(QColor(240, 180, 50));
      p.setPen(QPen(QColor(140, 100, 20), 0.7));
      p.drawRect(QRectF(-s * 0.06, -s * 0.34, s * 0.12, s * 0.5));
      QPainterPath tip;
      tip.moveTo(-s * 0.06, s * 0.16);
      tip.lineTo(s * 0.06, s * 0.16);
      tip.lineTo(0, s * 0.28);
      tip.closeSubpath();
      p.setBrush(QColor(250, 226, 190));
      p.drawPath(tip);
      break;
    }
    case Tool::InstallHH:
    case Tool::DemoInstall: {  // a handheld with an arrow into it
      // Both install tools share this picture and differ only in the badge's arrow: straight down
      // for InstallHH, to the right and 30 degrees down for DemoInstall.
      Handheld(p, QRectF(r.left() + s * 0.42, r.top() + s * 0.16, s * 0.44, s * 0.76));
      Badge(p, QPointF(r.left() + s * 0.26, r.top() + s * 0.34), s * 0.2,
            t == Tool::InstallHH ? -90 : -30);
      break;
    }
    case Tool::Customers:
      // The person on the right is drawn first and slightly smaller, so that the second one seems
      // to stand in front.
      Person(p, QPointF(c.x() + s * 0.16, c.y() + s * 0.04), s * 0.6, QColor(90, 130, 200));
      Person(p, QPointF(c.x() - s * 0.14, c.y() + s * 0.1), s * 0.66, QColor(60, 150, 90));
      break;
    case Tool::Items: {  // stacked boxes
      const auto box = [&](QRectF b) {
        QLinearGradient g(b.topLeft(), b.bottomRight());
        g.setColorAt(0, QColor(236, 196, 130));
        g.setColorAt(1, QColor(196, 146, 80));
        p.setPen(QPen(QColor(130, 90, 40), 0.8));
        p.setBrush(g);
        p.drawRect(b);
        p.setPen(QPen(QColor(160, 120, 60), 0.6));
        p.drawLine(QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.top() + b.height() * 0.35));
      };
      // The lower boxes reach from 0.06 to 0.48 and from 0.52 to 0.94 of the width. The upper one
      // starts at 0.29, which centres it over the gap between them.
      box(QRectF(r.left() + s * 0.06, r.top() + s * 0.5, s * 0.42, s * 0.38));
      box(QRectF(r.left() + s * 0.52, r.top() + s * 0.5, s * 0.42, s * 0.38));
      box(QRectF(r.left() + s * 0.29, r.top() + s * 0.1, s * 0.42, s * 0.38));
      break;
    }
    case Tool::Orders: {  // a bank note and coins
      const QRectF note(r.left() + s * 0.04, r.top() + s * 0.2, s * 0.7, s * 0.42);
      p.setPen(QPen(kGreenDark, 0.8));
      p.setBrush(QColor(170, 214, 150));
      p.drawRoundedRect(note, 2, 2);
      p.setBrush(QColor(130, 190, 110));
      p.drawEllipse(note.center(), s * 0.1, s * 0.1);
      // The coins are drawn from the bottom up, each 0.09 s higher than the last but 0.14 s tall,
      // so each covers part of the one below and they look stacked.
      for (int i = 0; i < 3; ++i) {
        const QPointF cc(r.left() + s * 0.7, r.bottom() - s * 0.16 - i * s * 0.09);
        p.setPen(QPen(QColor(150, 110, 10), 0.8));
        p.setBrush(QColor(240, 196, 60));
        p.drawEllipse(QRectF(cc.x() - s * 0.2, cc.y() - s * 0.07, s * 0.4, s * 0.14));
      }
      break;
    }
    case Tool::HelpOrders: {  // a person with an order pad
      Person(p, QPointF(c.x() - s * 0.12, c.y() + s * 0.06), s * 0.7, QColor(70, 110, 190));
      const QRectF pad(r.left() + s * 0.56, r.top() + s * 0.36, s * 0.34, s * 0.46);
      p.setPen(QPen(QColor(120, 120, 120), 0.8));
      p.setBrush(Qt::white);
      p.drawRect(pad);
      p.setPen(QPen(kScreen, 0.8));
      for (int i = 1; i <= 3; ++i)
        p.drawLine(QPointF(pad.left() + 2, pad.top() + pad.height() * i / 4),
                   QPointF(pad.right() - 2, pad.top() + pad.height() * i / 4));
      break;
    }
    case Tool::HelpCompany: {  // a person before an office building
      const QRectF b(r.left() + s * 0.44, r.top() + s * 0.08, s * 0.46, s * 0.84);
      QLinearGradient g(b.topLeft(), b.topRight());
      g.setColorAt(0, QColor(190, 200, 216));
      g.setColorAt(1, QColor(140, 154, 176));
      p.setPen(QPen(kSteel, 0.8));
      p.setBrush(g);
      p.drawRect(b);
      p.setPen(Qt::NoPen);
      p.setBrush(kScreenLight);
      // Two windows of 0.26 of the width start at 0.16 and 0.58, which leaves 0.16 at both sides
      // and between them. The fourth row ends at 0.8 of the height and leaves plain wall below.
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col)
          p.drawRect(QRectF(b.left() + b.width() * (0.16 + 0.42 * col),
                            b.top() + b.height() * (0.08 + 0.2 * row), b.width() * 0.26,
                            b.height() * 0.12));
      Person(p, QPointF(r.left() + s * 0.3, c.y() + s * 0.12), s * 0.62, QColor(60, 150, 90));
      break;
    }
  }
  p.restore();
}

// The radius is 1 less than half the hotspot's width: a hotspot of 25 gives a badge of radius
// 11.5, whose outline stays inside the area that takes the click.
void PageArrows(QPainter& p, const QRectF& prev, const QRectF& next) {
  Badge(p, prev.center(), prev.width() / 2 - 1, 180);
  Badge(p, next.center(), next.width() / 2 - 1, 0);
}

// Hotspot rectangles of the Tools panel in page coordinates: the panel's
// twips less the picture's place (480, 780), at 15 twips a pixel.
QRectF PageRect(double left, double top, double width, double height) {
  // For example left 720, top 2820 and a size of 375 give a rectangle at (16, 136), 25 wide and 25
  // high. Its lower edge is at 161, exactly the bottom of the page.
  return QRectF((left - 480) / 15.0, (top - 780) / 15.0, width / 15.0, height / 15.0);
}

// Draws one of three pages that share background and page arrows: 132 and 133 have branches of
// their own, and any other id gets the page with the three captioned tiles. DrawResPicture sends
// only 134 there, as it turns away ids without a size.
void ToolsPage(QPainter& p, int id) {
  const QRectF all(0, 0, 310, 161);
  Background(p, all);
  PageArrows(p, PageRect(720, 2820, 375, 375), PageRect(4570, 2820, 375, 375));
  // The tile is square and takes its side from the cell's width: a cell of 45 gives a tile of 39.
  // The caption gets 14 more on each side, 73 in all, because its text can be wider than the tile;
  // columns are at least 80 apart, so neighbouring captions keep clear of each other.
  const auto iconWithCaption = [&](QRectF cell, Tool t, const QString& caption) {
    const QRectF tile(cell.left() + 3, cell.top(), cell.width() - 6, cell.width() - 6);
    Tile(p, tile);
    ToolIcon(p, tile, t);
    Label(p, QRectF(cell.left() - 14, tile.bottom() + 0.5, cell.width() + 28, 10), caption, 7.4);
  };
  if (id == 132) {
    const Tool tools[8] = {Tool::SetupPC, Tool::ClearTables, Tool::Restore, Tool::HotSyncUsers,
                           Tool::Configurator, Tool::QualityCheck, Tool::Notes, Tool::InstallHH};
    const char* captions[8] = {"Setup PC", "Clear Tables", "Restore", "HotSync Users",
                               "Configurator", "Quality Check", "Notes", "Install"};
    // The index gives four columns and two rows: the columns start at 16, 96, 176 and 256 and the
    // rows at 28 and 84. The lower captions end at 133.5, just above the page arrows at 136. The
    // two arrays must stay in the same order.
    for (int i = 0; i < 8; ++i) {
      const double left = 720 + 1200 * (i % 4);
      const double top = i < 4 ? 1200 : 2040;
      iconWithCaption(PageRect(left, top, 675, 675), tools[i], QString::fromLatin1(captions[i]));
    }
  } else if (id == 133) {
    const Tool tools[3] = {Tool::Customers, Tool::Items, Tool::Orders};
    const double tops[3] = {960, 1560, 2220};
    for (int i = 0; i < 3; ++i) {
      const QRectF cell = PageRect(1140, tops[i], 1035, 615);
      // These hotspots are wider than high, 69 by 41, so a fixed tile of 38 is centred in each,
      // with 1.5 to spare above and below.
      const QRectF tile(cell.center().x() - 19, cell.center().y() - 19, 38, 38);
      Tile(p, tile);
      ToolIcon(p, tile, tools[i]);
    }
    // a faint rule under each count line
    p.setPen(QPen(QColor(190, 202, 220), 0.8));
    for (double top : {1200.0, 1800.0, 2400.0}) {
      // For the first line, top 1200 gives a rectangle from 28 to 45, and the rule is drawn at 47,
      // below the text area.
      const QRectF line = PageRect(2400, top, 2535, 255);
      p.drawLine(QPointF(line.left(), line.bottom() + 2), QPointF(line.right(), line.bottom() + 2));
    }
  } else {
    const Tool tools[3] = {Tool::DemoInstall, Tool::HelpOrders, Tool::HelpCompany};
    const char* captions[3] = {"Demo Company", "Sales Orders", "Your Company"};
    const double lefts[3] = {1140, 2400, 3660};
    for (int i = 0; i < 3; ++i)
      iconWithCaption(PageRect(lefts[i], 1200, 675, 675), tools[i], QString::fromLatin1(captions[i]));
    // Plain weight and word wrap set this hint apart from the captions; it is placed between the
    // arrows and below the tiles.
    Label(p, QRectF(40, 96, 230, 30),
          QStringLiteral("New here? Start with the demonstration company."), 8.5,
          kSteel, Qt::AlignCenter | Qt::TextWordWrap, false);
  }
}

// The QuickButtons diagram in its design coordinates (308 x 180). Each
// hotspot's rectangle (panel twips less the picture's place (480, 600),
// scaled by 308/4680 and 180/2760) holds the button drawn for it.
QRectF QBRect(double left, double top, double width, double height) {
  // The two factors are almost equal but not quite, about 0.0658 and 0.0652. The hotspot (2760,
  // 780, 855, 795) becomes roughly (150, 11.7) with a size of 56.3 by 51.8.
  const double sx = 308.0 / 4680.0, sy = 180.0 / 2760.0;
  return QRectF((left - 480) * sx, (top - 600) * sy, width * sx, height * sy);
}

void QuickButtons(QPainter& p) {
  const QRectF all(0, 0, 308, 180);
  Background(p, all);

  const QRectF importR = QBRect(1500, 720, 1095, 495);
  const QRectF exportR = QBRect(1500, 1200, 1095, 495);
  const QRectF pcR = QBRect(2760, 780, 855, 795);
  const QRectF clearR = QBRect(3720, 840, 1350, 285);
  const QRectF uploadR = QBRect(3780, 1380, 735, 735);
  const QRectF downloadR = QBRect(3360, 1680, 735, 735);
  const QRectF uaR = QBRect(600, 2820, 1875, 360);

  // the paths the data takes, behind the buttons
  p.setPen(QPen(QColor(150, 170, 196), 1.6, Qt::DashLine, Qt::RoundCap));
  // At y = 40 the line passes between the Import button, which ends near 37, and the Export
  // button, which starts near 42. Its left end is later covered by the desktop, which reaches to x
  // = 64.
  p.drawLine(QPointF(52, 40), QPointF(pcR.left() + 6, 40));
  QPainterPath toHandheld;
  toHandheld.moveTo(pcR.center().x() + 4, pcR.bottom() + 4);
  // The curve leaves below the laptop and ends at x = 252, just short of the handheld's left edge
  // at 258.
  toHandheld.cubicTo(pcR.center().x() + 10, 140, 236, 150, 252, 138);
  p.drawPath(toHandheld);

  Desktop(p, QRectF(6, 10, 58, 82));
  Label(p, QRectF(0, 94, 76, 12), QStringLiteral("Accounting"), 8, kSteel);
  Label(p, QRectF(0, 104, 76, 12), QStringLiteral("system"), 8, kSteel);

  // The laptop ends 8 above the hotspot's lower edge, and the caption below starts 6 above it, so
  // picture and text stay apart.
  Laptop(p, pcR.adjusted(1, 3, -1, -8));
  Label(p, QRectF(pcR.left() - 10, pcR.bottom() - 6, pcR.width() + 20, 11),
        QStringLiteral("This PC"), 8, kSteel);

  Handheld(p, QRectF(258, 104, 36, 66));

  // The arrows show which way the data goes: Import points right to this PC, Export left to the
  // accounting system.
  Pill(p, importR.adjusted(2, 4, -2, -3), QStringLiteral("Import"), +1, 10);
  Pill(p, exportR.adjusted(2, 3, -2, -4), QStringLiteral("Export"), -1, 10);
  Pill(p, clearR.adjusted(1, 1, -1, -1), QStringLiteral("Clear PC Tables"), 0, 8.5);

  // The two hotspots lie close together, so the badges are moved 4 units away from each other in
  // both directions. That widens the space between circles of radius 14 from about 6 to 17. Upload
  // points up and left to the laptop, Download down and right to the handheld.
  const QPointF up(uploadR.center().x() + 4, uploadR.center().y() - 4);
  const QPointF down(downloadR.center().x() - 4, downloadR.center().y() + 4);
  Badge(p, up, 14, 135);
  Badge(p, down, 14, -45);
  Label(p, QRectF(up.x() + 15, up.y() - 16, 44, 12), QStringLiteral("Upload"), 8.5, kGreenDark,
        Qt::AlignLeft | Qt::AlignVCenter);
  Label(p, QRectF(down.x() - 76, down.y() - 6, 60, 12), QStringLiteral("Download"), 8.5,
        kGreenDark, Qt::AlignRight | Qt::AlignVCenter);

  // the unattended HotSync button
  const QRectF ua = uaR.adjusted(1, 1, -1, -1);
  // The pill starts 0.45 of the height in from the left and carries no text, since centring in the
  // pill would ignore the sign over its left end. The label is drawn on its own, starting at 1.1
  // heights. The sign, with its radius of 0.58 heights, covers the pill's end and stands out a
  // little above and below, so it comes last.
  Pill(p, ua.adjusted(ua.height() * 0.45, 0, 0, 0), QString(), 0, 8);
  Label(p, ua.adjusted(ua.height() * 1.1, 0, -2, 0), QStringLiteral("Unattended Hotsync"), 7.6,
        Qt::white, Qt::AlignCenter);
  HotSyncSign(p, QPointF(ua.left() + ua.height() * 0.55, ua.center().y()), ua.height() * 0.58);
}

// Green with a green frame for good, otherwise red with a dark frame and a light line at the top
// and left that makes it look raised. The half-unit offsets put the one-unit lines exactly on
// pixels when the tile is drawn at 16 x 16.
void StatusTile(QPainter& p, bool good) {
  const QRectF r(0, 0, 16, 16);
  if (good) {
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(173, 223, 148));
    g.setColorAt(1, QColor(132, 207, 82));
    p.fillRect(r, g);
    p.setPen(QPen(QColor(115, 199, 74), 1));
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
  } else {
    QRadialGradient g(r.center(), 9);
    g.setColorAt(0, QColor(255, 51, 0));
    g.setColorAt(0.6, QColor(240, 46, 0));
    g.setColorAt(1, QColor(151, 30, 0));
    p.fillRect(r, g);
    p.setPen(QPen(QColor(151, 30, 0), 1));
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(QColor(255, 120, 80), 1));
    p.drawLine(QPointF(1.5, 1.5), QPointF(14.5, 1.5));
    p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
  }
}

QImage Canvas(QSize px) {
  QImage img(px, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it has to be cleared before partly transparent shapes
  // are painted on it.
  img.fill(Qt::transparent);
  return img;
}

}  // namespace

// Design sizes, which also decide which ids exist: an empty size makes DrawResPicture return a
// null image. The sizes must match the coordinates the drawing functions use, since the scale is
// worked out from them.
QSize ResPictureSize(int id) {
  switch (id) {
    case 101: return {308, 180};
    case 118:
    case 119: return {16, 16};
    case 132:
    case 133:
    case 134: return {310, 161};
    default: return {};
  }
}

QPixmap LoadResPicture(int id, qreal dpr, QSize size) {
  const QImage img = DrawResPicture(id, dpr, size);
  // An unknown id comes back as a null image and is passed on as a null pixmap.
  if (img.isNull()) return {};
  return QPixmap::fromImage(img);
}

QImage DrawResPicture(int id, qreal dpr, QSize size) {
  const QSize design = ResPictureSize(id);
  if (design.isEmpty()) return {};
  // An empty size stands for the design size; any other stretches the picture to fit, width and
  // height each by its own factor.
  if (size.isEmpty()) size = design;
  // The image is made in device pixels: 16 x 16 at a ratio of 1.5 gives 24 x 24, and the painter
  // is then scaled by 1.5.
  QImage img = Canvas(size * dpr);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size.width() * dpr / design.width(), size.height() * dpr / design.height());
    if (id == 101)
      QuickButtons(p);
    else if (id == 118 || id == 119)
      StatusTile(p, id == 119);
    else
      ToolsPage(p, id);
  }
  // Set only after painting. A painter opened on an image that already has a ratio applies it
  // itself, and together with the scale above it would count twice. The inner block ends the
  // painter before this point.
  img.setDevicePixelRatio(dpr);
  return img;
}

// Drawn on a grid of 32 units. The handheld, 14 by 24 at (9, 4), has its centre at (16, 16), the
// middle of the tile.
QImage AppIcon(int size) {
  QImage img = Canvas({size, size});
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  QLinearGradient g(0, 0, 0, 32);
  g.setColorAt(0, kGreenLight);
  g.setColorAt(1, kGreenDark);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
  Handheld(p, QRectF(9, 4, 14, 24));
  return img;
}

// Drawn on a grid of 16 units, with the same blues as the round signs of MessageIcon.
QImage HelpIcon(int size) {
  QImage img = Canvas({size, size});
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(size / 16.0, size / 16.0);
  QRadialGradient g(QPointF(6, 5), 10);
  g.setColorAt(0, QColor(120, 180, 250));
  g.setColorAt(1, QColor(30, 90, 190));
  p.setPen(QPen(QColor(20, 60, 140), 0.8));
  p.setBrush(g);
  p.drawEllipse(QRectF(0.8, 0.8, 14.4, 14.4));
  p.setPen(Qt::white);
  p.setFont(ArtFont(11.5));
  p.drawText(QRectF(0, 0.3, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
  return img;
}

// Works on a grid of 32 units. A warning is drawn and returned first, since it alone is a
// triangle; the other kinds share the round sign and differ in colour and in the mark on it.
QImage MessageIcon(MessageKind kind, int size) {
  QImage img = Canvas({size, size});
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(size / 32.0, size / 32.0);
  if (kind == MessageKind::Warning) {
    // A yellow triangle with an exclamation mark.
    QPainterPath t;
    t.moveTo(16, 2.5);
    t.lineTo(30, 28.5);
    t.lineTo(2, 28.5);
    t.closeSubpath();
    QLinearGradient g(0, 2, 0, 29);
    g.setColorAt(0, QColor(255, 222, 90));
    g.setColorAt(1, QColor(240, 170, 20));
    p.setPen(QPen(QColor(150, 100, 0), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(t);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 0));
    p.drawRoundedRect(QRectF(14.4, 10, 3.2, 11), 1.4, 1.4);
    p.drawEllipse(QPointF(16, 24.6), 1.9, 1.9);
    return img;
  }
  // A round sign: blue for information and questions, red for errors.
  const bool critical = kind == MessageKind::Critical;
  QRadialGradient g(QPointF(12, 10), 20);
  g.setColorAt(0, critical ? QColor(250, 110, 100) : QColor(120, 180, 250));
  g.setColorAt(1, critical ? QColor(190, 20, 20) : QColor(30, 90, 190));
  p.setPen(QPen(critical ? QColor(120, 10, 10) : QColor(20, 60, 140), 1.2));
  p.setBrush(g);
  p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
  // No outline and a white fill suit the dot and bar of the information sign. The cross and the
  // question mark are made with a pen, so their cases set one again.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  switch (kind) {
    case MessageKind::Critical:
      p.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
      p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
      break;
    case MessageKind::Information:
      p.drawEllipse(QPointF(16, 9.2), 2.3, 2.3);
      p.drawRoundedRect(QRectF(14, 13.5, 4, 11.5), 1.2, 1.2);
      break;
    // Takes every kind not handled above, which is how a question gets its mark.
    default:
      p.setPen(Qt::white);
      p.setFont(ArtFont(22));
      p.drawText(QRectF(0, 0.5, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
      break;
  }
  return img;
}

QImage HotSyncIcon(int size) {
  QImage img = Canvas({size, size});
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 16.0, size / 16.0);
  HotSyncSign(p, QPointF(8, 8), 7.6);
  p.setPen(QPen(QColor(120, 130, 150), 0.6));
  p.setBrush(Qt::NoBrush);
  // The sign's disc is nearly white, so this thin grey ring gives it an edge on a light
  // background. With half its width added the ring reaches 7.9 and stays inside the 16-unit
  // square.
  p.drawEllipse(QPointF(8, 8), 7.6, 7.6);
  return img;
}

// The design is 120 x 20; a scale of 1.5 gives 180 x 30 pixels. The two text areas overlap between
// 66 and 76, but one text is set to the left and the other to the right.
QImage Logo(qreal scale) {
  const QSize size(qRound(120 * scale), qRound(20 * scale));
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(scale, scale);
  Handheld(p, QRectF(3, 2, 9, 16));
  p.setFont(ArtFont(13));
  p.setPen(kGreenDark);
  p.drawText(QRectF(16, 0, 60, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Plovix"));
  p.setFont(ArtFont(9, false));
  p.setPen(kSteel);
  p.drawText(QRectF(66, 0, 52, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("by KEM"));
  return img;
}

namespace {

// The frames of an animation: each white, design units scaled, drawn by
// draw with its number.
QList<QImage> WhiteFrames(QSizeF design, qreal scale, const std::function<void(QPainter&, int)>& draw) {
  QList<QImage> frames;
  // Each frame gets its own image and painter, so no pen, brush or transform carries over from one
  // frame to the next. Sizes are rounded: 308 x 181 at a scale of 1.5 becomes 462 x 272.
  for (int f = 0; f < kAnimationFrames; ++f) {
    QImage img(QSize(qRound(design.width() * scale), qRound(design.height() * scale)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    draw(p, f);
    // The painter has to be finished before the image goes into the list, because QImage copies
    // its pixels in full while it is being painted on and shares them otherwise.
    p.end();
    frames.append(img);
  }
  return frames;
}

// A cradle with the handheld standing in it.
void Cradle(QPainter& p, const QRectF& handheld) {
  // The base begins above the handheld's lower edge by 12 percent of its height and is drawn
  // first, so the handheld covers its middle and seems to stand in it.
  const QRectF base(handheld.left() - handheld.width() * 0.25, handheld.bottom() - handheld.height() * 0.12,
                    handheld.width() * 1.5, handheld.height() * 0.22);
  QLinearGradient g(0, base.top(), 0, base.bottom());
  g.setColorAt(0, QColor(150, 160, 176));
  g.setColorAt(1, QColor(90, 100, 116));
  p.setPen(QPen(kInk, 0.8));
  p.setBrush(g);
  p.drawRoundedRect(base, 4, 4);
  Handheld(p, handheld);
  p.setPen(Qt::NoPen);
  p.setBrush(kGreenLight);
  p.drawEllipse(QPointF(base.left() + base.width() * 0.18, base.center().y() + 1), 2.2, 2.2);
}

}  // namespace

// The painter callback gets only the frame number and works everything out from it, so frames do
// not depend on each other.
QList<QImage> WaitingAnimation(qreal scale) {
  return WhiteFrames({308, 181}, scale, [](QPainter& p, int f) {
    Desktop(p, QRectF(28, 46, 96, 84));
    Cradle(p, QRectF(214, 40, 46, 84));
    // The HotSync sign over the cradle breathes while the PC waits.
    const qreal phase = 0.5 + 0.5 * qCos(2 * M_PI * f / kAnimationFrames);
    const QPointF sign(237, 24);
    p.setPen(Qt::NoPen);
    // The phase is 1 at frame 0, falls to 0 halfway and rises again, so the loop closes without a
    // jump. The halo's radius goes from 19 to 14 and back, its opacity from 100 to 40. It is
    // painted first because the sign belongs on top.
    p.setBrush(QColor(61, 150, 61, int(40 + 60 * phase)));
    p.drawEllipse(sign, 14 + 5 * phase, 14 + 5 * phase);
    HotSyncSign(p, sign, 13);
    // Dots between the two, lit one after the other.
    for (int i = 0; i < 5; ++i) {
      // A dot more is lit every two frames: none at frames 0 and 1, the first two at frame 4, all
      // five at 10 and 11, then none again. This and the full stops after the caption, which grow
      // every three frames from none to three, both repeat after 12 frames.
      const bool lit = (f / 2) % 6 > i;
      p.setBrush(lit ? kGreen : QColor(206, 214, 222));
      p.drawEllipse(QPointF(142 + i * 13, 88), 3.4, 3.4);
    }
    Label(p, QRectF(0, 146, 308, 26), QStringLiteral("Waiting for Hotsync") + QString(f / 3 % 4, QLatin1Char('.')),
          15, kGreenDark);
  });
}

QList<QImage> SyncAnimation(qreal scale) {
  return WhiteFrames({309, 73}, scale, [](QPainter& p, int f) {
    Desktop(p, QRectF(20, 8, 62, 56));
    Handheld(p, QRectF(250, 6, 32, 60));
    // Records travelling both ways: green to the PC, blue to the handheld.
    p.setPen(Qt::NoPen);
    // In one run of the animation t grows by a half, which is three places of a sixth. So at the
    // end record 0 has come to where record 3 began, and the loop runs on smoothly although no
    // record covers its whole way in one run.
    for (int i = 0; i < 6; ++i) {
      // Six records a lap, each fading in at its start and out at its end.
      const qreal t = std::fmod(i / 6.0 + f / qreal(2 * kAnimationFrames), 1.0);
      // The sine is 0 at both ends of the way and 1 in the middle, which hides the jump when t
      // wraps from 1 back to 0.
      const int alpha = int(255 * qSin(M_PI * t));
      QColor green = kGreen, blue = kScreen;
      green.setAlpha(alpha);
      blue.setAlpha(alpha);
      p.setBrush(green);
      // Green goes from x = 236 down to 100 and blue from 100 up to 236, on separate rows, so they
      // pass each other without touching. The span fits between the desktop, ending at 82, and the
      // handheld, starting at 250.
      p.drawRoundedRect(QRectF(236 - t * 136, 24, 9, 7), 1.5, 1.5);
      p.setBrush(blue);
      p.drawRoundedRect(QRectF(100 + t * 136, 42, 9, 7), 1.5, 1.5);
    }
  });
}

}  // namespace mainart
