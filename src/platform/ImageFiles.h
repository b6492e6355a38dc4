#pragma once
// Writers for the two picture formats the delivered graphics use and Qt
// cannot write as needed: an icon file holding several sizes, and a GIF;
// and the reading of such a file for a place of a given size.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace imagefiles {

// An .ico file with one 32-bit entry per image (each at most 256 square).
QByteArray EncodeIco(const QList<QImage>& images);

// A GIF89a of one frame, its colours reduced to at most 255. A GIF pixel
// is clear or not: a wholly clear pixel stays clear, any other is kept,
// mixed with matte (the colour the picture is shown on) as far as it is
// clear. So the soft edges of a stroke keep their shade, and a thin stroke
// that covers no pixel wholly keeps its width (dropping the pixels less
// than half covered left the last stroke of a letter one pixel where its
// first had two).
QByteArray EncodeGif(const QImage& image, const QColor& matte);

// An opaque GIF89a animation that loops for ever: every frame the size of
// the first, shown delayCs hundredths of a second each, one palette of at
// most 256 colours for all of them.
QByteArray EncodeAnimatedGif(const QList<QImage>& frames, int delayCs);

// Of the images a picture file holds (the sizes of an icon file, the one
// of any other), the one to draw at pixels: as large as pixels, else the
// smallest larger one, else the largest, brought to pixels with its aspect
// kept; an empty pixels gives the first image as it is. Null when the
// file cannot be read. A fine screen so gets the larger image an icon file
// holds for it, not the small one enlarged.
QImage ReadImageAt(const QString& path, QSize pixels);

}  // namespace imagefiles
