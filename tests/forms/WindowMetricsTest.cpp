/*
 * Checks the window measures and fonts the program works with, and the picture painted on a
 * button's face. The metrics tests put a record of their own into the process-wide system metrics
 * and read it back through cNCMetrics and FramePixels. The button test paints faces into images
 * and looks for drawn pixels in chosen areas, so it does not depend on the exact shape of the
 * letters.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <memory>

#include "platform/NCMetrics.h"
#include "platform/Screen.h"
#include "forms/FormUtils.h"
#include "forms/cNCMetrics.h"

namespace {

// Works from its destructor, so the system's own metrics come back even when an ASSERT leaves the
// test early; otherwise later tests would measure with these values.
struct MetricsGuard {
  ~MetricsGuard() { ncm::ResetSystemMetrics(); }
};

TEST(cNCMetrics, ReadsSizesAndBuildsFonts) {
  MetricsGuard guard;
  cNCMetrics before;
  EXPECT_EQ(before.CaptionHeight(), 0);
  ncm::NONCLIENTMETRICS m;
  m.iBorderWidth = 3;
  m.iCaptionHeight = 25;
  m.iScrollWidth = 17;
  m.lfCaptionFont.SetFaceName("DejaVu Sans");
  m.lfCaptionFont.lfHeight = -16;  // pixels: 12 points at 96 per inch
  m.lfCaptionFont.lfWeight = 700;
  m.lfMenuFont.lfHeight = 9;  // above 0: taken as the size itself
  m.lfMenuFont.lfWeight = 400;
  m.lfMenuFont.lfItalic = 1;
  ncm::LOGFONT icon;
  icon.SetFaceName("Sans");
  ncm::SetSystemMetrics(m, icon);

  cNCMetrics nc;
  ASSERT_TRUE(nc.GetMetrics());
  EXPECT_EQ(nc.CaptionHeight(), 25);
  EXPECT_EQ(nc.BorderWidth(), 3);
  EXPECT_EQ(nc.ScrollWidth(), 17);
  EXPECT_EQ(nc.Font(nullptr, 7), nullptr);
  EXPECT_EQ(nc.Font(nullptr, 0), nullptr);
  // The caller owns the font it is given. Number 2 is the caption font and 4 the menu font.
  std::unique_ptr<QFont> caption(nc.Font(nullptr, 2));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->family(), "DejaVu Sans");
  EXPECT_DOUBLE_EQ(caption->pointSizeF(), 12.0);
  EXPECT_TRUE(caption->bold());
  std::unique_ptr<QFont> menu(nc.Font(nullptr, 4));
  EXPECT_DOUBLE_EQ(menu->pointSizeF(), 9.0);
  EXPECT_FALSE(menu->bold());
  EXPECT_TRUE(menu->italic());

  m.lfCaptionFont.lfWeight = 400;
  ncm::SetSystemMetrics(m, icon);
  // Read again, so that nc takes up the changed weight.
  nc.GetMetrics();
  std::unique_ptr<QFont> plain(nc.Font(nullptr, 2));
  EXPECT_FALSE(plain->bold());
}

TEST(cNCMetrics, TheRecordsHaveTheirOldSizes) {
  // Ten 4-byte numbers and five fonts of 60 bytes: 40 + 300 = 340.
  EXPECT_EQ(sizeof(ncm::NONCLIENTMETRICS), 340u);
  EXPECT_EQ(sizeof(ncm::LOGFONT), 60u);
  ncm::NONCLIENTMETRICS wrong;
  wrong.cbSize = 100;
  EXPECT_FALSE(ncm::GetNonClientMetrics(wrong));
}

// The frame is read apart from the full record; both must tell the same.
TEST(cNCMetrics, TheWindowFrameFollowsTheRecord) {
  MetricsGuard guard;
  const auto fromRecord = [] {
    ncm::NONCLIENTMETRICS m;
    ncm::GetNonClientMetrics(m);
    return QSize(2 * m.iBorderWidth, m.iCaptionHeight + 2 * m.iBorderWidth);
  };
  EXPECT_EQ(ncm::FramePixels(), fromRecord());
  ncm::NONCLIENTMETRICS m;
  m.iBorderWidth = 3;
  m.iCaptionHeight = 25;
  ncm::SetSystemMetrics(m, ncm::LOGFONT());
  // A border on both sides: 2 * 3 = 6 across, and 25 + 2 * 3 = 31 down with the caption.
  EXPECT_EQ(ncm::FramePixels(), QSize(6, 31));
  EXPECT_EQ(ncm::FramePixels(), fromRecord());
}

// Whether any pixel of the face is drawn inside r.
bool Drawn(const QImage& img, const QRect& r) {
  // QRect's bottom and right still belong to the rectangle, hence <=. The rectangle must lie
  // within the image.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qAlpha(img.pixel(x, y)) != 0) return true;
  return false;
}

TEST(ButtonFace, CaptionAtTheLeftIconNearTheRightEdge) {
  const QSize size(screen::ToPixels(975), screen::ToPixels(315));  // the message box's Help button
  QPixmap icon(16, 16);
  icon.fill(Qt::blue);
  // At 15 twips a pixel the button is 65 by 21, so the icon covers columns 44 to 59 and leaves 5
  // free.
  const QRect iconArea(size.width() - 21, 0, 16, 16);  // 315 twips in from the right edge
  const QRect textArea(2, 0, 20, size.height());

  const QImage both = basCommon::PaintButtonFace(size, "Help", icon, QFont(), Qt::black).toImage();
  EXPECT_EQ(both.pixel(iconArea.topLeft()), QColor(Qt::blue).rgba());
  EXPECT_TRUE(Drawn(both, textArea));
  EXPECT_FALSE(Drawn(both, QRect(0, 0, 2, size.height())));  // 30 twips in

  const QImage captionOnly = basCommon::PaintButtonFace(size, "Help", QPixmap(), QFont(), Qt::black).toImage();
  EXPECT_TRUE(Drawn(captionOnly, textArea));
  EXPECT_FALSE(Drawn(captionOnly, iconArea));

  // The caption's ink sits midway between the top and the bottom edge.
  for (int heightTwips : {315, 375, 600}) {
    SCOPED_TRACE(heightTwips);
    const QImage face =
        basCommon::PaintButtonFace(QSize(size.width(), screen::ToPixels(heightTwips)), "Help", QPixmap(), QFont(),
                                   Qt::black)
            .toImage();
    int top = -1, bottom = -1;
    for (int y = 0; y < face.height(); ++y)
      if (Drawn(face, QRect(0, y, face.width(), 1))) {
        if (top < 0) top = y;
        bottom = y;
      }
    ASSERT_GE(top, 0);
    // The rows free above and below may differ by one: 11 spare rows can only be shared as 5 and
    // 6.
    EXPECT_LE(std::abs(top - (face.height() - 1 - bottom)), 1);
  }
}

}  // namespace
