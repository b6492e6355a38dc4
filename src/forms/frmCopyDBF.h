#pragma once
// Carries table contents into new table structures while it loads, showing
// only a message and a progress bar: at start-up every table waiting in
// DBFNew takes the records of the live table of its name and replaces it;
// in one-table mode (CopyOneTable -1, the restore) the table CopyTargetPath
// keeps its structure and takes the records of CopySourcePath. A table that
// is not a valid table is left where it is, with a message, and nothing it
// would replace is touched.
#include "Forms.h"
#include "storage/StructureCopy.h"

class QLabel;
class QListWidget;
class QProgressBar;

class frmCopyDBF : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmCopyDBF";
  frmCopyDBF();

  QLabel* lblMessage = nullptr;
  QProgressBar* pgbProgress = nullptr;
  QListWidget* lstOld = nullptr;
  QListWidget* lstNew = nullptr;

  // False when a table could not be carried (its message was shown).
  bool Completed() const { return failures_ == 0; }

 protected:
  void Form_Load() override;

 private:
  void PrepareNewDBF(const QString& path);
  void OldDBFtoText(const QString& path, const QString& text);
  void TextToNewDBF(const QString& path, const QString& text);
  // Carries CopySourcePath into CopyTargetPath; false after its message.
  bool Carry();
  void TableStructureUpgrade();
  void SetMessage();
  void Report(const QString& table, const QString& why, const QString& untouched);

  basCommon::StructureCopy copy_;
  bool ok_ = true;
  int failures_ = 0;
};
