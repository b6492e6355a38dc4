/*
 * Draws the guide's pictures with QPainter in place of image files, at whatever size is asked for.
 * Draw picks a picture by the start of its file name and DrawResource by a number; both build on
 * the same small helpers for handhelds, arrows, PC boxes and fitted text. Shapes are placed as
 * fractions of the picture, while margins, fonts and line widths mostly follow a scale u or the
 * shorter side. Labels go through Write, which can also note them in the caller's texts list.
 */
#include "quickstart/GuideArt.h"

#include <QPainter>
#include <QFontMetricsF>
#include <QPainterPath>

#include "platform/MainArt.h"

namespace guideart {

namespace {

const QColor kGreen(0, 128, 64);
const QColor kBlue(0, 70, 160);
const QColor kGrey(90, 90, 90);

QImage Blank(QSize size) {
  // At least 1 by 1, because QPainter cannot paint on a null image. The fill is needed since a new
  // QImage holds uninitialised pixels.
  QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

// A handheld: body, screen and four buttons, in the rectangle.
void Handheld(QPainter& p, const QRectF& r) {
  // The outline never gets thinner than one pixel, however small the icon. Pen and brush stay
  // changed on return, so callers set their own before drawing on.
  p.setPen(QPen(kGrey, qMax(1.0, r.width() / 24)));
  p.setBrush(QColor(60, 60, 70));
  p.drawRoundedRect(r, r.width() / 6, r.width() / 6);
  const QRectF screen(r.left() + r.width() * 0.15, r.top() + r.height() * 0.1, r.width() * 0.7, r.height() * 0.55);
  p.setBrush(QColor(190, 215, 190));
  p.drawRect(screen);
  p.setBrush(QColor(150, 150, 160));
  // On a body 100 wide the buttons are 14 across and start at 12, 32, 52 and 72, so the last one
  // ends at 86, inside the body.
  const double d = r.width() * 0.14;
  for (int i = 0; i < 4; ++i)
    p.drawEllipse(QRectF(r.left() + r.width() * (0.12 + 0.2 * i), r.top() + r.height() * 0.78, d, d));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double width) {
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  // Runs from the tip back towards the tail, so turning copies of it by 30 degrees either way
  // gives the two strokes of the head. Both keep the tip as their starting point, and a width of 2
  // makes them 6 long.
  const QLineF l(to, from);
  QLineF a = l, b = l;
  a.setLength(width * 3);
  b.setLength(width * 3);
  a.setAngle(l.angle() + 30);
  b.setAngle(l.angle() - 30);
  p.drawLine(a);
  p.drawLine(b);
}

// Writes text in room at the largest bold font from pixels down to floor
// pixels at which it fits (floor when none does) and notes it in texts.
void Write(QPainter& p, const QRectF& room, const QString& text, int pixels, int floor, int flags,
           QList<DrawnText>* texts) {
  QFont f = p.font();
  f.setBold(true);
  QRectF need;
  // With pixels 11 and floor 9 the sizes 11, 10 and 9 are tried. When none fits, f and need keep
  // the values of the last try, and the text is drawn at that size. pixels must not be below
  // floor, or the loop would not run and need would stay empty.
  for (int px = pixels; px >= floor; --px) {
    // setPixelSize accepts only sizes above zero, and the scaled sizes of a tiny picture can round
    // down to 0.
    f.setPixelSize(qMax(1, px));
    need = QFontMetricsF(f).boundingRect(room, flags, text);
    if (need.width() <= room.width() && need.height() <= room.height()) break;
  }
  p.setFont(f);
  p.drawText(room, flags, text);
  // need is recorded beside room, so a caller can tell from the list whether a label overflowed
  // its space.
  if (texts) texts->append({text, room, need, f.pixelSize()});
}

// A box with its name inside; u is the picture's pixels per pixel of its
// design size.
void Pc(QPainter& p, const QRectF& r, const QString& label, double u, QList<DrawnText>* texts) {
  p.setPen(QPen(kGrey, 1.5 * u));
  p.setBrush(QColor(235, 240, 250));
  p.drawRoundedRect(r, 4 * u, 4 * u);
  p.setPen(kBlue);
  // Keeps the label clear of the rounded outline, by 3 units at the sides and 2 above and below.
  const QRectF room = r.adjusted(3 * u, 2 * u, -3 * u, -2 * u);
  Write(p, room, label, qRound(10 * u), qRound(9 * u), Qt::AlignCenter | Qt::TextWordWrap, texts);
}

// The white operation pictures: the PC on one side, the other end on the
// other, an arrow between them named by the operation. A wide picture puts
// the name over the arrow between the two, a tall one above them both.
QImage Operation(QSize size, const QString& name, bool toHandheld, bool fromPc, QList<DrawnText>* texts) {
  QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = size.width(), h = size.height();
  const bool wide = w > 2 * h;
  // The tighter of the two ratios to the design size, so text and margins fit both ways. A picture
  // of 400 by 126 is wide and gets u = 2; one of 156 by 167 is tall and gets u = 1.
  const double u = wide ? qMin(w / 200, h / 63) : qMin(w / 156, h / 167);
  const QRectF pc = wide ? QRectF(w * 0.01, h * 0.22, w * 0.34, h * 0.7)  //
                          : QRectF(w * 0.03, h * 0.36, w * 0.4, h * 0.36);
  const QRectF other = wide ? QRectF(w * 0.65, h * 0.22, w * 0.34, h * 0.7)  //
                            : QRectF(w * 0.66, h * 0.3, w * 0.3, h * 0.48);
  Pc(p, pc, QStringLiteral("KEM Plovix PC"), u, texts);
  if (toHandheld) {
    // The handheld is 0.6 times as wide as it is high and centred in other. The arrow still ends
    // at the edge of other, not at the handheld's own outline.
    const double hhHeight = other.height();
    Handheld(p, QRectF(other.center().x() - hhHeight * 0.3, other.top(), hhHeight * 0.6, hhHeight));
  } else {
    Pc(p, other, QStringLiteral("Accounting"), u, texts);
  }
  // A wide picture has its arrow 6 units below the middle of the boxes to leave the name more
  // height above it. At 200 by 63 the middle lies near 35.9 and the arrow near 41.9.
  const double y = wide ? pc.center().y() + 6 * u : pc.center().y();
  const double lw = qMax(2.0, 2 * u);
  const QPointF left(pc.right() + 4 * u, y), right(other.left() - 4 * u, y);
  // The end points are the same both ways; only the order decides which end gets the head.
  if (fromPc) Arrow(p, left, right, kGreen, lw);
  else Arrow(p, right, left, kGreen, lw);
  const QRectF room = wide ? QRectF(pc.right() + u, 0, other.left() - pc.right() - 2 * u, y - 2 * lw)
                           : QRectF(w * 0.02, h * 0.08, w * 0.96, h * 0.2);
  // Pc and Handheld leave their own pen behind, and drawText uses the current pen for its colour.
  p.setPen(kGreen);
  Write(p, room, name, qRound(11 * u), qRound(9 * u), Qt::AlignCenter, texts);
  return img;
}

// Chooses the drawing by the start of the lower-cased name, so a size or extension after the
// prefix does not matter; an unlisted name gets a plain grey frame. The drawing fills a square of
// the shorter side at the top left, and the rest of a longer picture stays transparent.
QImage Icon(const QString& file, QSize size) {
  QImage img = Blank(size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = qMin(size.width(), size.height());
  const QRectF r(0, 0, s, s);
  const QString f = file.toLower();
  if (f.startsWith(QLatin1String("setupcompanydata"))) {
    // An office building.
    p.setPen(QPen(kGrey, qMax(1.0, s / 32)));
    p.setBrush(QColor(200, 170, 110));
    p.drawRect(QRectF(s * 0.2, s * 0.15, s * 0.6, s * 0.8));
    p.setBrush(QColor(120, 170, 230));
    // Windows start at 0.27, 0.44 and 0.61 across and from 0.22 to 0.73 down. Being 0.1 wide and
    // high, they stay inside the building.
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 3; ++col)
        p.drawRect(QRectF(s * (0.27 + 0.17 * col), s * (0.22 + 0.17 * row), s * 0.1, s * 0.1));
  } else if (f.startsWith(QLatin1String("install"))) {
    Handheld(p, QRectF(s * 0.3, s * 0.3, s * 0.42, s * 0.66));
    // Ends at 0.28, just above the handheld, whose top is at 0.3.
    Arrow(p, QPointF(s * 0.5, s * 0.02), QPointF(s * 0.5, s * 0.28), kGreen, qMax(1.5, s / 12));
  } else if (f.startsWith(QLatin1String("enterorders"))) {
    Handheld(p, QRectF(s * 0.18, s * 0.08, s * 0.5, s * 0.84));
    p.setPen(QPen(QColor(180, 40, 40), qMax(1.5, s / 10), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.9, s * 0.15), QPointF(s * 0.55, s * 0.55));
  } else if (f.startsWith(QLatin1String("kemhandheld"))) {
    Handheld(p, QRectF(s * 0.22, s * 0.05, s * 0.56, s * 0.9));
  } else if (f.startsWith(QLatin1String("orders")) || f.startsWith(QLatin1String("notepad")) ||
             f.startsWith(QLatin1String("notes"))) {
    // A written sheet; the notes have a pencil across it.
    p.setPen(QPen(kGrey, qMax(1.0, s / 32)));
    p.setBrush(QColor(255, 252, 220));
    p.drawRect(QRectF(s * 0.2, s * 0.08, s * 0.6, s * 0.84));
    p.setPen(QPen(kBlue, qMax(1.0, s / 24)));
    // The five lines lie from 0.25 to 0.77 of the height, within the sheet that ends at 0.92.
    for (int line = 0; line < 5; ++line)
      p.drawLine(QPointF(s * 0.3, s * (0.25 + 0.13 * line)), QPointF(s * 0.7, s * (0.25 + 0.13 * line)));
    if (!f.startsWith(QLatin1String("orders"))) {
      p.setPen(QPen(QColor(200, 140, 30), qMax(2.0, s / 9), Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(s * 0.88, s * 0.12), QPointF(s * 0.45, s * 0.7));
    }
  } else if (f.startsWith(QLatin1String("items"))) {
    // A carton.
    p.setPen(QPen(kGrey, qMax(1.0, s / 32)));
    p.setBrush(QColor(205, 160, 100));
    p.drawRect(QRectF(s * 0.15, s * 0.3, s * 0.7, s * 0.6));
    p.setBrush(QColor(225, 185, 125));
    p.drawRect(QRectF(s * 0.15, s * 0.15, s * 0.7, s * 0.15));
  } else if (f.startsWith(QLatin1String("customers")) || f.startsWith(QLatin1String("updthsusers"))) {
    // A person; the HotSync users' update has a second one and a turn arrow.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(s * 0.32, s * 0.1, s * 0.36, s * 0.36));
    p.drawRoundedRect(QRectF(s * 0.18, s * 0.5, s * 0.64, s * 0.45), s * 0.2, s * 0.2);
    if (f.startsWith(QLatin1String("updthsusers"))) {
      // The pen is still off, so this circle has no outline; Arrow then sets a pen of its own.
      p.setBrush(kGreen);
      p.drawEllipse(QRectF(s * 0.62, s * 0.3, s * 0.3, s * 0.3));
      Arrow(p, QPointF(s * 0.1, s * 0.4), QPointF(s * 0.1, s * 0.1), kGreen, qMax(1.5, s / 14));
    }
  } else if (f.startsWith(QLatin1String("congfigurator"))) {
    // A check mark on a handheld: the data looked over for the handheld.
    Handheld(p, QRectF(s * 0.3, s * 0.05, s * 0.45, s * 0.9));
    p.setPen(QPen(kGreen, qMax(2.0, s / 8), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.1, s * 0.5), QPointF(s * 0.3, s * 0.72));
    p.drawLine(QPointF(s * 0.3, s * 0.72), QPointF(s * 0.9, s * 0.15));
  } else if (f.startsWith(QLatin1String("setuppc"))) {
    // A monitor on its stand.
    p.setPen(QPen(kGrey, qMax(1.0, s / 32)));
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(s * 0.1, s * 0.12, s * 0.8, s * 0.55));
    p.setBrush(QColor(120, 170, 230));
    p.drawRect(QRectF(s * 0.16, s * 0.18, s * 0.68, s * 0.43));
    p.setBrush(kGrey);
    p.drawRect(QRectF(s * 0.42, s * 0.67, s * 0.16, s * 0.15));
    p.drawRect(QRectF(s * 0.25, s * 0.82, s * 0.5, s * 0.08));
  } else if (f.startsWith(QLatin1String("restore"))) {
    // A turn arrow back onto a sheet.
    p.setPen(QPen(kGrey, qMax(1.0, s / 32)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.35, s * 0.3, s * 0.5, s * 0.6));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGreen, qMax(1.5, s / 12), Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This arc
    // starts at the top and sweeps 200 degrees over the left side; its starting point (0.35, 0.1)
    // is also where the arrow begins.
    p.drawArc(QRectF(s * 0.1, s * 0.1, s * 0.5, s * 0.5), 90 * 16, 200 * 16);
    Arrow(p, QPointF(s * 0.35, s * 0.1), QPointF(s * 0.55, s * 0.12), kGreen, qMax(1.5, s / 12));
  } else if (f.startsWith(QLatin1String("purge"))) {
    // A waste bin.
    p.setPen(QPen(kGrey, qMax(1.0, s / 24)));
    p.setBrush(QColor(170, 175, 185));
    p.drawRect(QRectF(s * 0.25, s * 0.28, s * 0.5, s * 0.64));
    p.drawRect(QRectF(s * 0.18, s * 0.18, s * 0.64, s * 0.1));
    for (int bar = 0; bar < 3; ++bar)
      p.drawLine(QPointF(s * (0.37 + 0.13 * bar), s * 0.38), QPointF(s * (0.37 + 0.13 * bar), s * 0.82));
  } else {
    p.setPen(QPen(kGrey, 1));
    // Moved in by half a pixel so that the one-pixel outline lies wholly inside the image.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  }
  return img;
}

}  // namespace

// Tries the help icon, then the logo, then the four operation pictures, and leaves the remaining
// names to Icon. Only the operation pictures add to texts. The logo must match its whole name; the
// others need only the prefix.
QImage Draw(const QString& file, QSize size, QList<DrawnText>* texts) {
  const QString f = file.toLower();
  if (f.startsWith(QLatin1String("help24x24"))) return mainart::HelpIcon(qMin(size.width(), size.height()));
  if (f == QLatin1String("iconplovix.gif")) {
    const QImage logo = mainart::Logo(2.0);
    // Keeps the logo's proportions, so the returned image can be narrower or lower than the size
    // asked for.
    return logo.scaled(size.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  // The flags choose the other end and the arrow's direction: Upload has a handheld and an arrow
  // towards the PC, Export has the accounting box and an arrow away from the PC.
  const struct {
    const char* prefix;
    const char* name;
    bool toHandheld, fromPc;
  } operations[] = {{"ulqwhiteimport", "Import", false, false},
                    {"ulqwhiteexport", "Export", false, true},
                    {"ulqwhitedownload", "Download", true, true},
                    {"ulqwhiteupload", "Upload", true, false}};
  for (const auto& o : operations)
    if (f.startsWith(QLatin1String(o.prefix)))
      return Operation(size, QLatin1String(o.name), o.toHandheld, o.fromPc, texts);
  return Icon(file, size);
}

// Composes the pictures 128 and 135 here; any other number goes to Draw without a file name, and
// texts is not passed on.
QImage DrawResource(int id, QSize size, QList<DrawnText>* texts) {
  if (id == 128) {
    QImage img = Blank(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = qMin(size.width(), size.height());
    // The palm of a hand under the handheld.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 190, 150));
    p.drawEllipse(QRectF(s * 0.1, s * 0.55, s * 0.8, s * 0.42));
    // The order of drawing makes the hand hold the device: palm first, handheld over it, thumb
    // last. The thumb ends at 0.32 and so covers a little of the handheld's left edge at 0.3.
    Handheld(p, QRectF(s * 0.3, s * 0.05, s * 0.4, s * 0.7));
    p.setBrush(QColor(235, 190, 150));
    p.drawRoundedRect(QRectF(s * 0.12, s * 0.4, s * 0.2, s * 0.12), s * 0.05, s * 0.05);
    return img;
  }
  if (id == 135) {
    // The desktop computer exchanges with the PC by Import and Export, the
    // PC with the handheld by Download and Upload; each name over or under
    // its arrow between the two ends.
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    // Design size 308 by 180: at that size u is 1 and the names start at 11 pixels, shrinking to 9
    // if needed.
    const double u = qMin(w / 308, h / 180);
    const QRectF desk(w * 0.01, h * 0.36, w * 0.21, h * 0.28);
    const QRectF pc(w * 0.41, h * 0.36, w * 0.21, h * 0.28);
    Pc(p, desk, QStringLiteral("Desktop"), u, texts);
    Pc(p, pc, QStringLiteral("KEM Plovix PC"), u, texts);
    const QRectF hh(w * 0.82, h * 0.3, w * 0.12, h * 0.4);
    Handheld(p, hh);
    const double lw = qMax(2.0, 2 * u);
    // Two lanes for the opposite directions. Both lie within the height of the boxes, 0.36 to
    // 0.64, and of the handheld, 0.3 to 0.7, so the arrows point at their sides.
    const double top = h * 0.44, bottom = h * 0.56;
    Arrow(p, QPointF(desk.right() + 4 * u, top), QPointF(pc.left() - 4 * u, top), kGreen, lw);
    Arrow(p, QPointF(pc.left() - 4 * u, bottom), QPointF(desk.right() + 4 * u, bottom), kBlue, lw);
    Arrow(p, QPointF(pc.right() + 4 * u, top), QPointF(hh.left() - 4 * u, top), kGreen, lw);
    Arrow(p, QPointF(hh.left() - 4 * u, bottom), QPointF(pc.right() + 4 * u, bottom), kBlue, lw);
    // Room for a name above the upper arrow, between the right edge of from and the x position to.
    // At 308 by 180 the space between desk and PC is about 56.5 wide and 41.2 high.
    const auto over = [&](const QRectF& from, double to) {
      return QRectF(from.right() + u, h * 0.2, to - from.right() - 2 * u, top - h * 0.2 - lw);
    };
    // Mirrors over below the lower arrow: at 308 by 180 it starts at 102.8 and is again 41.2 high,
    // so names above and below have equal room.
    const auto under = [&](const QRectF& from, double to) {
      return QRectF(from.right() + u, bottom + lw, to - from.right() - 2 * u, h * 0.8 - bottom - lw);
    };
    p.setPen(kGreen);
    Write(p, over(desk, pc.left()), QStringLiteral("Import"), qRound(11 * u), qRound(9 * u), Qt::AlignCenter, texts);
    Write(p, over(pc, hh.left()), QStringLiteral("Download"), qRound(11 * u), qRound(9 * u), Qt::AlignCenter, texts);
    // The names take the colour of their arrows: green for the upper lane, blue for the lower one.
    p.setPen(kBlue);
    Write(p, under(desk, pc.left()), QStringLiteral("Export"), qRound(11 * u), qRound(9 * u), Qt::AlignCenter, texts);
    Write(p, under(pc, hh.left()), QStringLiteral("Upload"), qRound(11 * u), qRound(9 * u), Qt::AlignCenter, texts);
    return img;
  }
  return Draw(QString(), size);
}

}  // namespace guideart
