#pragma once
// Carrying a table's records into a table of another structure, matching
// fields by name: the work of frmCopyDBF without its window.
//
// Records flagged deleted are left behind. Values travel in memory field by
// field, so that a value holding the character 165 or a line break arrives
// as it was; the character-165 dump DBFCOPY.TXT is still written beside the
// tables for whoever reads it. The receiving table is built as a copy beside
// it and renamed over it only when complete.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace basCommon {

class StructureCopy {
 public:
  // The progress bar of the window: its maximum and value.
  std::function<void(int max)> setMax;
  std::function<void(int value)> setValue;

  // Reads the receiving table's structure (lstNew). False when it is not a
  // valid table.
  bool PrepareNewDBF(const QString& tablePath);
  // Reads the live records of the source (lstOld) and writes the dump.
  bool OldDBFtoText(const QString& tablePath, const QString& textPath);
  // Replaces the receiving table's records by the records read, each field
  // taking the value of the source field of the same name (case ignored).
  bool TextToNewDBF(const QString& tablePath, const QString& textPath);

  QStringList lstOld, lstNew;
  QString Error() const { return error_; }

 private:
  bool Fail(const QString& why);
  QList<QStringList> records_;
  int max_ = 0, value_ = 0;
  QString error_;
};

// Checks that a file is a table the engine reads as it stands.
bool IsValidTable(const QString& path, QString* why);

}  // namespace basCommon
