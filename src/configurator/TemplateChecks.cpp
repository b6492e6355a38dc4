/*
 * Finds saved templates that are incomplete or that name files which do not exist, and reports
 * them as warning rows. The readers in templatecheck list a folder, read each template and return
 * the names that fail; they know nothing of the results window. The functions ending in Rows call
 * them with the configured folders and turn each non-empty list into one row through AddWarn.
 * RunTemplateCheck picks the Rows function for a check and runs it inside a CheckRun, which must
 * report ok before rows are added and is ended afterwards.
 */
#include "configurator/TemplateChecks.h"

#include <QDir>
#include <QFileInfo>

#include "forms/Forms.h"
#include "forms/FormUtils.h"
#include "hotsync/TableSelectTemplate.h"
#include "import/ImportTemplate.h"
#include "runtime/Blanks.h"
#include "runtime/Files.h"
#include "quality/CheckFrame.h"
#include "quality/CheckTexts.h"
#include "storage/StorageState.h"
#include "quality/QualityState.h"
#include "storage/TextFile.h"
#include "storage/Utilities.h"

namespace configurator {

using quality::Res;

namespace templatecheck {
namespace {

// Only blanks are trimmed: a tab stays part of a name.
using blanks::TrimBlanks;

QStringList Captions(std::initializer_list<int> ids) {
  QStringList out;
  for (int id : ids) out.append(Res(id));
  return out;
}

// ".dst" from "*.dst".
QString ExtensionOf(int patternId) { return Res(patternId).mid(1); }

// Blanks are not trimmed here, so the caller trims first; a value with a space before "True" would
// count as false.
bool IsTrue(const QString& value) { return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }

}  // namespace

// Gives bare file names without the folder, so callers join the folder on again before reading.
// The fixed sort order carries through to the lists shown in the results.
QStringList ListTemplates(const QString& folder, const QString& pattern) {
  QDir dir(files::Find(folder));
  if (!dir.exists()) return {};
  // Without QDir::System no FIFO, socket or device is listed; without
  // QDir::Hidden no hidden file.
  return dir.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool ReadTemplate(const QString& path, QStringList* lines) {
  // Cleared before the file is looked at, so a refused file cannot leave an earlier template's
  // lines behind.
  lines->clear();
  const QString real = files::Find(path);
  // isFile() follows links and is false for a FIFO or a device, whose
  // opening could block the window for good.
  if (!QFileInfo(real).isFile()) return false;
  return textfile::ReadLines(real, lines);
}

QStringList BlankTableSelections(const QString& folder, const QString& pattern, const QStringList& captions) {
  QStringList out;
  for (const QString& name : ListTemplates(folder, pattern)) {
    QStringList lines;
    if (!ReadTemplate(files::Join(folder, name), &lines)) continue;
    // One chosen table on one line is enough to pass the template. A readable but empty file has
    // no such line and is therefore listed.
    bool chosen = false;
    for (const QString& line : lines)
      for (const QString& caption : captions)
        chosen = chosen || TableSelectTemplate::IsChosen(TableSelectTemplate::LineValue(line, caption));
    if (!chosen) out.append(name);
  }
  return out;
}

// The returned list and dataFiles grow together: entry i of one belongs to entry i of the other. A
// data file named by two templates appears twice, and a blank name is kept as an empty entry to
// hold the pairing.
QStringList MissingImportFiles(const QString& folder, const QString& dataIn, QStringList* dataFiles) {
  QStringList out;
  dataFiles->clear();
  for (int pattern : {14004, 14006}) {
    for (const QString& name : ListTemplates(folder, Res(pattern))) {
      QStringList lines;
      if (!ReadTemplate(files::Join(folder, name), &lines)) continue;
      // An empty file names no data file, as an empty first line does; a
      // line that names no plain file of DataIn is missing as the import
      // would find it.
      const QString data = TrimBlanks(lines.value(0));
      // An empty path means the name was not accepted as a file of dataIn, so it is tested before
      // the file is looked up.
      const QString path = ImportTemplate::DataFilePath(dataIn, data);
      if (!path.isEmpty() && basCommon::FileExists(path)) continue;
      out.append(name);
      dataFiles->append(data);
    }
  }
  return out;
}

// The key takes the first nine characters and the rest is the file name. "Filename=out.txt" splits
// into "Filename=" and "out.txt" and passes; "Filename=" followed only by spaces is listed. A
// first line with another key is passed over, not reported.
QStringList BlankExportFiles(const QString& folder) {
  QStringList out;
  const QString key = Res(11004);
  for (const QString& name : ListTemplates(folder, Res(11069))) {
    QStringList lines;
    if (!ReadTemplate(files::Join(folder, name), &lines) || lines.isEmpty()) continue;
    const QString& first = lines.first();
    if (TrimBlanks(first.left(9)).compare(key, Qt::CaseInsensitive) != 0) continue;
    if (TrimBlanks(first.mid(9)).isEmpty()) out.append(name);
  }
  return out;
}

bool MasterValue(const QString& line, QString* value) {
  value->clear();
  // The search starts at index 19, so a ";" inside the label part is ignored and a shorter line
  // gives false. With "Orders.dst;" after 19 characters of label, the ";" is at index 29 and the
  // 10 characters between are the value. A ";" right at index 19 gives true with an empty value.
  const qsizetype end = line.indexOf(QLatin1Char(';'), 19);
  if (end < 0) return false;
  *value = TrimBlanks(line.mid(19, end - 19));
  return true;
}

MasterFindings CheckMasters(const QString& mastersFolder, const QString& importFolder, const QString& exportFolder,
                            const QString& clearPCFolder) {
  struct Kind {
    int pattern;
    QString folder;
  };
  // Each pattern is tied to the folder where the names in its masters are looked up. Folder and
  // name are joined without a separator below, so the folder texts must end in one.
  const Kind kinds[] = {{42005, importFolder}, {44005, exportFolder}, {51005, clearPCFolder}};
  MasterFindings f;
  for (const Kind& k : kinds) {
    for (const QString& name : ListTemplates(mastersFolder, Res(k.pattern))) {
      QStringList lines;
      if (!ReadTemplate(files::Join(mastersFolder, name), &lines)) continue;
      // "None" sets filled but not missing, so a master holding only "None" lands in neither list.
      // Since missing is set only after filled, no master can land in both.
      bool filled = false, missing = false;
      for (const QString& line : lines) {
        QString value;
        // A hand-edited line without its ";" has no value.
        if (!MasterValue(line, &value) || value.isEmpty()) continue;
        filled = true;
        if (!missing && value.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0 &&
            !basCommon::FileExists(k.folder + value))
          missing = true;
      }
      if (!filled) f.blank.append(name);
      if (missing) f.missing.append(name);
    }
  }
  return f;
}

UnattendedFindings CheckUnattended(const QString& folder, const QString& downloadFolder,
                                   const QString& uploadFolder) {
  // These captions mark the on/off lines; the table below holds the captions of the lines that
  // name a template, which are judged separately.
  const QStringList actions = Captions({21204, 21206, 21208});
  struct Named {
    int key;
    QString folder;
    int pattern;
  };
  // Template names are stored without extension, so each caption carries the folder to search and
  // the pattern that supplies the ending. With the pattern "*.dst", the value "Daily" is looked up
  // as the folder text plus "Daily.dst".
  const Named named[] = {{21205, downloadFolder, 28008}, {21207, uploadFolder, 46022}, {21209, downloadFolder, 28068}};
  UnattendedFindings f;
  for (const QString& name : ListTemplates(folder, Res(21113))) {
    QStringList lines;
    if (!ReadTemplate(files::Join(folder, name), &lines)) continue;
    bool action = false, anyName = false, missing = false;
    for (const QString& line : lines) {
      for (const QString& key : actions)
        if (line.startsWith(key, Qt::CaseInsensitive) && IsTrue(TrimBlanks(line.mid(key.size())))) action = true;
      for (const Named& n : named) {
        const QString key = Res(n.key);
        if (!line.startsWith(key, Qt::CaseInsensitive)) continue;
        const QString value = TrimBlanks(line.mid(key.size()));
        if (value.isEmpty()) continue;
        anyName = true;
        // A named template is looked up whether or not its action is switched on.
        if (!basCommon::FileExists(n.folder + value + ExtensionOf(n.pattern))) missing = true;
      }
    }
    // The action test is independent of the other two, so a file can be listed here and also in
    // one of the next lists. It cannot be in both of those, as missing needs at least one name.
    if (!action) f.noAction.append(name);
    if (!anyName) f.noTemplates.append(name);
    if (missing) f.missing.append(name);
  }
  return f;
}

}  // namespace templatecheck

namespace {

using namespace templatecheck;

QString Group(int frame, int word) { return Res(frame) + QLatin1Char(' ') + Res(word); }

// Starts with a line break so that it can be appended to an issue text, and several tails can
// follow one another, each on its own line.
QString Tail(int label, const QString& list) { return QLatin1Char('\n') + Res(label) + QLatin1Char(' ') + list; }

QString Join(const QStringList& names) { return names.join(QStringLiteral(", ")); }

// The numbers are string table ids, but issue is finished text because callers extend it with the
// list of names. The same names are joined once more for the row's own cell.
void AddWarn(quality::CheckHost& host, const QString& group, int problem, const QString& issue, int correction,
             const char* source, const QStringList& names) {
  quality::AddResultRow(host, quality::Warn(), group, Res(problem), issue, Res(correction), QLatin1String(source),
                        Join(names), QString());
}

void DownloadRows(quality::CheckHost& host) {
  // Two kinds of download template, each with its own captions, are gathered into one list so that
  // they share a single row.
  QStringList names =
      BlankTableSelections(storage::Folders().DownloadTemplatePath, Res(28068), Captions({28009, 28010, 28081}));
  names += BlankTableSelections(storage::Folders().DownloadTemplatePath, Res(28008), Captions({28016, 28018, 28022}));
  if (names.isEmpty()) return;
  AddWarn(host, Group(50022, 50200), 50210, Res(50212) + Tail(50208, Join(names)), 50213, "Download", names);
}

void UploadRows(quality::CheckHost& host) {
  const QStringList names = BlankTableSelections(storage::Folders().UploadTemplatePath, Res(46022),
                                                 Captions({46009, 46011, 46048, 46050, 46052, 46053}));
  if (names.isEmpty()) return;
  AddWarn(host, Group(50022, 50201), 50210, Res(50214) + Tail(50208, Join(names)), 50215, "Upload", names);
}

void ImportRows(quality::CheckHost& host) {
  QStringList data;
  const QStringList names =
      MissingImportFiles(storage::Folders().ImportTemplatePath, storage::Folders().DataInPath, &data);
  if (names.isEmpty()) return;
  // The second tail lists the data files in the same order as the templates in the first, so the
  // two can be matched by position.
  AddWarn(host, Group(50023, 50202), 50211, Res(50216) + Tail(50208, Join(names)) + Tail(50217, Join(data)), 50218,
          "Import", names);
}

void ExportRows(quality::CheckHost& host) {
  const QStringList names = BlankExportFiles(storage::Folders().ExportTemplatePath);
  if (names.isEmpty()) return;
  AddWarn(host, Group(50023, 50203), 50219, Res(50219) + Tail(50208, Join(names)), 50220, "Export", names);
}

void QuickButtonRows(quality::CheckHost& host) {
  using namespace basCommon;
  const MasterFindings f = CheckMasters(storage::Folders().QuickButtonsPath, storage::Folders().ImportTemplatePath,
                                        storage::Folders().ExportTemplatePath, storage::Folders().ClearPCTemplatePath);
  const QString group = Group(50023, 50204);
  // The two problems get rows of their own, and a master is named in at most one of them.
  if (!f.blank.isEmpty())
    AddWarn(host, group, 50221, Res(50222) + Tail(50208, Join(f.blank)), 50223, "QuickButtons", f.blank);
  if (!f.missing.isEmpty())
    AddWarn(host, group, 50224, Res(50225) + Tail(50208, Join(f.missing)), 50226, "QuickButtons", f.missing);
}

void UnattendedRows(quality::CheckHost& host) {
  using namespace basCommon;
  const UnattendedFindings f =
      CheckUnattended(storage::Folders().UnattendedHotsyncPath, storage::Folders().DownloadTemplatePath,
                      storage::Folders().UploadTemplatePath);
  const QString group = Group(50023, 50205);
  // Up to three rows, one per kind of problem; the first two share one correction text.
  if (!f.noAction.isEmpty())
    AddWarn(host, group, 50227, Res(50228) + Tail(50229, Join(f.noAction)), 50230, "Unattended", f.noAction);
  if (!f.noTemplates.isEmpty())
    AddWarn(host, group, 50231, Res(50232) + Tail(50229, Join(f.noTemplates)), 50230, "Unattended", f.noTemplates);
  if (!f.missing.isEmpty())
    AddWarn(host, group, 50224, Res(50233) + Tail(50229, Join(f.missing)), 50234, "Unattended", f.missing);
}

// Keeps the procedure name handed to the check frame together with the function that adds the
// rows, so the two cannot be mixed up at a call.
struct CheckEntry {
  const char* procedure;
  void (*rows)(quality::CheckHost&);
};

CheckEntry EntryOf(TemplateCheck which) {
  switch (which) {
    case TemplateCheck::Download: return {"cmdDownload2_Click", DownloadRows};
    case TemplateCheck::Upload: return {"cmdUpload2_Click", UploadRows};
    case TemplateCheck::Import: return {"cmdImport2_Click", ImportRows};
    case TemplateCheck::Export: return {"cmdExport2_Click", ExportRows};
    case TemplateCheck::QuickButtons: return {"cmdQB2_Click", QuickButtonRows};
    case TemplateCheck::Unattended: return {"cmdUA2_Click", UnattendedRows};
  }
  // Reached only by a value outside the enumeration, which is then treated as the download check.
  return {"cmdDownload2_Click", DownloadRows};
}

}  // namespace

void RunTemplateCheck(quality::CheckHost& host, TemplateCheck which) {
  const CheckEntry e = EntryOf(which);
  quality::CheckRun run(host, QLatin1String(e.procedure));
  // A run that is not ok adds no rows and is not ended here.
  if (!run.ok()) return;
  e.rows(host);
  run.End();
}

void RunTemplateChecks(quality::CheckHost& host) {
  for (TemplateCheck c : {TemplateCheck::Download, TemplateCheck::Upload, TemplateCheck::Import, TemplateCheck::Export,
                          TemplateCheck::QuickButtons, TemplateCheck::Unattended})
    RunTemplateCheck(host, c);
}

// The inner block destroys the run before the page is raised, so nothing the run does on leaving
// comes after that. A run that is not ok returns without raising the page.
void QuickStart5Check(quality::CheckHost& page) {
  {
    quality::CheckRun run(page, QStringLiteral("cmdQC_Click"));
    if (!run.ok()) return;
    DownloadRows(page);
    run.End();
  }
  // Within a series the windows are left as they are. Otherwise the page is looked up by name and
  // raised only if it is still found.
  if (quality::State().QCCheckAll) return;
  if (Form* f = forms::Find(page.Window())) basCommon::BringToFront(f);
}

}  // namespace configurator
