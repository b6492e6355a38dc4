#include "TextFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QFontMetrics>
#include <algorithm>

#include "forms/ElidingComboBox.h"
#include "forms/HoverHint.h"

namespace {

// The text as a control shows it: mnemonic ampersands dropped ("&&" is one).
QString Shown(QString text) {
  text.replace(QLatin1String("&&"), QString(QChar(1)));
  text.remove(QLatin1Char('&'));
  text.replace(QChar(1), QLatin1Char('&'));
  return text;
}

// Whether a text is cut: it does not fit room at font. A text ending in an
// ellipsis was shortened on purpose and fits when its tool tip holds it.
bool Cut(const QWidget* w, const QString& text, const QFontMetrics& fm, const QRect& room, bool wrap) {
  if (text.trimmed().isEmpty()) return false;
  if (text.endsWith(QChar(0x2026)) && !w->toolTip().isEmpty()) return false;
  if (wrap) {
    const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
    return need.width() > room.width() || need.height() > room.height() + 1;
  }
  const QStringList lines = text.split(QLatin1Char('\n'));
  int width = 0;
  for (const QString& l : lines) width = std::max(width, fm.horizontalAdvance(l));
  // One pixel of rounding either way; the last line needs no leading below.
  const int height = int(lines.size()) * fm.lineSpacing() - fm.leading();
  return width > room.width() + 1 || height > room.height() + 2;
}

// Whether a label cuts text, shown as it shows its own; text becomes the
// text as it shows, room the room the label leaves for it.
bool LabelCuts(const QLabel* l, QString& text, QRect& room) {
  const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  if (rich) {
    QTextDocument doc;
    doc.setHtml(text);
    text = doc.toPlainText();
  }
  if (l->textFormat() != Qt::PlainText && l->buddy()) text = Shown(text);
  room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  const int indent = l->indent() > 0 ? l->indent() : (l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0);
  if (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)) room.setWidth(room.width() - indent);
  return Cut(l, text, l->fontMetrics(), room, l->wordWrap());
}

}  // namespace

// Every visible label, button, check box, frame title and grid header of
// window that does not show its whole text, described.
QStringList CutTexts(QWidget* window) {
  QStringList out;
  auto report = [&](const QWidget* w, const QString& text, const QRect& room) {
    out << QStringLiteral("%1 \"%2\" in %3x%4").arg(w->objectName(), text).arg(room.width()).arg(room.height());
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // A control of a popup (a date field's calendar) belongs to that window.
    if (w->isWindow() || w->window() != window || w->width() <= 0) continue;
    // A hidden control never given a place holds a value, not a text to show.
    if (w->isHidden() && !w->testAttribute(Qt::WA_Moved) && !w->testAttribute(Qt::WA_Resized)) continue;
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->text().isEmpty() || (l->pixmap().isNull() == false) || l->movie()) continue;
      QString text = l->text();
      QRect room;
      if (LabelCuts(l, text, room)) report(l, text, room);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (b->text().isEmpty()) continue;
      QRect room;
      if (auto* p = qobject_cast<QPushButton*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(p);
        opt.text = p->text();
        opt.icon = p->icon();
        opt.iconSize = p->iconSize();
        opt.features = p->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        room = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
        if (!p->icon().isNull()) room.setWidth(room.width() - p->iconSize().width() - 4);
      } else if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        room = b->style()->subElementRect(
            qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
      } else {
        continue;  // tool buttons and the like show pictures
      }
      if (Cut(b, Shown(b->text()), b->fontMetrics(), room, false)) report(b, Shown(b->text()), room);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
      // A list box shows its chosen entry in its field (an editable one in
      // its line edit, measured there as a text box is not).
      if (cb->isEditable() || cb->currentText().isEmpty()) continue;
      QStyleOptionComboBox opt;
      opt.initFrom(cb);
      opt.editable = false;
      opt.currentText = cb->currentText();
      opt.currentIcon = cb->itemIcon(cb->currentIndex());
      opt.iconSize = cb->iconSize();
      QRect room = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
      if (!opt.currentIcon.isNull()) room.setWidth(room.width() - opt.iconSize.width() - 4);
      room.setWidth(room.width() - 2);
      const auto* eliding = dynamic_cast<const forms::ElidingComboBox*>(cb);
      const QString shown = eliding ? eliding->ShownText() : cb->currentText();
      if (Cut(cb, shown, cb->fontMetrics(), room, false)) report(cb, shown, room);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      if (g->title().isEmpty()) continue;
      // The title sits on the frame between its rounded corners.
      const QRect room(0, 0, g->width() - 2 * g->fontMetrics().horizontalAdvance(QLatin1Char('x')), g->height());
      if (Cut(g, Shown(g->title()), g->fontMetrics(), room, false)) report(g, Shown(g->title()), room);
    } else if (auto* t = qobject_cast<QTableView*>(w)) {
      // Any grid, read through its model: the headers and the cells as the
      // view draws them, a cell's own font where it has one. A hidden grid
      // lays out its columns only when it shows.
      const QAbstractItemModel* m = t->model();
      if (!m || !t->isVisibleTo(window)) continue;
      QHeaderView* h = t->horizontalHeader();
      if (h->isVisibleTo(window)) {
        const QFontMetrics fm(h->font());
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < m->columnCount(); ++c) {
          if (t->isColumnHidden(c) || h->sectionSize(c) == 0) continue;
          const QString text = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
          const QRect room(0, 0, h->sectionSize(c) - 2 * margin, h->height());
          if (Cut(h, text, fm, room, false)) report(t, text, room);
        }
      }
      // The cells: a grid shortens a long text without a tool tip, or
      // breaks it where a word does not fit, and clips what is left.
      const int cellMargin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
      for (int r = 0; r < m->rowCount(); ++r) {
        if (t->isRowHidden(r)) continue;
        for (int c = 0; c < m->columnCount(); ++c) {
          if (t->isColumnHidden(c)) continue;
          const QModelIndex cell = m->index(r, c);
          const QVariant font = m->data(cell, Qt::FontRole);
          const QFontMetrics fm(font.isValid() ? font.value<QFont>() : t->font());
          const QRect room(0, 0, t->columnWidth(c) - cellMargin, t->rowHeight(r));
          const QString text = m->data(cell, Qt::DisplayRole).toString();
          if (Cut(t, text, fm, room, t->wordWrap())) report(t, text, room);
        }
      }
    }
  }
  // A hint box shows each of its hints in its turn: each must be whole.
  for (forms::HoverHint* hints : window->findChildren<forms::HoverHint*>()) {
    QLabel* box = hints->Box();
    if (!box || box->window() != window || box->width() <= 0 || !box->isVisibleTo(window)) continue;
    QStringList shown;
    for (QWidget* c : hints->Controls()) shown << hints->HintOf(c);
    if (hints->HasDefault()) shown << hints->DefaultHint();
    shown.removeDuplicates();
    for (QString text : shown) {
      QRect room;
      if (!text.isEmpty() && LabelCuts(box, text, room))
        out << QStringLiteral("%1 with the hint \"%2\" in %3x%4").arg(box->objectName(), text).arg(room.width()).arg(room.height());
    }
  }
  return out;
}

QStringList OnEveryPage(QWidget* window, const std::function<QStringList(QWidget* page)>& check) {
  QStringList out = check(window);
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    if (!tabs->isVisibleTo(window)) continue;
    const int was = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      if (i == was || !tabs->isTabEnabled(i)) continue;
      tabs->setCurrentIndex(i);
      QCoreApplication::processEvents();
      for (const QString& c : check(tabs->widget(i)))
        if (!out.contains(c)) out << tabs->tabText(i) + QStringLiteral(": ") + c;
    }
    tabs->setCurrentIndex(was);
  }
  return out;
}

// CutTexts on every page of the window's tab controls in turn.
QStringList CutTextsOnEveryPage(QWidget* window) { return OnEveryPage(window, CutTexts); }


int TitleRoom(const QWidget* window) {
  QFont f = window->font();
  f.setBold(true);
  const QFontMetrics fm(f);
  // The icon at the left, three buttons at the right and a little room
  // either side of the title, each about a line high.
  return fm.horizontalAdvance(window->windowTitle()) + 5 * fm.height();
}

namespace {
// Where a control's text stands, in window's coordinates: a one-line
// label's text where its alignment puts it, any other control whole.
QRect TextRect(QWidget* w, QWidget* window) {
  QRect r = w->rect();
  if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap()) {
    const QFontMetrics fm = l->fontMetrics();
    const QStringList lines = l->text().split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    const QSize size(width, int(lines.size()) * fm.lineSpacing() - fm.leading());
    r = QStyle::alignedRect(l->layoutDirection(), l->alignment(), size, l->contentsRect());
  }
  return QRect(w->mapTo(window, r.topLeft()), r.size());
}
}  // namespace

QStringList OverlappingTexts(QWidget* window) {
  // Controls that show a text (hotspots over pictures show none).
  QList<QWidget*> shown;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0) continue;
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().trimmed().isEmpty() && l->pixmap().isNull()) shown << w;
    else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().trimmed().isEmpty()) shown << w;
  }
  QStringList out;
  for (int i = 0; i < shown.size(); ++i)
    for (int j = i + 1; j < shown.size(); ++j) {
      QWidget *a = shown[i], *b = shown[j];
      if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
      if (TextRect(a, window).intersects(TextRect(b, window)))
        out << QStringLiteral("%1 and %2").arg(a->objectName(), b->objectName());
    }
  return out;
}

namespace {

// Where a control's text stands, in window's coordinates, as the eye sees
// it: a label's lines where its alignment puts them, a check box's box and
// text, a frame's title band, any other control whole.
QRect ShownTextRect(QWidget* w, QWidget* window) {
  QRect r = w->rect();
  if (auto* l = qobject_cast<QLabel*>(w)) {
    QString text = l->text();
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
      QTextDocument doc;
      doc.setHtml(text);
      text = doc.toPlainText();
    }
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
    r = l->fontMetrics().boundingRect(room, flags, text) & room;
  } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    auto* b = static_cast<QAbstractButton*>(w);
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const QRect contents = b->style()->subElementRect(
        qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
    r = QRect(0, 0, std::min(b->width(), contents.left() + b->fontMetrics().horizontalAdvance(Shown(b->text()))),
              b->height());
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    const QFontMetrics fm = g->fontMetrics();
    const int title = fm.horizontalAdvance(Shown(g->title())) + 2 * fm.horizontalAdvance(QLatin1Char('x'));
    r = QRect(0, 0, std::min(g->width(), title), fm.height());
  }
  return QRect(w->mapTo(window, r.topLeft()), r.size());
}

QString TextOf(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return Shown(b->text());
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return Shown(g->title());
  return {};
}

bool ShowsText(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w))
    return !l->text().trimmed().isEmpty() && l->pixmap().isNull() && !l->movie();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return !b->text().trimmed().isEmpty();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return !g->title().trimmed().isEmpty();
  return false;
}

// A control that draws nothing of its own: an empty borderless label (a
// hotspot over a picture), a bare container. What it holds may still cover.
bool PaintsNothing(const QWidget* w) {
  if (w->autoFillBackground()) return false;
  if (auto* l = qobject_cast<const QLabel*>(w))
    return l->text().isEmpty() && l->pixmap().isNull() && !l->movie() && l->frameShape() == QFrame::NoFrame;
  const QMetaObject* m = w->metaObject();
  if (m == &QWidget::staticMetaObject || m == &QStackedWidget::staticMetaObject || m == &QFrame::staticMetaObject) {
    auto* f = qobject_cast<const QFrame*>(w);
    return !f || f->frameShape() == QFrame::NoFrame;
  }
  return false;
}

// The visible controls that draw at w's place: w itself, or for a control
// that draws nothing, what it holds.
void Painters(QWidget* w, QWidget* window, QList<QWidget*>* out) {
  if (w->isWindow() || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0) return;
  if (!PaintsNothing(w)) {
    out->append(w);
    return;
  }
  for (QObject* o : w->children())
    if (auto* c = qobject_cast<QWidget*>(o)) Painters(c, window, out);
}

QRect InWindow(const QWidget* w, const QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

// Where a control draws, in window's coordinates: a borderless label of
// text and a check box only where their text (and box) stand, any other
// control whole.
QRect PaintedRect(QWidget* w, QWidget* window) {
  auto* l = qobject_cast<QLabel*>(w);
  if ((l && ShowsText(l) && l->frameShape() == QFrame::NoFrame && !l->autoFillBackground()) ||
      qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
    return ShownTextRect(w, window);
  return InWindow(w, window);
}

// The visible controls of window that show a text.
QList<QWidget*> TextControls(QWidget* window) {
  QList<QWidget*> out;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (!w->isWindow() && w->isVisibleTo(window) && w->width() > 0 && w->height() > 0 && ShowsText(w)) out << w;
  return out;
}

}  // namespace

QStringList CoveredTexts(QWidget* window) {
  QStringList out;
  for (QWidget* t : TextControls(window)) {
    QRect text = ShownTextRect(t, window);
    // What a scrolled view does not show is scrolled to, not covered: the
    // text counts where the views around it show it.
    for (QWidget* a = t->parentWidget(); a && a != window; a = a->parentWidget())
      if (auto* area = qobject_cast<QAbstractScrollArea*>(a->parentWidget()); area && area->viewport() == a)
        text &= InWindow(a, window);
    if (text.isEmpty()) continue;
    const QRect whole = InWindow(t, window);
    // The siblings of the text control and of each control that holds it.
    for (QWidget* a = t; a && a != window; a = a->parentWidget()) {
      QWidget* parent = a->parentWidget();
      if (!parent) break;
      const QObjectList& stack = parent->children();  // bottom to top
      const qsizetype own = stack.indexOf(a);
      for (qsizetype k = 0; k < stack.size(); ++k) {
        auto* sibling = qobject_cast<QWidget*>(stack[k]);
        if (!sibling || sibling == a) continue;
        QList<QWidget*> painters;
        Painters(sibling, window, &painters);
        for (QWidget* p : painters) {
          const QRect r = PaintedRect(p, window);
          if (!r.intersects(text)) continue;
          if (k < own && r.contains(whole)) continue;  // the panel the text stands on
          out << QStringLiteral("%1 \"%2\" %3 by %4")
                     .arg(t->objectName(), TextOf(t), k < own ? QStringLiteral("crossed") : QStringLiteral("covered"),
                          p->objectName());
        }
      }
    }
  }
  return out;
}

QStringList ClippedFrames(QWidget* window) {
  QStringList out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(window) || w->objectName().isEmpty() ||
        w->objectName().startsWith(QLatin1String("qt_")))
      continue;
    auto* f = qobject_cast<QFrame*>(w);
    if (!qobject_cast<QGroupBox*>(w) && !(f && f->frameShape() != QFrame::NoFrame)) continue;
    QWidget* parent = w->parentWidget();
    if (!parent) continue;
    // A scrolled area's contents are larger than their view by design.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget()); area && area->viewport() == parent)
      continue;
    if (!parent->rect().contains(w->geometry()))
      out << QStringLiteral("%1 at %2,%3 %4x%5 clipped by %6 %7x%8")
                 .arg(w->objectName())
                 .arg(w->x())
                 .arg(w->y())
                 .arg(w->width())
                 .arg(w->height())
                 .arg(parent->objectName())
                 .arg(parent->width())
                 .arg(parent->height());
  }
  return out;
}

QStringList LayoutFaultsOnEveryPage(QWidget* window) {
  // A page's controls can cover or clip what lies outside it: the whole
  // window is looked at with each page shown.
  return OnEveryPage(window, [window](QWidget*) {
    QStringList out;
    for (const QString& o : OverlappingTexts(window)) out << QStringLiteral("overlapping: ") + o;
    out << CoveredTexts(window) << ClippedFrames(window);
    return out;
  });
}
