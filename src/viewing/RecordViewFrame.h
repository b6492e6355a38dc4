#pragma once
// The frame of the one-record viewers (the record viewer and the signature
// viewer): a field area of caption and read-only box rows, and a bar below
// it with first / previous / next / last and the record count. The viewer
// places its frame, adds its own controls and says how a record is shown;
// the frame moves through its table and counts.
#include <QList>

#include "forms/Controls.h"
#include "forms/Forms.h"
#include "storage/DBFEdit.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class RecordViewFrame : public Form {
  Q_OBJECT
 public:
  QWidget* picFields = nullptr;
  QList<QLabel*> lblOrHdr;
  QList<QLineEdit*> txtOrHdr;
  QWidget* picDummy = nullptr;
  QPushButton* cmdFirst = nullptr;
  QPushButton* cmdPrevious = nullptr;
  QPushButton* cmdNext = nullptr;
  QPushButton* cmdLast = nullptr;
  QLabel* lblCount = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdHelp = nullptr;
  QLabel* imgForm = nullptr;

  virtual void DisplayData() = 0;

  void cmdFirst_Click() { Move("cmdFirst_Click", -1); }
  void cmdPrevious_Click() { Move("cmdPrevious_Click", -3); }
  void cmdNext_Click() { Move("cmdNext_Click", -4); }
  void cmdLast_Click() { Move("cmdLast_Click", -2); }
  void cmdOK_Click();

 protected:
  // The field area at fields with its first row: a caption at label and a
  // box at text (twips inside the area).
  RecordViewFrame(const QString& name, const forms::Twips& fields, const forms::Twips& label,
                  const forms::Twips& text);

  struct Bar {
    forms::Twips place;
    int navLeft[4];  // first, previous, next, last
    int navTop, navWidth;
    forms::Twips count;
  };
  // The bar with the record buttons and the count.
  void AddBar(const Bar& bar);
  // A caption or box one row (360 twips) below the last, shown.
  QLabel* AddRowLabel();
  QLineEdit* AddRowText();
  // What every opening does first: the viewer's place, icon and captions,
  // empty boxes, the record buttons' pictures (disabled until a record
  // shows) and the help button.
  void OpenFrame();
  // "k of n", or the empty-table text when n is 0.
  void ShowCount(qint32 n, qint32 k);

  DBFEdit table_;

 private:
  void Move(const char* handler, qint32 code);
};
