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
  QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

// A handheld: body, screen and four buttons, in the rectangle.
void Handheld(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kGrey, qMax(1.0, r.width() / 24)));
  p.setBrush(QColor(60, 60, 70));
  p.drawRoundedRect(r, r.width() / 6, r.width() / 6);
  const QRectF screen(r.left() + r.width() * 0.15, r.top() + r.height() * 0.1, r.width() * 0.7, r.height() * 0.55);
  p.setBrush(QColor(190, 215, 190));
  p.drawRect(screen);
  p.setBrush(QColor(150, 150, 160));
  const double d = r.width() * 0.14;
  for (int i = 0; i < 4; ++i)
    p.drawEllipse(QRectF(r.left() + r.width() * (0.12 + 0.2 * i), r.top() + r.height() * 0.78, d, d));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double width) {
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  const QLineF l(to, from);
  QLineF a = l, b = l;
  a.setLength(width * 3);
  b.setLength(width * 3);
  a.setAngle(l.angle() + 30);
  b.setAngle(l.angle() - 30);
  p.drawLine(a);
  p.drawLine(b);
}

// Sets the painter's bold font at pixels, smaller while text does not fit
// room (down to 6 pixels), so that a drawn label is never cut.
void FitFont(QPainter& p, const QRectF& room, const QString& text, int pixels, int flags) {
  QFont f = p.font();
  f.setBold(true);
  for (int px = qMax(6, pixels); px >= 6; --px) {
    f.setPixelSize(px);
    const QRectF need = QFontMetricsF(f).boundingRect(room, flags, text);
    if (need.width() <= room.width() && need.height() <= room.height()) break;
  }
  p.setFont(f);
}

void Pc(QPainter& p, const QRectF& r, const QString& label) {
  p.setPen(QPen(kGrey, 1.5));
  p.setBrush(QColor(235, 240, 250));
  p.drawRoundedRect(r, 4, 4);
  p.setPen(kBlue);
  const QRectF room = r.adjusted(2, 2, -2, -2);
  FitFont(p, room, label, qMax(8, int(r.height() / 4)), Qt::AlignCenter | Qt::TextWordWrap);
  p.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, label);
}

// The white operation pictures: the PC on one side, the other end on the
// other, an arrow between them named by the operation.
QImage Operation(QSize size, const QString& name, bool toHandheld, bool fromPc) {
  QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = size.width(), h = size.height();
  const QRectF pc(w * 0.05, h * 0.3, w * 0.32, h * 0.4);
  const QRectF other(w * 0.68, h * 0.25, w * 0.22, h * 0.5);
  Pc(p, pc, QStringLiteral("KEM Plovix PC"));
  // The name stands between the two ends, clear of either.
  double nameRight = other.left();
  if (toHandheld) {
    const QRectF hh(other.center().x() - other.height() * 0.3, other.top(), other.height() * 0.6, other.height());
    Handheld(p, hh);
    nameRight = qMin(nameRight, hh.left() - 2);
  } else {
    const QRectF acc = other.adjusted(-w * 0.04, 0, w * 0.04, 0);
    Pc(p, acc, QStringLiteral("Accounting"));
    nameRight = qMin(nameRight, acc.left() - 2);
  }
  const double y = h * 0.5;
  if (fromPc) Arrow(p, QPointF(pc.right() + 6, y), QPointF(other.left() - 10, y), kGreen, qMax(2.0, h / 40));
  else Arrow(p, QPointF(other.left() - 10, y), QPointF(pc.right() + 6, y), kGreen, qMax(2.0, h / 40));
  const QRectF room(pc.right() + 2, h * 0.12, nameRight - pc.right() - 2, h * 0.3);
  FitFont(p, room, name, qMax(8, int(h / 9)), Qt::AlignCenter);
  p.setPen(kGreen);
  p.drawText(room, Qt::AlignCenter, name);
  return img;
}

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
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 3; ++col)
        p.drawRect(QRectF(s * (0.27 + 0.17 * col), s * (0.22 + 0.17 * row), s * 0.1, s * 0.1));
  } else if (f.startsWith(QLatin1String("install"))) {
    Handheld(p, QRectF(s * 0.3, s * 0.3, s * 0.42, s * 0.66));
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
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  }
  return img;
}

}  // namespace

QImage Draw(const QString& file, QSize size) {
  const QString f = file.toLower();
  if (f.startsWith(QLatin1String("help24x24"))) return mainart::HelpIcon(qMin(size.width(), size.height()));
  if (f == QLatin1String("iconplovix.gif")) {
    const QImage logo = mainart::Logo(2.0);
    return logo.scaled(size.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  if (f.startsWith(QLatin1String("ulqwhiteimport"))) return Operation(size, QStringLiteral("Import"), false, false);
  if (f.startsWith(QLatin1String("ulqwhiteexport"))) return Operation(size, QStringLiteral("Export"), false, true);
  if (f.startsWith(QLatin1String("ulqwhitedownload"))) return Operation(size, QStringLiteral("Download"), true, true);
  if (f.startsWith(QLatin1String("ulqwhiteupload"))) return Operation(size, QStringLiteral("Upload"), true, false);
  return Icon(file, size);
}

QImage DrawResource(int id, QSize size) {
  if (id == 128) {
    QImage img = Blank(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = qMin(size.width(), size.height());
    // The palm of a hand under the handheld.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 190, 150));
    p.drawEllipse(QRectF(s * 0.1, s * 0.55, s * 0.8, s * 0.42));
    Handheld(p, QRectF(s * 0.3, s * 0.05, s * 0.4, s * 0.7));
    p.setBrush(QColor(235, 190, 150));
    p.drawRoundedRect(QRectF(s * 0.12, s * 0.4, s * 0.2, s * 0.12), s * 0.05, s * 0.05);
    return img;
  }
  if (id == 135) {
    // The desktop computer exchanges with the PC by Import and Export, the
    // PC with the handheld by Download and Upload.
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const QRectF desk(w * 0.02, h * 0.38, w * 0.24, h * 0.24);
    const QRectF pc(w * 0.38, h * 0.38, w * 0.24, h * 0.24);
    Pc(p, desk, QStringLiteral("Desktop"));
    Pc(p, pc, QStringLiteral("KEM Plovix PC"));
    Handheld(p, QRectF(w * 0.8, h * 0.3, w * 0.13, h * 0.4));
    const double lw = qMax(2.0, h / 60);
    Arrow(p, QPointF(desk.right() + 4, h * 0.44), QPointF(pc.left() - 4, h * 0.44), kGreen, lw);
    Arrow(p, QPointF(pc.left() - 4, h * 0.56), QPointF(desk.right() + 4, h * 0.56), kBlue, lw);
    Arrow(p, QPointF(pc.right() + 4, h * 0.44), QPointF(w * 0.78, h * 0.44), kGreen, lw);
    Arrow(p, QPointF(w * 0.78, h * 0.56), QPointF(pc.right() + 4, h * 0.56), kBlue, lw);
    // One size for the four names, the largest at which the longest fits.
    const QRectF room(pc.right(), h * 0.28, w * 0.78 - pc.right(), h * 0.12);
    FitFont(p, QRectF(0, 0, qMin(room.width(), pc.left() - desk.right()), room.height()), QStringLiteral("Download"),
            qMax(8, int(h / 16)), Qt::AlignCenter);
    p.setPen(kGreen);
    p.drawText(QRectF(desk.right(), h * 0.28, pc.left() - desk.right(), h * 0.12), Qt::AlignCenter, QStringLiteral("Import"));
    p.drawText(room, Qt::AlignCenter, QStringLiteral("Download"));
    p.setPen(kBlue);
    p.drawText(QRectF(desk.right(), h * 0.6, pc.left() - desk.right(), h * 0.12), Qt::AlignCenter, QStringLiteral("Export"));
    p.drawText(QRectF(pc.right(), h * 0.6, w * 0.78 - pc.right(), h * 0.12), Qt::AlignCenter, QStringLiteral("Upload"));
    return img;
  }
  return Draw(QString(), size);
}

}  // namespace guideart
