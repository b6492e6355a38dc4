#pragma once
// The notices of the unattended HotSyncs: what the program met at a HotSync
// (a merge that waits, a handheld refused meanwhile, a count that waits),
// each under its time and the handheld it speaks of, oldest first. The
// window holds up no HotSync: it is not modal, so the next handheld is
// served while it waits, and it stays, gathering each new notice, until
// the operator closes it. Opened over the main window by the main window's
// side of the HotSync display as a notice arrives (MainSyncView::Notice);
// takes no request. Enlarged, its notices take the room: the text area
// follows the window's size and the Close button its corner; it does not
// shrink below the size it opened at, where every text is whole.
#include <QPoint>
#include <QStringList>

#include "forms/Forms.h"

class QDateTime;
class QLabel;
class QPushButton;
class QTextEdit;

class frmSyncNotices : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmSyncNotices";
  frmSyncNotices();

  QLabel* lblNotices = nullptr;
  QTextEdit* txtNotices = nullptr;
  QPushButton* cmdClose = nullptr;

  // Adds text as a notice of user's HotSync at the time at, last.
  void Add(const QDateTime& at, const QString& user, const QString& text);
  // Each notice as shown: its heading, a line break, its text.
  const QStringList& Notices() const { return notices_; }

  void cmdClose_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Keeps the text area's right and bottom margins and the Close button's
  // place from the window's corner as they were when it first showed.
  void FollowSize();
  QStringList notices_;
  bool measured_ = false;
  int textRight_ = 0, textBottom_ = 0;  // from the window's right and bottom edges
  QPoint closeFromCorner_;              // the button's top left from the bottom right
};
