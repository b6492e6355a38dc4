#pragma once
// Writers for the two picture formats the delivered graphics use and Qt
// cannot write as needed: an icon file holding several sizes, and a GIF.
#include <QByteArray>
#include <QImage>
#include <QList>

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

}  // namespace imagefiles
