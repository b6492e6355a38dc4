#pragma once
// The window-frame metrics and fonts of the desktop, in the old record
// layout: a 340-byte non-client metrics record and 60-byte logical fonts.
// Values come from the running desktop style unless set here.
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

class QPaintDevice;

namespace ncm {

struct LOGFONT {  // 60 bytes
  std::int32_t lfHeight = 0;  // < 0: character height in pixels
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 400;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;  // 0 ANSI
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  std::array<char, 32> lfFaceName{};  // ANSI, zero-terminated

  void SetFaceName(const QString& name);
  QString FaceName() const;
};
static_assert(sizeof(LOGFONT) == 60);

struct NONCLIENTMETRICS {  // 340 bytes
  std::uint32_t cbSize = 340;
  std::int32_t iBorderWidth = 0;
  std::int32_t iScrollWidth = 0;
  std::int32_t iScrollHeight = 0;
  std::int32_t iCaptionWidth = 0;
  std::int32_t iCaptionHeight = 0;
  LOGFONT lfCaptionFont;
  std::int32_t iSmCaptionWidth = 0;
  std::int32_t iSmCaptionHeight = 0;
  LOGFONT lfSmCaptionFont;
  std::int32_t iMenuWidth = 0;
  std::int32_t iMenuHeight = 0;
  LOGFONT lfMenuFont;
  LOGFONT lfStatusFont;
  LOGFONT lfMessageFont;
};
static_assert(sizeof(NONCLIENTMETRICS) == 340);

// SystemParametersInfo(SPI_GETNONCLIENTMETRICS): false unless cbSize is 340.
bool GetNonClientMetrics(NONCLIENTMETRICS& m);
// SystemParametersInfo(SPI_GETICONTITLELOGFONT).
bool GetIconTitleLogFont(LOGFONT& f);

// Replaces what the desktop reports (a changed desktop setting; tests).
// ResetSystemMetrics goes back to the style's values.
void SetSystemMetrics(const NONCLIENTMETRICS& m, const LOGFONT& iconTitle);
void ResetSystemMetrics();

// The frame the window system adds around a window's client area, from
// the border width and caption height above.
QSize FramePixels();

// A device's vertical pixels per logical inch (96 without a device).
int LogPixelsY(const QPaintDevice* device);

}  // namespace ncm
