#pragma once
// What an unattended HotSync transfers once the handheld's links table has
// arrived, read from the three templates that the unattended settings name:
// the uploads (.ust), the clearing of the handheld's tables by downloading
// empty copies (.dct) and the downloads of master tables (.dst). Each list
// follows its template's lines, and within a line the order of its group's
// tables.
#include <QList>
#include <QString>

#include "hotsync/MergeGroups.h"

namespace UnattendedQueue {

// What a transfer belongs to: the merge decides by group.
enum Group {
  Links,           // the handheld's links table into the user's folder
  Orders,          // KEMORHDR, KEMORLIN
  Audits,          // KEMAUDTH, KEMAUDTL
  HandheldTotals,  // KEMAUDHH into DBFPath
  PrintSpooler,
  Customers,
  Items,
  UserTotals,      // KEMAUDHH into the user's folder, for the status letter
  Clear,
  Download,
  GroupCount
};

// The queue's group of a merged group.
constexpr Group QueueGroupOf(mergegroups::Group g) {
  switch (g) {
    case mergegroups::Group::Orders: return Orders;
    case mergegroups::Group::Audits: return Audits;
    case mergegroups::Group::HandheldTotals: return HandheldTotals;
  }
  return GroupCount;
}

struct Transfer {
  bool upload = true;  // false: sent to the handheld
  QString path;        // the PC file
  Group group = Links;
};

enum class Result { Done, NoTemplate };

struct UploadPlan {
  // A line of Orders, Audits, Handheld Totals, Customers or Items exists,
  // whatever its value: the order tables are backed up first.
  bool backupNeeded = false;
  QList<Transfer> transfers;  // the chosen tables that exist in DBFPath
  // The first table of Orders, Audits or Handheld Totals was queued: the
  // engine counts that group uploaded (AppendGroups).
  bool label1 = false, label2 = false, label3 = false;
};

// The template files the settings name: UploadTemplatePath with
// UploadSelSettings and ".ust", DownloadTemplatePath with
// RemoteClearSettings and ".dct", and with RemoteSelSettings and ".dst".
// Empty when the name cannot be a template's (it becomes no path).
QString UploadTemplateFile();
QString ClearTemplateFile();
QString DownloadTemplateFile();

// NoTemplate when the file cannot be read (nothing planned then).
Result PlanUpload(const QString& templateFile, UploadPlan* plan);
// Each table of a chosen clear group whose empty copy is in DBFEmptyPath.
Result PlanClear(const QString& templateFile, QList<Transfer>* out);
// Every table of a chosen download group from DBFPath, present or not.
Result PlanDownload(const QString& templateFile, QList<Transfer>* out);

}  // namespace UnattendedQueue
