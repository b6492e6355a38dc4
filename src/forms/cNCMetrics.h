#pragma once
// The desktop's window-frame metrics and fonts, read once by GetMetrics;
// the panel title bars take the caption's height and font from here.
#include "platform/NCMetrics.h"

class QFont;
class QPaintDevice;

class cNCMetrics {
 public:
  // Reads the non-client metrics, then the icon title font; false when
  // either read fails (the second is not tried after a failed first).
  bool GetMetrics();

  // A new font from a stored logical font, owned by the caller: 1 icon
  // title, 2 caption, 3 small caption, 4 menu, 5 status, 6 message; any
  // other number gives nullptr. hDC gives the pixels per inch for a
  // height in pixels.
  QFont* Font(const QPaintDevice* hDC, int eFontNum) const;

  // Sizes in pixels as the last GetMetrics read them (0 before).
  int CaptionHeight() const { return m_.iCaptionHeight; }
  int CaptionWIdth() const { return m_.iCaptionWidth; }
  int MenuHeight() const { return m_.iMenuHeight; }
  int MenuWidth() const { return m_.iMenuWidth; }
  int ScrollHeight() const { return m_.iScrollHeight; }
  int ScrollWidth() const { return m_.iScrollWidth; }
  int SMCaptionHeight() const { return m_.iSmCaptionHeight; }
  int SMCaptionWIdth() const { return m_.iSmCaptionWidth; }
  int BorderWidth() const { return m_.iBorderWidth; }

 private:
  ncm::NONCLIENTMETRICS m_{0, 0, 0, 0, 0, 0, {}, 0, 0, {}, 0, 0, {}, {}, {}};
  ncm::LOGFONT iconTitle_;
};
