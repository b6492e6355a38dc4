#pragma once
// Rewriting the master tables before a check or a download: the customer,
// item and sales tax tables sorted on their first field (customer and item
// search keys cleaned), and the bar-code index rebuilt from the sorted items.
// One routine serves every window that runs a check; the window only names
// itself for the trace.
//
// Every record slot is read (flagged deleted or not), every field trimmed
// and written back as the table object stores a text (a number field's
// text as it stands, blank or not a number alike), the records in
// ascending text order of field 1 (TextOrder.h). The work is done on the
// records' bytes: the table is read in one piece and written in blocks of
// about 1 MB. A table whose bytes are already those the rewrite would
// write is left as it is. The rewrite goes to a temporary table in the same folder,
// which replaces the table by rename only when complete: on any failure the
// table stays exactly as it was and the result says why. A check must not
// go on with its tests then.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "hotsync/PendingMerge.h"
#include "runtime/ByteKernels.h"

namespace tableprep {

class PrepProgress;

struct PrepResult {
  bool ok = true;
  // When !ok: a message for the operator naming the table and the failure.
  QString message;
};

struct PrepHost {
  // The window whose copy of the routine runs ("frmConfig",
  // "frmConfigCust", "frmConfigItem", "frmConfigSTax", "frmQuickStart4").
  QString window = QStringLiteral("frmConfig");
  // Where progress goes; nullptr shows the progress window.
  PrepProgress* progress = nullptr;
  // Asked before each record of a rewrite is stored (rows from 1); false
  // makes that store fail, as a full disk would.
  std::function<bool(qint32 row)> storeCheck;
  // Told what the finish of a merge that waited for the table left, before
  // the routine reads it.
  pendingmerge::Tell merged = {};
};

// Fields of the table as the rewrite left it, for a caller that reads them
// right after it and so need not read the table again: per field, its
// bytes in every record, in table order, as the table holds them.
struct FieldColumn {
  qsizetype width = 0;  // 0 for a field the table does not have
  QByteArray bytes;     // records times width
  // Record r's field (from 0) with the blanks at both ends cut off.
  QByteArrayView Trimmed(qint64 r) const {
    return bytekernels::TrimBlanks(QByteArrayView(bytes.constData() + r * width, width));
  }
};
struct FieldColumns {
  qint64 records = 0;
  QList<FieldColumn> columns;  // one per field asked for, in that order
};

// path: the table's full path (DBFPath and the file name).
PrepResult SortCustFile(const QString& path, const PrepHost& host = {});
PrepResult SortItemFile(const QString& path, const PrepHost& host = {});
PrepResult SortSTaxFile(const QString& path, const PrepHost& host = {});
// The same, giving also fields (numbers from 1) of the table left; out is
// filled only when the result is ok.
PrepResult SortCustFile(const QString& path, const PrepHost& host, const QList<int>& fields, FieldColumns* out);
PrepResult SortSTaxFile(const QString& path, const PrepHost& host, const QList<int>& fields, FieldColumns* out);

// Rebuilds KEMBARIN.DBF of DBFPath from KEMITEM.DBF as it stands: one record
// per item (bar code trimmed, item position from 0), in bar-code order.
// Call it right after SortItemFile. The item table is not changed.
PrepResult RebuildItemIndex(const PrepHost& host = {});

// The trace text of routine as run by window.
QString PrepTraceText(const QString& window, const QString& routine);

}  // namespace tableprep
