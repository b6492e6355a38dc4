/*
 * Fills the metrics and font records from the running style and the application's fonts, or copies
 * them from the values put in by SetSystemMetrics. That override lives in one static optional
 * reached through Set(); ResetSystemMetrics empties it, and the next call asks the style again.
 * Fonts pass through FromFont, which turns a QFont into a logical font with an ANSI face name.
 */
#include "NCMetrics.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPaintDevice>
#include <QStyle>
#include <cmath>
#include <cstring>
#include <optional>

#include "runtime/Ansi.h"

namespace ncm {

void LOGFONT::SetFaceName(const QString& name) {
  lfFaceName.fill(0);
  // At most 31 of the 32 bytes are copied, so the zero fill above leaves a terminator, which the
  // copy does not write itself.
  const QByteArray bytes = ansi::Encode(name).left(31);
  std::memcpy(lfFaceName.data(), bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString LOGFONT::FaceName() const {
  // A name that fills all 32 bytes has no zero; memchr then gives null and the whole array is
  // taken.
  const char* end = static_cast<const char*>(std::memchr(lfFaceName.data(), 0, lfFaceName.size()));
  const int n = end ? static_cast<int>(end - lfFaceName.data()) : static_cast<int>(lfFaceName.size());
  return ansi::Decode(QByteArray(lfFaceName.data(), n));
}

namespace {

struct Override {
  NONCLIENTMETRICS m;
  LOGFONT icon;
};
std::optional<Override>& Set() {
  static std::optional<Override> o;
  return o;
}

LOGFONT FromFont(const QFont& f, bool bold) {
  LOGFONT lf;
  // A font sized in points has a pixel size of -1, so its points are converted at 96 pixels per
  // inch: 9 points give 12 pixels, stored as -12.
  const double px = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96.0 / 72.0;
  lf.lfHeight = -static_cast<std::int32_t>(std::lround(px));
  lf.lfWeight = bold || f.bold() ? 700 : 400;
  lf.lfItalic = f.italic() ? 1 : 0;
  lf.lfUnderline = f.underline() ? 1 : 0;
  lf.lfStrikeOut = f.strikeOut() ? 1 : 0;
  lf.SetFaceName(f.family());
  return lf;
}

// The desktop style's frame: a border of 4 and a caption of 22 pixels.
constexpr int kBorderWidth = 4;
constexpr int kCaptionHeight = 22;

NONCLIENTMETRICS FromStyle() {
  NONCLIENTMETRICS m;
  QStyle* st = QApplication::style();
  const int scroll = st ? st->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
  m.iBorderWidth = kBorderWidth;
  m.iScrollWidth = scroll;
  m.iScrollHeight = scroll;
  m.iCaptionWidth = 22;
  m.iCaptionHeight = kCaptionHeight;
  m.lfCaptionFont = FromFont(QFontDatabase::systemFont(QFontDatabase::TitleFont), true);
  m.iSmCaptionWidth = 17;
  m.iSmCaptionHeight = 17;
  m.lfSmCaptionFont = FromFont(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont), true);
  m.iMenuWidth = 19;
  m.iMenuHeight = 19;
  m.lfMenuFont = FromFont(QApplication::font("QMenu"), false);
  m.lfStatusFont = FromFont(QApplication::font("QStatusBar"), false);
  m.lfMessageFont = FromFont(QApplication::font("QMessageBox"), false);
  return m;
}

}  // namespace

bool GetNonClientMetrics(NONCLIENTMETRICS& m) {
  if (m.cbSize != sizeof(NONCLIENTMETRICS)) return false;
  m = Set() ? Set()->m : FromStyle();
  return true;
}

bool GetIconTitleLogFont(LOGFONT& f) {
  f = Set() ? Set()->icon : FromFont(QApplication::font(), false);
  return true;
}

void SetSystemMetrics(const NONCLIENTMETRICS& m, const LOGFONT& iconTitle) { Set() = Override{m, iconTitle}; }
void ResetSystemMetrics() { Set().reset(); }

int LogPixelsY(const QPaintDevice* device) { return device ? device->logicalDpiY() : 96; }

// With the style's constants this is 8 by 30: two borders of 4 across, and the caption of 22 plus
// two borders down.
QSize FramePixels() {
  // Without the fonts of the full record: asking the font configuration
  // for the desktop's fonts costs more than every window placement does.
  const int border = Set() ? Set()->m.iBorderWidth : kBorderWidth;
  const int caption = Set() ? Set()->m.iCaptionHeight : kCaptionHeight;
  return QSize(2 * border, caption + 2 * border);
}

}  // namespace ncm
