#pragma once
// The backups as the restore sees them: every sub-folder of the backup root
// that holds a Backup.txt, newest name first, with its eight lines; the
// folder a row's date and time stand for; and the order tables a backup
// holds (only those are ever restored from it, whatever else lies there).
#include <QList>
#include <QString>
#include <QStringList>

namespace BackupList {

struct Entry {
  QString folder;     // full path ending in "/"
  QStringList lines;  // Backup.txt's first eight lines (fewer when shorter)
};

// The sub-folders of root (one level) in descending order of their names;
// those without Backup.txt are passed over.
QStringList Folders(const QString& root);
QList<Entry> Read(const QString& root);

// Line 5 as the list shows it: "0.00" for a number, else as read.
QString AmountText(const QString& line);

// The folder of a row whose date and time read dateTime: root followed by
// its eleven-digit stamp, found only when a sub-folder of exactly that name
// (case ignored) exists. False when the text is no date and time or the
// folder is gone.
bool FindFolder(const QString& root, const QString& dateTime, QString* folder);

// The order tables folder holds, by the data folder's names, in backup order.
QStringList OrderTables(const QString& folder);

}  // namespace BackupList
