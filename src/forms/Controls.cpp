/*
 * Builds named controls, draws their pictures and refits them to the texts they must show. The
 * fitting functions start from the geometry a control already has, so its place, font and caption
 * must be set before they are called. They measure the text, grow the control, and move or narrow
 * its neighbours by the same number of pixels. BreakablePath and WrapToLines work as a pair, the
 * first marking where a path may break and the second breaking there and dropping the marks. No
 * state is kept here between calls, except that a label's tool tip carries the whole text from
 * SetElidedText to WholeText.
 */
#include "Controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include "forms/Forms.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "platform/ImageFiles.h"
#include "platform/Screen.h"
#include "storage/StorageState.h"

namespace forms {
namespace {

class TemplateBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // Qt calls this on a click; its own version would step a three-state box through grey as well.
  // Grey can still be set from code with setCheckState.
  void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

}  // namespace

void PlaceTwips(QWidget* control, const Twips& place) {
  screen::Place(control, place.left, place.top, place.width, place.height);
}

void NameControl(QWidget* control, const char* name, int tag) { NameControl(control, QString::fromLatin1(name), tag); }

void NameControl(QWidget* control, const QString& name, int tag) {
  control->setObjectName(name);
  if (tag) SetTag(control, QString::number(tag));
}

QPushButton* NewButton(QWidget* parent, const char* name, int tag) { return NewControl<QPushButton>(parent, name, tag); }

QPushButton* NewButton(QWidget* parent, const char* name, int tag, const Twips& place) {
  return NewControl<QPushButton>(parent, name, tag, place);
}

QPushButton* NewNonDefaultButton(QWidget* parent, const char* name, int tag) {
  QPushButton* b = NewButton(parent, name, tag);
  b->setAutoDefault(false);
  return b;
}

QLabel* NewLabel(QWidget* parent, const char* name, int tag) { return NewControl<QLabel>(parent, name, tag); }

QLabel* NewLabel(QWidget* parent, const char* name, int tag, const Twips& place) {
  return NewControl<QLabel>(parent, name, tag, place);
}

QLabel* NewLabel(QWidget* parent, const QString& name, int tag) {
  auto* l = new QLabel(parent);
  NameControl(l, name, tag);
  return l;
}

void SetBold(QWidget* control) {
  QFont f = control->font();
  f.setBold(true);
  control->setFont(f);
}

QComboBox* NewSettingsList(QWidget* parent, const char* name) {
  QComboBox* c = NewControl<QComboBox>(parent, name);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

QPixmap NavPicture(int id, double dpr) {
  // The bitmap has 18 x 18 times dpr real pixels (36 x 36 at 2). With the ratio set before the
  // painter opens, all the drawing below stays in 18 x 18 coordinates.
  QPixmap pm(QSize(18, 18) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const bool left = id == 122 || id == 123;
  const bool bar = id == 122 || id == 125;
  // The shift makes room for the bar. For 122 the tip lies at 4.5 + 1.5 = 6 and the base at 14,
  // beside a bar from 3.5 to 5.5; 125 is its mirror image about x = 9, with the tip at 12, the
  // base at 4 and the bar from 12.5 to 14.5.
  const qreal tip = left ? 4.5 : 13.5, base = left ? 12.5 : 5.5;
  const qreal shift = bar ? (left ? 1.5 : -1.5) : 0;
  p.drawPolygon(QPolygonF({QPointF(tip + shift, 9), QPointF(base + shift, 4), QPointF(base + shift, 14)}));
  if (bar) p.drawRect(QRectF(left ? 3.5 : 12.5, 4, 2, 10));
  return pm;
}

void SetProgramIcon(QWidget* window) {
  window->setWindowIcon(QIcon(files::Find(storage::Folders().GraphicsPath + QStringLiteral("kem1.ico"))));
}

void ShowGraphic(QLabel* label, const QString& file, GraphicSize size) {
  const QString path = files::Find(storage::Folders().GraphicsPath + file);
  if (size == GraphicSize::File) {
    // This first read only supplies the size; the label takes it, and the read below then works
    // from the label in both modes.
    const QImage first = imagefiles::ReadImageAt(path, {});
    if (first.isNull()) return;
    label->resize(first.size());
  }
  const qreal dpr = label->devicePixelRatioF();
  const QImage image = imagefiles::ReadImageAt(path, label->size() * dpr);
  if (image.isNull()) return;
  QPixmap picture = QPixmap::fromImage(image);
  // Without the ratio the picture, read at real pixels, would be drawn dpr times too large.
  picture.setDevicePixelRatio(dpr);
  label->setPixmap(picture);
}

void SetNavPicture(QAbstractButton* button, int id) {
  button->setText(QString());
  button->setIcon(NavPicture(id, button->devicePixelRatioF()));
  button->setIconSize(QSize(18, 18));
}

void SetNavPictures(QAbstractButton* first, QAbstractButton* previous, QAbstractButton* next, QAbstractButton* last) {
  SetNavPicture(first, 122);
  SetNavPicture(previous, 123);
  SetNavPicture(next, 124);
  SetNavPicture(last, 125);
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

// A label 40 high that needs 65 grows by 25, and a control listed in below moves from y 100 to
// 125.
int GrowLabelToText(QLabel* label, std::initializer_list<QWidget*> below) {
  const int need = label->heightForWidth(label->width());
  const int growth = need - label->height();
  if (growth <= 0) return 0;
  label->resize(label->width(), need);
  for (QWidget* w : below) w->move(w->x(), w->y() + growth);
  return growth;
}

int TextWidth(const QWidget* control) {
  // A wrapped label is content with the width it has. A one-line label may report less than its
  // width, so callers must act only on a positive difference.
  if (auto* l = qobject_cast<const QLabel*>(control)) return l->wordWrap() ? l->width() : l->sizeHint().width();
  if (auto* b = qobject_cast<const QAbstractButton*>(control)) return std::max(b->width(), b->sizeHint().width());
  return control->width();
}

int FlowRow(const QList<QWidget*>& row, int right) {
  int shift = 0;
  for (QWidget* w : row) {
    // Each control first moves by what those before it grew, then adds its own growth: if a label
    // of 50 needs 70, everything after it moves 20 to the right.
    w->move(w->x() + shift, w->y());
    const int need = TextWidth(w);
    if (need > w->width()) {
      shift += need - w->width();
      w->resize(need, w->height());
    }
  }
  int over = 0;
  // The control reaching furthest past right decides, not necessarily the last one; over stays 0
  // when the row fits.
  for (QWidget* w : row) over = std::max(over, w->x() + w->width() - right);
  // The overflow comes first out of captions wider than their texts, then
  // out of the lists.
  int taken = 0;
  for (bool lists : {false, true}) {
    for (QWidget* w : row) {
      // The move comes before the test below, because controls after the one that gave the last
      // pixels must still close up.
      w->move(w->x() - taken, w->y());
      if (taken >= over) continue;
      int least = w->width();
      if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A list keeps room for eight average characters plus its own height, which allows for the
        // arrow.
        if (lists) least = c->fontMetrics().averageCharWidth() * 8 + c->height();
      } else if (!lists && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))) {
        least = w->sizeHint().width();
      }
      // The inner max keeps a control already narrower than its least width from giving a negative
      // amount, which would widen it.
      const int give = std::min(over - taken, std::max(0, w->width() - least));
      w->resize(w->width() - give, w->height());
      taken += give;
    }
    if (taken >= over) break;
    // The second pass moves the controls again from where the first left
    // them: only what it takes now counts.
    over -= taken;
    // With 30 over and 10 taken from captions, the second pass starts at 20 over and 0 taken;
    // keeping the 10 would move the controls by it twice. If the lists cannot give enough, the row
    // still passes right.
    taken = 0;
  }
  return shift;
}

int GrowLabelColumn(const QList<QWidget*>& labels, const QList<QWidget*>& fields) {
  int growth = 0;
  // The largest shortfall applies to the whole column: with labels short by 5 and 12, each widens
  // by 12, and a field at 100 with width 200 goes to 112 with width 188, still ending at 300.
  for (QWidget* l : labels) growth = std::max(growth, TextWidth(l) - l->width());
  if (growth <= 0) return 0;
  for (QWidget* l : labels) l->resize(l->width() + growth, l->height());
  for (QWidget* f : fields) f->setGeometry(f->x() + growth, f->y(), f->width() - growth, f->height());
  return growth;
}

void GrowLabelAboutAlignment(QLabel* label) {
  const QSize need = label->sizeHint();
  QRect r = label->geometry();
  const int dw = std::max(0, need.width() - r.width()), dh = std::max(0, need.height() - r.height());
  if (dw == 0 && dh == 0) return;
  const Qt::Alignment a = label->alignment();
  // A label of 60 that needs 80 moves left by 20 when right-aligned, by 10 when centred and not at
  // all otherwise.
  const int left = (a & Qt::AlignRight) ? r.x() - dw : (a & Qt::AlignHCenter) ? r.x() - dw / 2 : r.x();
  label->setGeometry(left, r.y() - dh / 2, r.width() + dw, r.height() + dh);
}

QString ElidedToFit(const QFontMetrics& fm, const QString& text, int room, Qt::TextElideMode mode) {
  QString shown = fm.elidedText(text, mode, room);
  // elidedText can overshoot its width by a pixel or two (the ellipsis is
  // measured apart from its neighbours); shorten until the text as drawn fits.
  for (int width = room; shown != text && fm.horizontalAdvance(shown) > room && width > 0;)
    shown = fm.elidedText(text, mode, width -= fm.horizontalAdvance(shown) - room);
  return shown;
}

void SetElidedText(QLabel* label, const QString& text, Qt::TextElideMode mode) {
  const QString shown = ElidedToFit(label->fontMetrics(), text, TextRoom(label), mode);
  label->setText(shown);
  // An empty tip means the text is shown whole, and setting it also clears the tip of an earlier,
  // longer text. WholeText relies on this, so a label it reads must not get a tool tip from
  // elsewhere.
  label->setToolTip(shown == text ? QString() : text);
}

QString WholeText(const QLabel* label) { return label->toolTip().isEmpty() ? label->text() : label->toolTip(); }

int TextRoom(const QLabel* label) {
  int room = label->contentsRect().width() - 2 * label->margin();
  // A framed label keeps half an "x" from its edge unless told otherwise
  // (QLabel's own indent).
  const int indent = label->indent() >= 0 ? label->indent()
                     : label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                                               : 0;
  // The indent counts only on a side the text is aligned to; centred text has none. A framed,
  // left-aligned label with 100 inside, no margin and an "x" 8 wide leaves 96.
  if (label->alignment() & (Qt::AlignLeft | Qt::AlignRight)) room -= indent;
  return room;
}

namespace {
constexpr QChar kBreak(0x200B);  // zero-width space: a break that shows nothing
}  // namespace

QString BreakablePath(const QString& path, const QFontMetrics& fm, int width) {
  QString out;
  const QStringList parts = path.split(QLatin1Char('/'));
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString part = parts[i] + (i + 1 < parts.size() ? QStringLiteral("/") : QString());
    if (fm.horizontalAdvance(part) <= width) {
      out += part;
    } else {
      for (const QChar c : part) out += QString(c) + kBreak;
      // Drops the break after the last character, since the line below adds the one that follows
      // the "/"; the last part gets none.
      out.chop(1);
    }
    if (i + 1 < parts.size()) out += kBreak;
  }
  return out;
}

QString WrapToLines(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  QTextOption option;
  // Breaks fall only between words or at a zero-width space, so a long path should go through
  // BreakablePath first.
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width decides how much text the line takes, so it must be set before the line's start
    // and length are read.
    line.setLineWidth(width);
    QString shown = text.mid(line.textStart(), line.textLength());
    // Removed before the trailing spaces are cut, as a break mark at the end would hide a space in
    // front of it.
    shown.remove(kBreak);
    while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
    lines << shown;
  }
  layout.endLayout();
  return lines.join(QLatin1Char('\n'));
}

void GrowButtonLeft(QAbstractButton* button) {
  const int need = TextWidth(button);
  if (need <= button->width()) return;
  // A button at 100 with width 60 that needs 80 goes to x 80; its right edge stays at 160.
  button->setGeometry(button->x() + button->width() - need, button->y(), need, button->height());
}

void GrowButtonIntoLabel(QAbstractButton* button, QLabel* beside) {
  const int grow = button->sizeHint().width() - button->width();
  if (grow <= 0) return;
  button->resize(button->width() + grow, button->height());
  if (beside) beside->setGeometry(beside->x() + grow, beside->y(), beside->width() - grow, beside->height());
}

int GrowHintToTexts(QLabel* hint, const QStringList& texts, std::initializer_list<QWidget*> below) {
  const QString shown = hint->text();
  int need = hint->height();
  for (const QString& t : texts) {
    // A label can measure only the text it holds, so each text is put in for a moment and the
    // shown one is restored afterwards.
    hint->setText(t);
    need = std::max(need, hint->heightForWidth(hint->width()));
  }
  hint->setText(shown);
  const int growth = need - hint->height();
  if (growth <= 0) return 0;
  hint->resize(hint->width(), need);
  for (QWidget* w : below) w->move(w->x(), w->y() + growth);
  return growth;
}

int GrowHintToTexts(QLabel* hint, const QStringList& texts) {
  QList<QWidget*> below;
  // Collected before the hint grows, because its bottom edge is the dividing line. Only siblings
  // starting at or below that edge count; the hint must have a parent.
  for (QWidget* w : hint->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != hint && !w->isWindow() && w->y() >= hint->y() + hint->height()) below << w;
  const int growth = GrowHintToTexts(hint, texts, {});
  for (QWidget* w : below) w->move(w->x(), w->y() + growth);
  return growth;
}

void FillAfterBlank(QComboBox* combo, const QStringList& names, int chosen) {
  combo->clear();
  combo->addItem(QString());
  combo->addItems(names);
  // The blank entry shifts the names by one: the first name has index 1.
  combo->setCurrentIndex(chosen);
}

bool SelectComboText(QComboBox* combo, const QString& name) {
  QStringList entries;
  // Taken in list order, so that the position found is also the combo's index.
  for (int k = 0; k < combo->count(); ++k) entries << combo->itemText(k);
  const int i = files::FindName(entries, name);
  if (i < 0) return false;
  combo->setCurrentIndex(i);
  return true;
}

QString QCViewTemplateName(const QString& target) {
  // "orders.dst" gives "orders". The qMax matters for a target under four characters: left() with
  // a negative count would return the whole text instead of an empty one.
  return target.left(qMax(0, int(target.size()) - 4));
}

}  // namespace forms
