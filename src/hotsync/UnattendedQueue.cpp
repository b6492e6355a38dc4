/*
 * Turns the lines of an unattended template into an ordered list of file transfers; nothing is
 * transferred here. Three group lists tie a caption from the string table to the tables it moves,
 * and Plan tests the template's lines against one of them. The three planners share that routine
 * and differ in group list, direction, folder and presence test. A caller takes a path from one of
 * the template file functions and hands it to the matching planner, which empties its output
 * before it reads. The only state kept between calls is the group lists, built on first use.
 */
#include "UnattendedQueue.h"

#include <QFileInfo>
#include <QStringList>

#include "hotsync/MergeGroups.h"
#include "hotsync/TableSelectTemplate.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace UnattendedQueue {

namespace {

using tableset::Name;

// caption is a string id, and the same id may stand in several lists with other tables: 18022
// moves KEMITEM on upload, but KEMITEM and KEMBARIN on download.
struct GroupTables {
  int caption;
  Group group;
  QList<Name> tables;
};

// The tables of a merged group, as the merge takes them.
QList<Name> MergedTables(mergegroups::Group group) {
  QList<Name> out;
  for (const mergegroups::Table& t : mergegroups::Of(group).tables) out << t.table;
  return out;
}

// Upload groups in the order each line is tested.
const QList<GroupTables>& UploadGroups() {
  using mergegroups::Group;
  static const QList<GroupTables> g{
      {18013, Orders, MergedTables(Group::Orders)},
      {18014, Audits, MergedTables(Group::Audits)},
      {18052, HandheldTotals, MergedTables(Group::HandheldTotals)},
      {18060, PrintSpooler, {tableset::KEMPRN}},
      {18020, Customers, {tableset::KEMCUST}},
      {18022, Items, {tableset::KEMITEM}},
  };
  return g;
}

const QList<GroupTables>& ClearGroups() {
  using mergegroups::Group;
  static const QList<GroupTables> g{
      {18061, Clear, MergedTables(Group::Orders)},
      {18062, Clear, MergedTables(Group::Audits)},
      {18052, Clear, MergedTables(Group::HandheldTotals)},
  };
  return g;
}

const QList<GroupTables>& DownloadGroups() {
  static const QList<GroupTables> g{
      {18026,
       Download,
       {tableset::KEMSETUP, tableset::KEMCOMP, tableset::KEMHELP, tableset::KEMPRINT, tableset::KEMSTAX,
        tableset::KEMPAY, tableset::KEMLINK}},
      {18022, Download, {tableset::KEMITEM, tableset::KEMBARIN}},
      {18020, Download, {tableset::KEMCUST}},
  };
  return g;
}

bool FileThere(const QString& folder, const QString& name) {
  return QFileInfo(files::Find(files::Join(folder, name))).isFile();
}

// mid(1) drops the first character of the pattern string and leaves the extension to append. A
// name that fails the check gives an empty path, which Lines refuses, so the planner answers
// NoTemplate.
QString TemplateFile(const QString& folder, const QString& name, int patternId) {
  if (!files::IsValidTypedName(name)) return QString();
  return files::Join(folder, name + LoadResString(patternId).mid(1));
}

bool Lines(const QString& templateFile, QStringList* lines) {
  return !templateFile.isEmpty() && TableSelectTemplate::ReadLines(files::Find(templateFile), lines);
}

bool Chosen(const QString& line, int caption) {
  return TableSelectTemplate::IsChosen(TableSelectTemplate::LineValue(line, LoadResString(caption)));
}

// The transfers of every chosen group, line by line; a table is taken when
// present(table) says so.
template <class Present>
QList<Transfer> Plan(const QStringList& lines, const QList<GroupTables>& groups, bool upload,
                     const QString& folder, Present present) {
  QList<Transfer> out;
  // Lines lead and groups follow, so the template decides the order: an Items line above an Orders
  // line queues KEMITEM before the order tables.
  for (const QString& line : lines)
    for (const GroupTables& g : groups) {
      if (!Chosen(line, g.caption)) continue;
      for (const Name& table : g.tables)
        if (present(table)) out.append(Transfer{upload, files::Join(folder, table), g.group});
    }
  return out;
}

}  // namespace

QString UploadTemplateFile() {
  return TemplateFile(storage::Folders().UploadTemplatePath, storage::State().UploadSelSettings, 18046);
}
QString ClearTemplateFile() {
  return TemplateFile(storage::Folders().DownloadTemplatePath, storage::State().RemoteClearSettings, 18041);
}
QString DownloadTemplateFile() {
  return TemplateFile(storage::Folders().DownloadTemplatePath, storage::State().RemoteSelSettings, 18009);
}

Result PlanUpload(const QString& templateFile, UploadPlan* plan) {
  *plan = UploadPlan();
  QStringList lines;
  if (!Lines(templateFile, &lines)) return Result::NoTemplate;
  // Tests that a line is there, not that it is chosen, so this runs on the raw lines and not on
  // the planned transfers. Caption 18060 is not among the five: a print spooler line alone asks
  // for no backup.
  for (const QString& line : lines)
    for (int caption : {18013, 18014, 18052, 18020, 18022})
      if (TableSelectTemplate::LineValue(line, LoadResString(caption)) >= 0) plan->backupNeeded = true;
  const QString data = storage::Folders().DBFPath;
  plan->transfers = Plan(lines, UploadGroups(), true, data, [&](const Name& t) { return FileThere(data, t); });
  // The labels follow what was queued, not what was chosen. With KEMORLIN in the folder but no
  // KEMORHDR, the lines table is still transferred and label1 stays false.
  for (const Transfer& t : plan->transfers) {
    const QString name = QFileInfo(t.path).fileName();
    if (name == tableset::KEMORHDR) plan->label1 = true;
    if (name == tableset::KEMAUDTH) plan->label2 = true;
    if (t.group == HandheldTotals) plan->label3 = true;
  }
  return Result::Done;
}

Result PlanClear(const QString& templateFile, QList<Transfer>* out) {
  out->clear();
  QStringList lines;
  if (!Lines(templateFile, &lines)) return Result::NoTemplate;
  const QString empty = storage::Folders().DBFEmptyPath;
  *out = Plan(lines, ClearGroups(), false, empty, [&](const Name& t) { return FileThere(empty, t); });
  return Result::Done;
}

Result PlanDownload(const QString& templateFile, QList<Transfer>* out) {
  // Emptied before the read, so a plan left in the list by an earlier call does not outlive a
  // NoTemplate.
  out->clear();
  QStringList lines;
  if (!Lines(templateFile, &lines)) return Result::NoTemplate;
  *out = Plan(lines, DownloadGroups(), false, storage::Folders().DBFPath, [](const Name&) { return true; });
  return Result::Done;
}

}  // namespace UnattendedQueue
