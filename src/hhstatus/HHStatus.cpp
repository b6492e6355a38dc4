#include "HHStatus.h"

#include "storage/TextFile.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/IniFile.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "hhstatus/HHStatusState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace basCommon {

namespace {

constexpr int kLetterColumn = 31;  // 1-based
constexpr int kMarkColumn = 61;

// The file cannot be written: the program cannot keep its state.
void StatusFileFatal() {
  ShowMessage(LoadResString(126), MsgIcon::Critical, LoadResString(101));
  EndProcess();
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

HHStatusLine ParseHHStatusLine(const QString& line) {
  HHStatusLine r;
  r.id = line.left(kHHIdWidth).trimmed();
  r.uploadCheck = line.mid(kLetterColumn - 1, 1).trimmed();
  r.sentMark = line.mid(kMarkColumn - 1, 1).trimmed();
  return r;
}

QString FormatHHStatusLine(const QString& id, const QString& uploadCheck, const QString& sentMark) {
  QString line = id.left(kHHIdWidth).leftJustified(kHHIdWidth, QLatin1Char(' ')) + uploadCheck;
  return line.leftJustified(kMarkColumn - 1, QLatin1Char(' ')) + sentMark;
}

QString HHStatusFilePath() { return files::Find(storage::Folders().AppPath + QStringLiteral("HSStatus.dat")); }

namespace {

// The status file is the program's alone and rewritten at every mark; a
// program that holds it (a backup reading it) keeps its old copy, and a
// refusal would end the program (StatusFileFatal), so holders are not
// asked.
bool WriteStatusFile(const QStringList& lines) {
  return textfile::WriteLinesIfChanged(HHStatusFilePath(), lines, saferewrite::Holders::Ignore);
}

}  // namespace

void MakeHHStatusFile() {
  TraceProc(QStringLiteral("basCommon:MakeHHStatusFile"));
  // What can be read of the links table is written; a table that cannot be
  // opened gives an empty file.
  QStringList lines;
  DBFEdit links;
  if (links.FileOpen(files::Find(storage::Folders().DBFPath + tableset::KEMLINK))) {
    links.Go(-1);
    for (qint32 i = 1; i <= links.NoRecords; ++i) {
      const QVariant v = links.GetData(1);
      if (!links.LastError().isEmpty()) break;
      lines << v.toString().trimmed();
      links.Go(-4);
    }
    links.FileClose();
  }
  if (!WriteStatusFile(lines)) StatusFileFatal();
}

void GetHHStatus() {
  TraceProc(QStringLiteral("basCommon:GetHHStatus"));
  hhstatus::State().HHCount = 0;
  QStringList lines;
  if (!textfile::ReadLines(HHStatusFilePath(), &lines)) {
    MakeHHStatusFile();
    // Made but still unreadable: no entries, rather than trying for ever.
    if (!textfile::ReadLines(HHStatusFilePath(), &lines)) return;
  }
  for (const QString& l : lines) {
    const HHStatusLine s = ParseHHStatusLine(l);
    ++hhstatus::State().HHCount;
    SetHHEntry(hhstatus::State().HHID, hhstatus::State().HHCount, s.id);
    SetHHEntry(hhstatus::State().HHUploadCheck, hhstatus::State().HHCount, s.uploadCheck);
    SetHHEntry(hhstatus::State().HHSentMark, hhstatus::State().HHCount, s.sentMark);
  }
}

void UpdateHHStatus() {
  TraceProc(QStringLiteral("basCommon:UpdateHHStatus"));
  QStringList lines;
  for (int i = 1; i <= hhstatus::State().HHCount; ++i)
    lines << FormatHHStatusLine(HHEntry(hhstatus::State().HHID, i), HHEntry(hhstatus::State().HHUploadCheck, i), HHEntry(hhstatus::State().HHSentMark, i));
  if (!WriteStatusFile(lines)) StatusFileFatal();
}

QString HHEntry(const QStringList& array, int i) {
  return i >= 1 && i <= array.size() ? array[i - 1] : QString();
}

void SetHHEntry(QStringList& array, int i, const QString& value) {
  if (i < 1) return;
  while (array.size() < i) array.append(QString());
  array[i - 1] = value;
}

int FindHHEntry(const QString& user) {
  for (int i = 1; i <= hhstatus::State().HHCount; ++i)
    if (SameText(HHEntry(hhstatus::State().HHID, i), user)) return i;
  return 0;
}

void ClearHHLetters() {
  for (int i = 1; i <= hhstatus::State().HHCount; ++i) {
    SetHHEntry(hhstatus::State().HHUploadCheck, i, QString());
    SetHHEntry(hhstatus::State().HHSentMark, i, QString());
  }
}

void ClearHHSentMarks() {
  for (int i = 1; i <= hhstatus::State().HHCount; ++i) SetHHEntry(hhstatus::State().HHSentMark, i, QString());
}

}  // namespace basCommon
