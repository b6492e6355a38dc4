#pragma once
// The main window's side of what a HotSync shows: the unattended panel in
// the Tools panel's place and the animations over the QuickButtons picture.
#include "hotsync/MainSyncDisplay.h"

class QLabel;
class frmMain1;

class MainSyncView : public MainSyncDisplay::Display {
 public:
  explicit MainSyncView(frmMain1& main) : main_(main) {}

  QWidget* Window() override;
  void SetMark(MainSyncDisplay::Phase phase, MainSyncDisplay::Mark mark, bool visible) override;
  void ShowMarks(bool shown) override;
  int MarkOf(MainSyncDisplay::Phase phase) const override;
  void ShowSynchronizing(const QString& user) override;
  void ShowWaiting() override;
  void EndSynchronizing() override;
  void HideToolsPages() override;
  void ShowRows() override;
  void ShowActive(const QString& templateName) override;
  void ShowInactive() override;
  void Stop() override;
  void ModeEnded() override;
  // Kept in the notices window, opened over the main window.
  bool Notice(const QString& user, const QString& text) override;

 private:
  QLabel* MarkLabel(MainSyncDisplay::Phase phase) const;
  // The animation played inside lblAnim with a margin of 25 twips at the
  // left; top and size as the caller gives them.
  void PlayInFrame(QLabel* ani, const QString& file, int topMargin, bool fullHeight);
  // The user's name whole beside the message, inside the display's box.
  void FitUserName();

  frmMain1& main_;
};
