#pragma once
// The guide's pictures, drawn in code: used where the graphics folder lacks
// a picture file, and for the numbered bitmaps of the guide (128 a hand
// holding a handheld, 135 the overview diagram).
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

namespace guideart {

// A text a picture shows: the room it was given (a box's inside, the space
// over an arrow), the rectangle the text takes and its font's pixel size.
struct DrawnText {
  QString text;
  QRectF room, need;
  int pixels = 0;
};

// The picture of that file name at size (pixels); a name the guide does not
// know gives a plain framed picture, never a null image. The texts are
// laid out for a picture shown at about its design size on a plain screen
// (the operation pictures 200 x 63 or 156 x 167, the overview 308 x 180),
// or at a multiple of it on a finer one; texts, when given, receives what
// was written.
QImage Draw(const QString& file, QSize size, QList<DrawnText>* texts = nullptr);
QImage DrawResource(int id, QSize size, QList<DrawnText>* texts = nullptr);

}  // namespace guideart
