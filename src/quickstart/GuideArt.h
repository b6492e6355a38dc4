#pragma once
// The guide's pictures, drawn in code: used where the graphics folder lacks
// a picture file, and for the numbered bitmaps of the guide (128 a hand
// holding a handheld, 135 the overview diagram).
#include <QImage>
#include <QSize>
#include <QString>

namespace guideart {

// The picture of that file name at size (pixels); a name the guide does not
// know gives a plain framed picture, never a null image.
QImage Draw(const QString& file, QSize size);
QImage DrawResource(int id, QSize size);

}  // namespace guideart
