#pragma once
// Writers for the two picture formats the delivered graphics use and Qt
// cannot write as needed: an icon file holding several sizes, and a GIF;
// and the reading of such a file for a place of a given size.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace imagefiles {

// An .ico file with one 32-bit entry per image (each at most 256 square).
QByteArray EncodeIco(const QList<QImage>& images);

// A GIF89a of one frame: pixels less than half opaque become transparent,
// the rest are reduced to at most 255 colours.
QByteArray EncodeGif(const QImage& image);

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
