#pragma once
// The "Recent Uploaded Orders" grid FGTot: the newest uploads recorded in
// KEMTOTALPC.DBF since the last Reset (LastReset), at most seven.
#include <QList>
#include <QString>

class QTableWidget;

namespace basCommon {

constexpr int kRecentUploadRows = 7;

struct RecentUpload {
  QString hotSync;  // trimmed TP_HOTSYNC
  QString dateTime; // trimmed TP_DATETIM
  QString orders;   // trimmed TP_CURHEAD
  QString lines;    // trimmed TP_CURLINE
  QString amount;   // TP_CURDOL as "0.00"
};

// The qualifying records in table order (newest first), at most seven: kind
// UPLOAD-ADD or UPLOAD-REPLACE (case ignored) and a date and time later than
// LastReset. A date that cannot be read never qualifies. False with *error
// when the table cannot be read.
bool ReadRecentUploads(QList<RecentUpload>* rows, QString* error = nullptr);

// GetPCTotals: rebuilds the grid's five columns (the fifth hidden) and its
// rows. A table that cannot be read leaves the grid with its columns and no
// rows, and gives false with *error for the caller to report.
bool GetPCTotals(QTableWidget* FGTot, QString* error = nullptr);

// FGTot_MouseMove: x and y are the pointer's place over the grid in twips.
// A cell whose text is wider than its column less 35 pixels shows the text
// as the grid's tool tip; otherwise the tool tip is emptied. Outside every
// cell the tool tip stays as it was.
void GridCellToolTip(QTableWidget* FGTot, int x, int y);

}  // namespace basCommon
