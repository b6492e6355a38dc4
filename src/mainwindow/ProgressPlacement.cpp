/*
 * Finds the progress window by its title and moves it over a panel of the main or install window,
 * then takes in signature files once it has gone. Timer2_Timer places it and asks the view to
 * watch for its end; Timer3_Timer sees it gone and asks for the opposite watch. HSWindowPlaced
 * links the two, so one window is placed only once. Without a registered view neither timer does
 * anything.
 */
#include "ProgressPlacement.h"

#include <QDir>
#include <QFile>
#include <QWidget>

#include "handheld/frmHHInstall.h"
#include "hhstatus/MainStatusView.h"
#include "runtime/Files.h"
#include "runtime/SafeRewrite.h"
#include "platform/Screen.h"
#include "runtime/VB.h"
#include "platform/WinApi.h"
#include "forms/Forms.h"
#include "storage/StorageState.h"
#include "hotsync/HotSyncState.h"
#include "mainwindow/MainWindowState.h"
#include "storage/Trace.h"

namespace basCommon {

namespace {

int Round(double x) { return int(vb::Round(x)); }

}  // namespace

void Timer2_Timer() {
  mainstatus::View* view = mainstatus::Registered();
  if (!view) return;
  if (mainwindow::State().HSWindowPlaced || !winapi::FindWindow(kHotSyncProgressTitle)) return;
  view->ShowRecentUploads(false);
  SetHSWindow();
  view->WatchForProgressGone();
}

void Timer3_Timer() {
  mainstatus::View* view = mainstatus::Registered();
  if (!view) return;
  if (winapi::FindWindow(kHotSyncProgressTitle)) return;
  view->ShowRecentUploads(true);
  // Left until the progress window has gone. The result is not used: files not renamed now are
  // tried after the next HotSync.
  RenameSignatures();
  // Without this Timer2_Timer would return early at the next HotSync and leave its window
  // unplaced.
  mainwindow::State().HSWindowPlaced = false;
  view->WatchForProgress();
}

void SetHSWindow() {
  TraceProc(QStringLiteral("basCommon:SetHSWindow"));
  mainstatus::View* view = mainstatus::Registered();
  QWidget* main = view ? view->Window() : nullptr;
  QWidget* target = nullptr;
  mainstatus::ProgressAnchor anchor;
  if (!hotsync::State().InstallWaiting) {
    if (!view) return;
    target = main;
    anchor = view->RecentUploadsAnchor();
  } else if (hotsync::State().InstallWaiting && !mainwindow::State().QSInstallWaiting) {
    if (frmHHInstall* install = forms::Find<frmHHInstall>()) {
      target = install;
      anchor = install->HotSyncProgressAnchor();
    }
  }
  // Also reached with no target when the Quick Start install waits or the install window is not
  // open; HSWindowPlaced then stays false.
  if (!target) return;
  if (target == main && target->isMinimized()) target->showNormal();

  // W over C: twips per pixel with the window's frame taken in.
  const int W = Round(screen::ToTwips(target->frameGeometry().width()));
  // At 15 twips a pixel, a frame 408 pixels wide around a client area of 400 gives W 6120, C 400
  // and f 15.3. A frame at x 102 is 1530 twips, so X becomes 100.
  const int C = Round(target->width());
  // C is the divisor of f below.
  if (C <= 0) return;
  mainwindow::MainWindowState& state = mainwindow::State();
  // Set before the window is looked up, so a failed look-up counts as placed and is not tried
  // again until Timer3_Timer clears it.
  state.HSWindowPlaced = true;
  const winapi::HWND progress = winapi::FindWindow(kHotSyncProgressTitle);
  winapi::WINDOWPLACEMENT wp;
  if (!progress || !winapi::GetWindowPlacement(progress, wp)) return;
  state.HSWinMinX = wp.ptMinPosition.x();
  state.HSWinMinY = wp.ptMinPosition.y();
  state.HSWinMaxX = wp.ptMaxPosition.x();
  state.HSWinMaxY = wp.ptMaxPosition.y();
  const QRect old = wp.rcNormalPosition;
  const double f = double(W) / C;
  const int X = Round(screen::ToTwips(target->frameGeometry().x()) / f);
  const int Y = Round(screen::ToTwips(target->frameGeometry().y()) / f);
  const int PX = Round(anchor.titleBar.x() / f + anchor.frame.x());
  const int PY = Round(anchor.titleBar.y() / f + anchor.frame.y());
  winapi::WINDOWPLACEMENT placed = wp;
  placed.length = 44;
  placed.flags = 0;
  // With X 100 and PX 20 the left edge is 152; an old width of 300 puts the right edge at 452.
  state.HSWinLeft = X + PX + 32;
  state.HSWinTop = Y + PY + 38;
  state.HSWinRight = state.HSWinLeft + old.width();
  state.HSWinBottom = state.HSWinTop + old.height();
  placed.rcNormalPosition = QRect(QPoint(state.HSWinLeft, state.HSWinTop), old.size());
  winapi::SetWindowPlacement(progress, placed);

  const winapi::HWND t = winapi::HandleOf(target);
  // Topmost and straight back lifts the target over other windows without pinning it there. The
  // progress window comes last so that it ends above the target.
  winapi::SetWindowPos(t, winapi::HWND_TOPMOST, winapi::SWP_NOMOVE | winapi::SWP_NOSIZE);
  winapi::SetWindowPos(t, winapi::HWND_NOTOPMOST, winapi::SWP_NOMOVE | winapi::SWP_NOSIZE);
  winapi::SetWindowPos(progress, winapi::HWND_TOPMOST, winapi::SWP_NOMOVE | winapi::SWP_NOSIZE);
}

bool RenameSignatures() {
  const QDir dir(storage::Folders().ImagesPath);
  const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    if (name.right(4).compare(QLatin1String(".bmp"), Qt::CaseInsensitive) == 0) continue;
    // One rename replaces an existing picture of that name and removes the
    // arrived file in a single step; the picture is never half there.
    const QString from = dir.filePath(name);
    // The look-up ignores case, so an arrived "ab12" replaces an existing "AB12.BMP" instead of
    // standing beside it.
    const QString to = files::Find(from + QStringLiteral(".bmp"));
    if (!saferewrite::Replace(from, to)) return false;
  }
  return true;
}

}  // namespace basCommon
