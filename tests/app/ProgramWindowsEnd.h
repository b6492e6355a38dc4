#pragma once
// The end of a test that ran the program's windows: the main window and
// every other window unloaded, waits ended, the program's lock released
// and deleted windows gone, so that the next test starts from nothing.
#include <QCoreApplication>
#include <QEvent>

#include "forms/Forms.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/frmMain1.h"

inline void EndProgramWindows() {
  if (frmMain1* w = forms::Find<frmMain1>()) w->Unload();
  forms::UnloadAllExcept({});
  forms::EndAllWaits();
  startup::ReleaseProgramLock();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
