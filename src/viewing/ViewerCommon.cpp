#include "ViewerCommon.h"

#include <QPainter>
#include <QPolygonF>

#include "forms/Forms.h"
#include "platform/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Messages.h"

namespace viewing {

void PlaceViewer(Form* form) {
  const int sw = screen::Width(), sh = screen::Height();
  int left = (sw - form->Width()) / 2;
  int top = int((sh - form->Height()) * 0.8 / 2);
  if (left + form->Width() > sw) left = sw - form->Width();
  if (top + form->Height() > sh - 240) top = sh - 240 - form->Height();
  form->Move(left, top);
}

QPixmap NavPicture(int id) {
  QPixmap pm(18, 18);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 128));
  const bool left = id == 122 || id == 123;
  const bool bar = id == 122 || id == 125;
  const QPolygonF tri = left ? QPolygonF({QPointF(13, 3), QPointF(13, 15), QPointF(5, 9)})
                             : QPolygonF({QPointF(5, 3), QPointF(5, 15), QPointF(13, 9)});
  p.drawPolygon(tri.translated(bar ? (left ? 1 : -1) : 0, 0));
  if (bar) p.drawRect(left ? QRectF(3, 3, 2, 12) : QRectF(13, 3, 2, 12));
  return pm;
}

QString CutFieldName(const QString& name) {
  const qsizetype nul = name.indexOf(QChar(0));
  return (nul < 0 ? name : name.left(nul)).trimmed();
}

void ShowOpenFailure(const QString& path, const QString& why) {
  basCommon::ShowMessage(LoadResString(34090) + QStringLiteral("\n") + path +
                             (why.isEmpty() ? QString() : QStringLiteral("\n") + why),
                         basCommon::MsgIcon::Exclamation);
}

}  // namespace viewing
