#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

#include "platform/ImageFiles.h"
#include "platform/MainArt.h"

namespace {

QImage Read(const QByteArray& bytes, const char* format, int index = 0) {
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  QImageReader r(&buf, format);
  for (int i = 0; i < index; ++i) r.jumpToNextImage();
  return r.read().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TEST(ImageFiles, GifReadsBackWithItsColoursAndTransparency) {
  // More colours than a palette holds, and long runs that fill the code
  // table past its 4096 entries.
  QImage img(300, 60, QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.setPixel(x, y, x < 10 ? qRgba(0, 0, 0, 0) : qRgb(x % 256, (y * 4) % 256, (x * y) % 256));
  const QImage back = Read(imagefiles::EncodeGif(img, Qt::white), "gif");
  ASSERT_EQ(back.size(), img.size());
  int worst = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb a = img.pixel(x, y), b = back.pixel(x, y);
      if (x < 10) {
        ASSERT_EQ(qAlpha(b), 0) << x << "," << y;
        continue;
      }
      ASSERT_EQ(qAlpha(b), 255);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(worst, 64);  // three bits dropped at most for this many colours
  // A picture of few colours keeps them exactly.
  QImage flat(40, 40, QImage::Format_ARGB32);
  flat.fill(qRgb(12, 200, 99));
  flat.setPixel(3, 3, qRgb(255, 0, 0));
  const QImage flatBack = Read(imagefiles::EncodeGif(flat, Qt::white), "gif");
  EXPECT_EQ(flatBack.pixel(0, 0), qRgb(12, 200, 99));
  EXPECT_EQ(flatBack.pixel(3, 3), qRgb(255, 0, 0));
}

// A GIF pixel is clear or not: the soft edge of a stroke (pixels partly
// covered, however little) comes back opaque in the stroke's colour mixed
// with the colour the picture is shown on, and only a wholly clear pixel
// stays clear.
TEST(ImageFiles, AGifKeepsASoftEdgeMixedWithTheColourItIsShownOn) {
  QImage img(4, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgba(0, 0, 0, 0));
  img.setPixel(1, 0, qRgba(0, 0, 0, 64));
  img.setPixel(2, 0, qRgba(0, 0, 0, 128));
  img.setPixel(3, 0, qRgba(0, 0, 0, 255));
  const QColor face(240, 240, 240);
  const QImage back = Read(imagefiles::EncodeGif(img, face), "gif");
  ASSERT_EQ(back.size(), img.size());
  EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
  EXPECT_EQ(back.pixel(1, 0), qRgb(180, 180, 180));
  EXPECT_EQ(back.pixel(2, 0), qRgb(120, 120, 120));
  EXPECT_EQ(back.pixel(3, 0), qRgb(0, 0, 0));
}

TEST(ImageFiles, IconHoldsEverySize) {
  const QByteArray ico = imagefiles::EncodeIco({mainart::HelpIcon(16), mainart::HelpIcon(32)});
  QBuffer buf;
  buf.setData(ico);
  buf.open(QIODevice::ReadOnly);
  QImageReader r(&buf, "ico");
  EXPECT_EQ(r.imageCount(), 2);
  const QImage small = Read(ico, "ico", 0);
  const QImage large = Read(ico, "ico", 1);
  EXPECT_EQ(small.size(), QSize(16, 16));
  EXPECT_EQ(large.size(), QSize(32, 32));
  EXPECT_EQ(small.pixel(8, 8), mainart::HelpIcon(16).convertToFormat(QImage::Format_ARGB32).pixel(8, 8));
  EXPECT_EQ(qAlpha(small.pixel(0, 0)), 0);  // the corner outside the disc
}

TEST(ImageFiles, AnimationReadsBackFrameByFrameAndLoops) {
  QList<QImage> frames;
  for (int f = 0; f < 3; ++f) {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int x = 0; x < 10; ++x)
      for (int y = 0; y < 20; ++y) img.setPixel(f * 10 + x, y, qRgb(200, 40 * f, 30));
    frames.append(img);
  }
  const QByteArray gif = imagefiles::EncodeAnimatedGif(frames, 10);
  QBuffer buf;
  buf.setData(gif);
  buf.open(QIODevice::ReadOnly);
  QImageReader r(&buf, "gif");
  EXPECT_EQ(r.imageCount(), 3);
  EXPECT_EQ(r.loopCount(), -1);
  EXPECT_EQ(r.nextImageDelay(), 100);
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    const QImage back = r.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), QSize(40, 20));
    EXPECT_EQ(back.pixel(f * 10 + 5, 10), qRgb(200, 40 * f, 30) | 0xFF000000u);
    EXPECT_EQ(back.pixel((f * 10 + 15) % 40, 10), 0xFFFFFFFFu);
  }
  // The delivered animations: one image per frame at the design size.
  EXPECT_EQ(mainart::WaitingAnimation(1.0).size(), mainart::kAnimationFrames);
  EXPECT_EQ(mainart::SyncAnimation(2.0).value(0).size(), QSize(618, 146));
}
