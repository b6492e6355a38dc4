/*
 * Answers system colour indexes from the application palette and packs colours as RGB values. Of
 * picks the palette entry, GetSysColor packs it through FromQColor, and ToQColor unpacks a value,
 * asking GetSysColor first when the top bit is set. The palette is read at each lookup, so a
 * changed one shows at the next call.
 */
#include "SysColors.h"

#include <QApplication>
#include <QPalette>

namespace syscolors {

namespace {
QColor Of(int index) {
  const QPalette p = QApplication::palette();
  switch (index) {
    case COLOR_SCROLLBAR: return p.color(QPalette::Button);
    case COLOR_BACKGROUND:
    case COLOR_APPWORKSPACE: return p.color(QPalette::Dark);
    case COLOR_ACTIVECAPTION: return p.color(QPalette::Active, QPalette::Highlight);
    case COLOR_GRADIENTACTIVECAPTION: return p.color(QPalette::Active, QPalette::Highlight).lighter(165);
    case COLOR_INACTIVECAPTION: return p.color(QPalette::Inactive, QPalette::Mid);
    case COLOR_GRADIENTINACTIVECAPTION: return p.color(QPalette::Inactive, QPalette::Midlight);
    case COLOR_MENU:
    case COLOR_BTNFACE:
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER: return p.color(QPalette::Button);
    case COLOR_WINDOW: return p.color(QPalette::Base);
    case COLOR_WINDOWFRAME:
    case COLOR_3DDKSHADOW: return p.color(QPalette::Shadow);
    case COLOR_MENUTEXT:
    case COLOR_WINDOWTEXT: return p.color(QPalette::WindowText);
    case COLOR_CAPTIONTEXT: return p.color(QPalette::Active, QPalette::HighlightedText);
    case COLOR_INACTIVECAPTIONTEXT:
    case COLOR_GRAYTEXT: return p.color(QPalette::Disabled, QPalette::WindowText);
    case COLOR_HIGHLIGHT: return p.color(QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT: return p.color(QPalette::HighlightedText);
    case COLOR_BTNSHADOW: return p.color(QPalette::Mid);
    case COLOR_BTNTEXT: return p.color(QPalette::ButtonText);
    case COLOR_BTNHIGHLIGHT: return p.color(QPalette::Light);
    case COLOR_3DLIGHT: return p.color(QPalette::Midlight);
    case COLOR_INFOTEXT: return p.color(QPalette::ToolTipText);
    case COLOR_INFOBK: return p.color(QPalette::ToolTipBase);
    case COLOR_HOTLIGHT: return p.color(QPalette::Link);
    // The invalid colour marks an unknown index such as 25; GetSysColor turns it into 0, the same
    // value as black.
    default: return QColor();
  }
}
}  // namespace

qint32 FromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

qint32 GetSysColor(int index) {
  const QColor c = Of(index);
  return c.isValid() ? FromQColor(c) : 0;
}

QColor ToQColor(qint32 value) {
  const quint32 v = static_cast<quint32>(value);
  // 0x80000005 takes index 5, the window colour, from its low byte. A plain value such as 0x0080FF
  // goes through as it is and gives red 255, green 128, blue 0.
  const quint32 rgb = (v & 0x80000000u) ? static_cast<quint32>(GetSysColor(static_cast<int>(v & 0xFF))) : v;
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace syscolors
