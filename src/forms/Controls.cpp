#include "Controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QStringList>

#include "forms/Forms.h"
#include "platform/FileNames.h"
#include "storage/ModuleVars.h"

namespace forms {
namespace {

class TemplateBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

}  // namespace

void NameControl(QWidget* control, const char* name, int tag) {
  control->setObjectName(QLatin1String(name));
  if (tag) SetTag(control, QString::number(tag));
}

QPushButton* NewButton(QWidget* parent, const char* name, int tag) { return NewControl<QPushButton>(parent, name, tag); }

QLabel* NewLabel(QWidget* parent, const char* name, int tag) { return NewControl<QLabel>(parent, name, tag); }

QComboBox* NewSettingsList(QWidget* parent, const char* name) {
  QComboBox* c = NewControl<QComboBox>(parent, name);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

QPixmap NavPicture(int id, double dpr) {
  QPixmap pm(QSize(18, 18) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const bool left = id == 122 || id == 123;
  const bool bar = id == 122 || id == 125;
  const qreal tip = left ? 4.5 : 13.5, base = left ? 12.5 : 5.5;
  const qreal shift = bar ? (left ? 1.5 : -1.5) : 0;
  p.drawPolygon(QPolygonF({QPointF(tip + shift, 9), QPointF(base + shift, 4), QPointF(base + shift, 14)}));
  if (bar) p.drawRect(QRectF(left ? 3.5 : 12.5, 4, 2, 10));
  return pm;
}

void SetNavPicture(QAbstractButton* button, int id) {
  button->setText(QString());
  button->setIcon(NavPicture(id, button->devicePixelRatioF()));
  button->setIconSize(QSize(18, 18));
}

QLabel* NewHintLabel(QWidget* parent, const char* name) {
  QLabel* l = NewLabel(parent, name);
  l->setFrameShape(QFrame::Box);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

QCheckBox* NewTemplateBox(QWidget* parent, const char* name, int tag) {
  auto* c = new TemplateBox(parent);
  c->setObjectName(QLatin1String(name));
  c->setTristate(true);
  SetTag(c, QString::number(tag));
  return c;
}

int GrowLabelToText(QLabel* label, std::initializer_list<QWidget*> below) {
  const int need = label->heightForWidth(label->width());
  const int growth = need - label->height();
  if (growth <= 0) return 0;
  label->resize(label->width(), need);
  for (QWidget* w : below) w->move(w->x(), w->y() + growth);
  return growth;
}

bool SelectComboText(QComboBox* combo, const QString& name) {
  QStringList entries;
  for (int k = 0; k < combo->count(); ++k) entries << combo->itemText(k);
  const int i = files::FindName(entries, name);
  if (i < 0) return false;
  combo->setCurrentIndex(i);
  return true;
}

QString QCViewTemplateName() {
  const QString& t = basCommon::QCViewTarget;
  return t.left(qMax(0, int(t.size()) - 4));
}

}  // namespace forms
