#pragma once
// Carries table contents into new table structures, showing only a message
// and a progress bar: at start-up every table waiting in DBFNew takes the
// records of the live table of its name and replaces it (UpgradeTables);
// the restore carries one table into a table that keeps its structure
// (CopyTable). A table that is not a valid table is left where it is, with
// a message, and nothing it would replace is touched. Each call loads the
// window, works and unloads it; its load does nothing but set it up.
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

  // Start-up: carries every table waiting in DBFNew into place.
  static void UpgradeTables();
  // The restore: target keeps its structure and takes the records of
  // source, a backup table; target is a work copy standing for the live
  // table of source's name. False when it could not be carried (its message
  // was shown, the reason left in *why when given).
  static bool CopyTable(const QString& source, const QString& target, QString* why = nullptr);

  // False when a table could not be carried (its message was shown).
  bool Completed() const { return failures_ == 0; }

 protected:
  void Form_Load() override;

 private:
  void PrepareNewDBF(const QString& path);
  void OldDBFtoText(const QString& path, const QString& text);
  void TextToNewDBF(const QString& path, const QString& text);
  // Carries source_ into target_; false after its message.
  bool Carry();
  void TableStructureUpgrade();
  void SetMessage();
  void Report(const QString& table, const QString& why, const QString& untouched);

  QString source_;
  QString target_;
  bool oneTable_ = false;
  basCommon::StructureCopy copy_;
  bool ok_ = true;
  int failures_ = 0;
};
