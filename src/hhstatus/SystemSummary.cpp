#include "hhstatus/SystemSummary.h"

#include <QLabel>
#include <QList>
#include <QWidget>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "forms/Controls.h"
#include "runtime/MergeJournal.h"
#include "runtime/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"

namespace basCommon {

namespace {

constexpr double kSmallestPoints = 8;

// The font size and width the window gave a label, kept once so that every
// showing starts from them.
double GivenPoints(QLabel* label) {
  if (!label->property("summaryPoints").isValid()) {
    label->setProperty("summaryPoints", label->font().pointSizeF());
    label->setProperty("summaryWidth", label->width());
  }
  return label->property("summaryPoints").toDouble();
}

int RoomOf(const QLabel* label, int rightEdge) {
  return rightEdge < 0 ? QWIDGETSIZE_MAX : std::max(1, rightEdge - label->x());
}

// The counts keep one size: the largest at which every text fits its room,
// a point a step down to 8 points. A text longer still ends at the edge,
// whole in its tool tip.
void Fit(const QList<std::pair<QLabel*, QString>>& rows, int rightEdge) {
  double points = 0;
  for (const auto& [label, text] : rows) {
    points = std::max(points, GivenPoints(label));
    label->setToolTip(QString());
    label->setText(text);
  }
  for (;;) {
    bool fits = true;
    for (const auto& [label, text] : rows) {
      QFont font = label->font();
      font.setPointSizeF(points);
      label->setFont(font);
      fits = fits && label->sizeHint().width() <= RoomOf(label, rightEdge);
    }
    if (fits || points <= kSmallestPoints) break;
    points = std::max(kSmallestPoints, points - 1);
  }
  for (const auto& [label, text] : rows) {
    const int given = label->property("summaryWidth").toInt();
    label->resize(std::min(RoomOf(label, rightEdge), std::max(given, label->sizeHint().width())), label->height());
    if (label->sizeHint().width() > label->width()) forms::SetElidedText(label, text);
  }
}

}  // namespace

void ShowSystemSummary(QLabel* customers, QLabel* items, QLabel* orders, int rightEdge) {
  DBFEdit table;
  // A merge that waits leaves uploaded records in a table beside (or in
  // place of) the PC's own: its count is then told as one that waits.
  const QStringList held = mergejournal::Held(storage::Folders().DBFPath);
  const struct {
    QLabel* label;
    const char* file;
  } rows[] = {{customers, "KEMCUST.DBF"}, {items, "KEMITEM.DBF"}, {orders, "KEMORHDR.DBF"}};
  QList<std::pair<QLabel*, QString>> texts;
  for (const auto& r : rows) {
    qint32 count = 0;
    if (table.FileOpen(storage::Folders().DBFPath + QLatin1String(r.file))) count = table.NoRecords;
    table.FileClose();
    QString text = QString::number(count) + QLatin1Char(' ') + LoadResString(r.label->property("Tag").toInt());
    if (held.contains(QLatin1String(r.file), Qt::CaseInsensitive)) text += QLatin1Char(' ') + LoadResString(2124);
    texts.append({r.label, text});
  }
  Fit(texts, rightEdge);
}

}  // namespace basCommon
