#pragma once
// "View <table>": one table of the data folder as a grid, one row per
// record (row r is record r until the operator sorts by a header click),
// opened maximized. The table flag of its open request chooses the mode:
// the caption, the table, the loader (the generic one, one column per
// field; the fixed column sets of customers, items and sales tax; the PC
// totals under two heading rows; the restore list), the buttons and the
// picture. A quality-check result opens it with only the records of one
// problem visible and the problem cell red or yellow.
//
// Opened, on a table request (forms/TableRequest.h), by the table chooser (PC totals, modal), the
// record viewer's View Table, the editors' view buttons, the main window
// and the quality-check results. View Records hands the selected record to
// the record viewer and Edit (or a double-click) to the table's editor, both
// by window name; the grid window closes. Print shows the printer dialog and
// prints the report of the PC totals, the two audits or the handheld totals.
//
// Restore mode (Table::Restore) belongs to the maintenance of PC tables: its
// list, its Preview and its Restore come through SetRestoreHooks, which
// show what they find through the members of restore mode below; without
// hooks the window shows an empty list with both buttons disabled. From a
// previewed table the second button leads back to the list.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "forms/Forms.h"
#include "forms/TableRequest.h"
#include "runtime/HiddenGrid.h"
#include "storage/DBFEdit.h"

class QLabel;
class QPushButton;
class vbalGrid;

namespace lineprint {
class LinePrinter;
}

class frmViewGrid : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmViewGrid";
  using Request = forms::TableRequest;
  frmViewGrid();
  ~frmViewGrid() override;

  vbalGrid* FG1 = nullptr;
  HiddenGrid FGPrint;  // the print settings table, for the reports' page length
  QPushButton* cmdEdit = nullptr;
  QPushButton* cmdDataView = nullptr;
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdHelp = nullptr;
  QLabel* imgForm = nullptr;

  // What the window was opened on; restore mode changes the table it shows.
  const forms::TableRequest& OpenedOn() const { return request_; }
  forms::TableRequest& OpenedOn() { return request_; }

  // The window's table object: the loaders leave the shown table open on it.
  DBFEdit& Table() { return table_; }

  // A field name in, its grid header out (the variable ends holding it).
  QString GetFriendlyFieldName(QString& name);

  // Loaders of FG1; false (after telling the operator) when the table
  // cannot be opened.
  bool DisplayData(const QString& sPath);
  bool DisplayCustData(const QString& sPath);
  bool DisplayItemData(const QString& sPath);
  bool DisplaySTaxData(const QString& sPath);
  bool DisplayTotalsData(const QString& sPath);
  // The whole table into a hidden grid; false when it cannot be opened.
  bool DisplayPrint(const QString& sPath, HiddenGrid& grid);

  // The reports of the rows FG1 shows, in its order.
  void PrintData(lineprint::LinePrinter& device);
  void PrintDataOrHdrAudt(lineprint::LinePrinter& device);
  void PrintDataOrLinAudt(lineprint::LinePrinter& device);
  void PrintDataAudtHH(lineprint::LinePrinter& device);

  void cmdOK_Click();
  void cmdHelp_Click();
  void cmdPrint_Click();
  void cmdEdit_Click();
  void cmdDataView_Click();
  void FG1_ColumnClick(int column);
  void FG1_SelectionChange(int row, int column);
  void FG1_DblClick();

  // The help topic of the request's table.
  QString HelpTopic() const;
  // The record number shown in the selected row (column 1), 0 without one.
  int SelectedRecord() const;

  // The printer chosen for Print: the printer dialog by default; a chooser
  // returns nullptr when the operator cancels. Tests put a recorder here.
  using PrinterChooser = std::function<std::unique_ptr<lineprint::LinePrinter>(QWidget* parent)>;
  static void SetPrinterChooser(PrinterChooser chooser);

  // Restore mode's list, Preview and Restore.
  struct RestoreHooks {
    std::function<void(frmViewGrid&)> DisplayRestoreData;  // at the open and back from a preview
    std::function<void(frmViewGrid&)> Preview;
    std::function<void(frmViewGrid&)> Restore;
  };
  static void SetRestoreHooks(RestoreHooks hooks);

  // Restore mode. The list of backups under its two heading rows: one row
  // a backup, its eight texts from column 2 on (the date and time third),
  // numbered in column 1; rowShown runs after each row.
  void ShowBackupList(const QList<QStringList>& backups, const std::function<void()>& rowShown = {});
  // The date and time of the backup in the selected row; empty when no
  // backup's row is selected.
  QString SelectedBackupStamp() const;
  // One table of a backup in place of the list, its kind taken from its
  // file name; Print where its report exists, no Edit, and the second
  // button leading back to the list.
  void ShowBackupTable(const QString& path);

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  struct FixedColumn;
  bool DisplayFixed(const char* procedure, const QString& sPath, const FixedColumn* columns, int count);
  bool OpenTable(const QString& sPath);
  void BeginLoad();
  void EndLoad();
  void AddRowNumberColumn();
  void FitColumns();
  void MarkQualityCheck();
  void LayOut();
  int FirstDataRow() const;
  void BackToBackupList();
  void RunReport(int kind, lineprint::LinePrinter& device);

  forms::TableRequest request_;
  DBFEdit table_;
  bool inSelection_ = false;
  // What the printed report says of the records of the shown table a merge
  // that waits keeps from it; empty when it is shown whole.
  QString mergeNote_;
};

void RegisterViewGridWindow();
