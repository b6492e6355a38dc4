#include "RecentUploads.h"

#include <QDir>
#include <QFontMetricsF>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QRegularExpression>
#include <QTableWidget>

#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "runtime/VB.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace basCommon {

namespace {

// Fields of KEMTOTALPC.DBF by position.
constexpr int kCurHead = 1, kCurLine = 2, kCurDol = 3, kEvent = 8, kDateTime = 9, kHotSync = 10;

QString Field(DBFEdit& t, int k) { return t.GetData(k).toString().trimmed(); }

// The date of a record: the general date the PC totals are written with is
// read directly (a scan reads every record's), anything else as CDate reads it.
QDateTime RecordDate(const QString& text) {
  static const QRegularExpression general(
      QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4}) (\\d{1,2}):(\\d{2}):(\\d{2}) ([AP])M$"));
  const QRegularExpressionMatch m = general.match(text);
  if (!m.hasMatch()) return vb::CDate(text);
  int hour = m.captured(4).toInt();
  if (hour < 1 || hour > 12) return {};
  hour = hour % 12 + (m.captured(7) == QLatin1String("P") ? 12 : 0);
  const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
  const QTime tm(hour, m.captured(5).toInt(), m.captured(6).toInt());
  if (!d.isValid() || !tm.isValid()) return {};
  return QDateTime(d, tm);
}

bool Qualifies(DBFEdit& t) {
  const QString kind = Field(t, kEvent);
  if (kind.compare(QLatin1String("UPLOAD-ADD"), Qt::CaseInsensitive) != 0 &&
      kind.compare(QLatin1String("UPLOAD-REPLACE"), Qt::CaseInsensitive) != 0)
    return false;
  const QDateTime when = RecordDate(Field(t, kDateTime));
  if (!when.isValid()) return false;
  // No Reset yet: every upload is later than the zero date.
  return !storage::State().LastReset.isValid() || when > storage::State().LastReset;
}

// The width each shown column needs for its widest text, its heading's
// included, at the grid's font (the first column's cells in bold).
QList<int> ContentWidths(const QTableWidget* g, const QList<int>& shown) {
  QStyle* style = g->style();
  // The item view's text margin on either side, the grid line and a little air.
  const int pad = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 1 + 2;
  QFont bold = g->font();
  bold.setBold(true);
  const QFontMetrics plain(g->font()), strong(bold);
  QList<int> want;
  for (int c : shown) {
    int w = g->horizontalHeader()->sectionSizeHint(c);
    for (int r = 0; r < g->rowCount(); ++r)
      if (const QTableWidgetItem* item = g->item(r, c))
        w = qMax(w, (c == 0 ? strong : plain).horizontalAdvance(item->text()) + pad);
    want << w;
  }
  return want;
}

int Sum(const QList<int>& l) {
  int t = 0;
  for (int v : l) t += v;
  return t;
}

// Every shown column as wide as its widest text and all of them within the
// grid: no line wraps and no horizontal scroll bar appears. Room left over
// is shared out. When the texts do not fit, the grid's font steps down (to
// 7 points at the least) until they do; only then do the text columns give
// up room alike, their texts ending in "..." (the tool tip shows them
// whole). The columns of figures (figures, by column) keep the width of
// their widest figure and heading: a count cut short ("599..." for 59994)
// reads as another. Only a grid too narrow for the figures alone narrows
// every column alike.
void FitColumns(QTableWidget* g, const QList<int>& figures) {
  g->setWordWrap(false);
  g->setTextElideMode(Qt::ElideRight);
  g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  g->horizontalHeader()->setStretchLastSection(false);
  QList<int> shown;
  for (int c = 0; c < g->columnCount(); ++c)
    if (!g->isColumnHidden(c)) shown << c;
  if (shown.isEmpty()) return;
  const QSize inside = g->maximumViewportSize();
  // Each fill starts again from the grid's own font.
  const char* const kBaseFont = "kem_fit_base_font";
  if (!g->property(kBaseFont).isValid()) g->setProperty(kBaseFont, g->font());
  QFont font = g->property(kBaseFont).value<QFont>();
  QList<int> want;
  int room = 0;
  for (;;) {
    g->setFont(font);
    g->horizontalHeader()->setFont(font);
    for (int r = 0; r < g->rowCount(); ++r)
      for (int c = 0; c < g->columnCount(); ++c)
        if (QTableWidgetItem* item = g->item(r, c)) {
          QFont f = font;
          f.setBold(c == 0);
          item->setFont(f);
        }
    want = ContentWidths(g, shown);
    const int rowsHeight = g->horizontalHeader()->sizeHint().height() +
                           g->rowCount() * g->verticalHeader()->defaultSectionSize();
    room = inside.width() - (rowsHeight > inside.height() ? g->verticalScrollBar()->sizeHint().width() : 0) -
           (g->verticalHeader()->isHidden() ? 0 : g->verticalHeader()->sizeHint().width());
    if (Sum(want) <= room || font.pointSizeF() <= 7.0) break;
    font.setPointSizeF(qMax(7.0, font.pointSizeF() - 0.5));
  }
  if (room <= 0) return;
  const int total = Sum(want);
  // What the figures' columns take, and the text columns' least width (a
  // header keeps no section narrower).
  int whole = 0, textColumns = 0;
  for (int i = 0; i < shown.size(); ++i) {
    if (figures.contains(shown[i])) whole += want[i];
    else ++textColumns;
  }
  const int least = g->horizontalHeader()->minimumSectionSize();
  const int texts = total - whole, spare = room - whole - least * textColumns;
  const bool textsGive = total > room && texts > 0 && spare >= 0;
  int used = 0;
  for (int i = 0; i < shown.size(); ++i) {
    int w = want[i] + (room - total) / int(shown.size());
    if (textsGive) w = figures.contains(shown[i]) ? want[i] : least + int(qint64(want[i]) * spare / texts);
    else if (total > room) w = int(qint64(want[i]) * room / total);
    if (i == shown.size() - 1) w = room - used;  // the rounding's pixels go to the last
    g->setColumnWidth(shown[i], w);
    used += w;
  }
}

}  // namespace

bool ReadRecentUploads(QList<RecentUpload>* rows, QString* error) {
  rows->clear();
  const QString path = files::Find(storage::Folders().DBFPath + tableset::KEMTOTALPC);
  DBFEdit t;
  if (t.FileOpen(path)) {
    t.Go(-1);
    for (qint32 i = 1; i <= t.NoRecords && rows->size() < kRecentUploadRows && t.LastError().isEmpty(); ++i) {
      if (Qualifies(t))
        rows->append({Field(t, kHotSync), Field(t, kDateTime), Field(t, kCurHead), Field(t, kCurLine),
                      vb::Format00(vb::Val(t.GetData(kCurDol)))});
      t.Go(-4);
    }
  }
  const QString why = t.LastError();
  t.FileClose();
  if (why.isEmpty()) return true;
  rows->clear();
  if (error)
    *error = QStringLiteral("The PC totals table %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), why);
  return false;
}

bool GetPCTotals(QTableWidget* FGTot, QString* error) {
  TraceProc(QStringLiteral("basCommon:GetPCTotals"));
  QList<RecentUpload> rows;
  const bool ok = ReadRecentUploads(&rows, error);

  FGTot->setUpdatesEnabled(false);
  FGTot->clear();
  FGTot->setRowCount(0);
  FGTot->setColumnCount(5);
  const struct {
    int res;
    Qt::Alignment align;
  } heads[] = {{17036, Qt::AlignLeft}, {17037, Qt::AlignRight}, {17018, Qt::AlignRight},
               {17019, Qt::AlignRight}, {17020, Qt::AlignRight}};
  for (int c = 0; c < 5; ++c) {
    auto* h = new QTableWidgetItem(LoadResString(heads[c].res));
    h->setTextAlignment(heads[c].align | Qt::AlignVCenter);
    h->setData(Qt::UserRole, QString::number(c + 1));  // the column's key
    FGTot->setHorizontalHeaderItem(c, h);
  }

  FGTot->setRowCount(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r) {
    const RecentUpload& u = rows[r];
    const QString cells[] = {u.hotSync, u.dateTime, u.orders, u.lines, u.amount};
    for (int c = 0; c < 5; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      if (c == 0) {
        QFont bold = FGTot->font();
        bold.setBold(true);
        item->setFont(bold);
      } else {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      FGTot->setItem(r, c, item);
    }
  }
  FGTot->setColumnHidden(4, true);
  FitColumns(FGTot, {2, 3, 4});
  FGTot->setUpdatesEnabled(true);
  return ok;
}

void GridCellToolTip(QTableWidget* FGTot, int x, int y) {
  const QPoint over(x / screen::TwipsPerPixelX(), y / screen::TwipsPerPixelY());
  const QPoint inView = FGTot->viewport()->mapFrom(FGTot, over);
  const int row = FGTot->rowAt(inView.y());
  const int col = FGTot->columnAt(inView.x());
  const QTableWidgetItem* item = row < 0 || col < 0 ? nullptr : FGTot->item(row, col);
  if (!item) return;
  const QString text = item->text();
  const int twips = int(vb::Round(QFontMetricsF(FGTot->window()->font()).horizontalAdvance(text) *
                                  screen::TwipsPerPixelX()));
  const int width = twips / screen::TwipsPerPixelX();
  FGTot->setToolTip(width + 35 > FGTot->columnWidth(col) ? text : QString());
}

}  // namespace basCommon
