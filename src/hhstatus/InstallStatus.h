#pragma once
// The install status per handheld, kept in the per-user store
// "KEM Plovix PC HHStatus" (userstore::File) with one section per handheld,
// HH1, HH2, ..., each holding HHSyncID, HHStatusInst ("S"), HHStatusDT (the
// install's general date) and HHStatusType ("Live Data", "Demo Company" or
// "Program Only"). The list of sections ends at the first one without an
// HHSyncID. In memory it is HHInstCount with HHInstID, HHInstStatus,
// HHInstDate and HHInstKind (hhstatus/HHStatusState.h), apart from the lists of
// HSStatus.dat.
#include <QList>
#include <QString>

namespace basCommon {

struct InstallEntry {
  QString syncId;
  QString status;
  QString date;
  QString kind;
};

constexpr int kMaxInstallSections = 255;

// The store's file.
QString InstallStoreFile();

// The sections as stored, HH1 up to the first without an HHSyncID (at most
// 255), values trimmed. False with *error when the store cannot be read.
bool ReadInstallStore(QList<InstallEntry>* entries, QString* error = nullptr);

// Writes one section per links record, every status empty, and drops the
// sections behind them.
bool MakeHHStatus(QString* error = nullptr);

// Loads the store into the install arrays after bringing it into line with
// KEMLINK.DBF: one section per links record in record order (up to the first
// record without a HotSync id), each keeping the status stored for the same
// id (case ignored; the first unused section of that id), new handhelds
// without status, sections behind the last record dropped. The store is
// written only when that changes it. False with *error when the links table
// or the store cannot be read (the arrays then hold the store as it stands)
// or the store cannot be written.
bool GetHHStatusInst(QString* error = nullptr);

// Writes entries 1 to HHInstCount back, all four values, untrimmed.
bool UpdateHHStatusInst(QString* error = nullptr);

// An install to user has ended: every entry of that id (case ignored) gets
// "S", the present date and time, and kind; then the store is written.
// Returns how many entries were marked.
int MarkInstalled(const QString& user, const QString& kind, QString* error = nullptr);

}  // namespace basCommon
