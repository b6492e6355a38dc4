#pragma once
// The grid viewer's restore mode ("Restore Orders", Table::Restore): the list
// of the backups (one row per backup folder, newest first, under two
// heading rows), Preview of one backed-up table (the window then becomes
// the view of that file for the rest of its life; View Records and Edit
// are hidden, since they would act on the live table) and Restore of a
// whole backup after a "RESTORE" backup of the present tables.
//
// A restore carries only the order tables a backup holds, each through the
// one-table copy of frmCopyDBF into a work copy of its live table; the
// copies then replace the live tables as one set (maintenance/RestoreTables),
// so the tables always come from one backup. When a table cannot be
// carried, none is restored and the closing message names it. A restore
// whose folder is gone (or holds no order table), or that restores
// nothing, records no PC totals.
#include <QString>
#include <functional>

class QWidget;

namespace restoremode {

// Puts the list, Preview and Restore into frmViewGrid.
void InstallRestoreHooks();

// The table file picked for Preview: the file dialog by default; an empty
// text means cancelled. Tests answer it here.
using PreviewChooser = std::function<QString(QWidget* parent, const QString& folder)>;
void SetPreviewChooser(PreviewChooser chooser);

}  // namespace restoremode
