#include "ExportActivity.h"

#include <QFileInfo>

#include "forms/Forms.h"
#include "forms/frmProgress.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "hhstatus/HHButtons.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/TextFile.h"
#include "storage/Utilities.h"

namespace qbexportrun {

namespace {

using basCommon::MsgIcon;

// The template file of a row's text; empty when the text can be no plain
// file name of the template folder.
QString TemplateFile(const QString& name) {
  if (!files::IsValidTypedName(name)) return QString();
  return files::Find(storage::Folders().ExportTemplatePath + name);
}

bool Readable(const QString& path) {
  QStringList lines;
  return !path.isEmpty() && QFileInfo(path).isFile() && textfile::ReadLines(path, &lines);
}

// Every template setting back to its start: a fresh state that keeps only
// the rows as shown.
void ClearSettings(qbexport::State& s) {
  qbexport::State clean;
  for (int k = 0; k < 2; ++k) {
    clean.lblSS[k] = s.lblSS[k];
    clean.lblSST[k] = s.lblSST[k];
  }
  s = clean;
}

void ShowNotices(const QList<exportrun::Notice>& notices) {
  for (const exportrun::Notice& n : notices) basCommon::ShowMessage(n.text, n.icon);
}

}  // namespace

bool AskYesNo(const QString& question) {
  return basCommon::MsgBox(question, vbmsg::vbYesNo + vbmsg::vbQuestion) == vbmsg::vbYes;
}

bool IsNone(const QString& text) { return text.trimmed().compare(LoadResString(44009), Qt::CaseInsensitive) == 0; }

RowOutcome ExportSetting(qbexport::State& s, int row, const exportrun::Hooks& hooks) {
  const int k = row == 1 ? 1 : 0;
  const QString name = s.lblSST[k];
  if (IsNone(name)) return RowOutcome::Skipped;
  const QString path = TemplateFile(name);
  if (!Readable(path)) {
    basCommon::ShowMessage(LoadResString(44034) + QLatin1Char(' ') + name + QStringLiteral(". ") +
                               LoadResString(44035),
                           MsgIcon::None);
    return RowOutcome::NotOpened;
  }
  ClearSettings(s);
  s.SettingRow = qint16(k);
  bool firstLine = false;
  // A read error inside the template keeps what was read before it.
  qbexport::OpenTemplate(s, path, &firstLine);
  if (!firstLine) {
    basCommon::ShowMessage(LoadResString(44012) + QLatin1Char(' ') + name + QStringLiteral("! ") +
                               LoadResString(44013),
                           MsgIcon::Exclamation);
    return RowOutcome::OldTemplate;
  }
  if (const auto told = exportrun::SettleDataOut()) basCommon::ShowMessage(told->text, told->icon);
  // The file always lies in DataOut: only the name part of the template's
  // file name is used, and a name that is no plain file name is refused.
  exportrun::Settings settings;
  if (!exporttemplate::ToRunSettings(s.Template, storage::Folders().DataOutPath, &settings)) {
    basCommon::ShowMessage(LoadResString(11090) + QStringLiteral("\r\n\r\n") + s.Template.fileName,
                           MsgIcon::Critical);
    s.ExportFailed = true;
    return RowOutcome::ExportFailed;
  }
  QString error;
  if (!qbexport::DisplayData(s, &error)) {
    basCommon::ShowMessage(LoadResString(11094) + QStringLiteral("\r\n") + error + QStringLiteral("\r\n\r\n") +
                               LoadResString(11093),
                           MsgIcon::Critical);
    s.ExportFailed = true;
    return RowOutcome::ExportFailed;
  }
  QList<exportrun::Notice> notices;
  const exportrun::Result r = qbexport::ExportOrders(s, settings, hooks, &notices);
  ShowNotices(notices);
  if (r.outcome == exportrun::Result::Outcome::Stopped) {
    s.ExportFailed = false;
    return RowOutcome::Stopped;
  }
  if (r.outcome == exportrun::Result::Outcome::MergeWaits) return RowOutcome::MergeWaits;
  return r.ok() ? RowOutcome::Exported : RowOutcome::ExportFailed;
}

DeleteOutcome OfferDeletion() {
  QList<exportrun::Notice> notices;
  const DeleteOutcome outcome = exportrun::OfferDeletion(44022, 44023, 44024, AskYesNo, &notices);
  ShowNotices(notices);
  return outcome;
}

}  // namespace qbexportrun
