/*
 * Reads the desktop's metrics and fonts into m_ and iconTitle_, from which Font builds a QFont on
 * request, so GetMetrics has to come first.
 */
#include "cNCMetrics.h"

#include <QFont>
#include <cmath>

bool cNCMetrics::GetMetrics() {
  m_.cbSize = sizeof(ncm::NONCLIENTMETRICS);
  if (!ncm::GetNonClientMetrics(m_)) return false;
  return ncm::GetIconTitleLogFont(iconTitle_);
}

QFont* cNCMetrics::Font(const QPaintDevice* hDC, int eFontNum) const {
  const ncm::LOGFONT* lf = nullptr;
  switch (eFontNum) {
    case 1: lf = &iconTitle_; break;
    case 2: lf = &m_.lfCaptionFont; break;
    case 3: lf = &m_.lfSmCaptionFont; break;
    case 4: lf = &m_.lfMenuFont; break;
    case 5: lf = &m_.lfStatusFont; break;
    case 6: lf = &m_.lfMessageFont; break;
    default: return nullptr;
  }
  auto* f = new QFont(lf->FaceName());
  // A negative height is in pixels and becomes points: -12 at 96 pixels per inch gives 9. Zero
  // leaves QFont's default size.
  const double size = lf->lfHeight > 0
                          ? lf->lfHeight
                          : std::fabs(72.0 / ncm::LogPixelsY(hDC) * lf->lfHeight);
  if (size > 0) f->setPointSizeF(size);
  f->setItalic(lf->lfItalic != 0);
  f->setUnderline(lf->lfUnderline != 0);
  f->setStrikeOut(lf->lfStrikeOut != 0);
  // Weights are reduced to two: 400 stays normal, 500 already becomes bold.
  f->setBold(lf->lfWeight > 400);
  return f;
}
