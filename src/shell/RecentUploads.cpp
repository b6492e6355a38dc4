/*
 * Reads upload records from the PC totals table and lays them out in a grid. ReadRecentUploads
 * scans the table, keeps the records that Qualifies accepts and stops once the list is full or an
 * error shows. GetPCTotals turns that list into headings, widths and cells, and GridCellToolTip
 * later shows in full a cell text too wide for its column. The shared LastReset decides which
 * uploads still count.
 */
#include "RecentUploads.h"

#include <QDir>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableWidget>

#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "platform/Screen.h"
#include "platform/VB.h"
#include "storage/DBFEdit.h"
#include "storage/ModuleVars.h"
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
  // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM gives 0, 12 PM gives
  // 12 and 3 PM gives 15.
  hour = hour % 12 + (m.captured(7) == QLatin1String("P") ? 12 : 0);
  // The text has the month first, QDate takes the year first: 3/4/2021 is 4 March.
  const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
  const QTime tm(hour, m.captured(5).toInt(), m.captured(6).toInt());
  // A text like 2/30/2021 fits the pattern but is no date; the invalid result makes Qualifies drop
  // the record.
  if (!d.isValid() || !tm.isValid()) return {};
  return QDateTime(d, tm);
}

// The event is tested first, so dates are parsed for uploads only. A record without a readable
// date is dropped even before any Reset, and one dated exactly at the Reset no longer counts.
bool Qualifies(DBFEdit& t) {
  const QString kind = Field(t, kEvent);
  if (kind.compare(QLatin1String("UPLOAD-ADD"), Qt::CaseInsensitive) != 0 &&
      kind.compare(QLatin1String("UPLOAD-REPLACE"), Qt::CaseInsensitive) != 0)
    return false;
  const QDateTime when = RecordDate(Field(t, kDateTime));
  if (!when.isValid()) return false;
  // No Reset yet: every upload is later than the zero date.
  return !LastReset.isValid() || when > LastReset;
}

}  // namespace

bool ReadRecentUploads(QList<RecentUpload>* rows, QString* error) {
  rows->clear();
  const QString path = files::Find(DBFPath + tableset::KEMTOTALPC);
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
  // Taken before the table is closed, so that it tells how the open and the scan went.
  const QString why = t.LastError();
  t.FileClose();
  if (why.isEmpty()) return true;
  // A scan that breaks off halfway gives no rows rather than a partial list that looks complete.
  rows->clear();
  if (error)
    *error = QStringLiteral("The PC totals table %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), why);
  return false;
}

bool GetPCTotals(QTableWidget* FGTot, QString* error) {
  TraceProc(QStringLiteral("basCommon:GetPCTotals"));
  QList<RecentUpload> rows;
  const bool ok = ReadRecentUploads(&rows, error);

  // Painting stays off until the grid is filled; a return added in between would leave it off.
  FGTot->setUpdatesEnabled(false);
  // This drops the heading items too, which is why they are made anew on each call, also after a
  // failed read.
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
  // Column 1 is as wide in pixels as six W measure in points.
  const QWidget* main = FGTot->window();
  const double px = QFontMetricsF(main->font(), main).horizontalAdvance(QStringLiteral("WWWWWW"));
  // At 96 dpi, a text 80 pixels wide gives a column of 60.
  FGTot->setColumnWidth(0, int(vb::Round(px * 72.0 / main->logicalDpiX())));
  FGTot->setColumnWidth(1, 130);
  FGTot->setColumnWidth(2, 75);
  FGTot->setColumnWidth(3, 70);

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
  // The amounts are filled in like the other cells and only hidden, so their text can still be
  // read from the items.
  FGTot->setColumnHidden(4, true);
  FGTot->setUpdatesEnabled(true);
  return ok;
}

void GridCellToolTip(QTableWidget* FGTot, int x, int y) {
  const QPoint over(x / screen::TwipsPerPixelX(), y / screen::TwipsPerPixelY());
  // rowAt and columnAt count from the viewport, which starts below the headings, while the
  // position given counts from the grid's own corner.
  const QPoint inView = FGTot->viewport()->mapFrom(FGTot, over);
  const int row = FGTot->rowAt(inView.y());
  const int col = FGTot->columnAt(inView.x());
  const QTableWidgetItem* item = row < 0 || col < 0 ? nullptr : FGTot->item(row, col);
  if (!item) return;
  const QString text = item->text();
  // Going through whole twips and back drops the fraction of a pixel: at 15 twips a pixel, 40.6
  // becomes 609 twips and then 40.
  const int twips = int(vb::Round(QFontMetricsF(FGTot->window()->font()).horizontalAdvance(text) *
                                  screen::TwipsPerPixelX()));
  const int width = twips / screen::TwipsPerPixelX();
  // The 35 pixels are an allowance on top of the text: in a column of 130, a text 96 wide gets the
  // tooltip and one 95 wide does not. An empty string takes away the tooltip of the cell before.
  FGTot->setToolTip(width + 35 > FGTot->columnWidth(col) ? text : QString());
}

}  // namespace basCommon
