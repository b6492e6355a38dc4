#pragma once
// The program's windows as the program registers them, after a start in a
// fresh program folder, with no message box waiting for a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "ServiceHooks.h"
#include "ProgramFolder.h"
#include "ProgramWindowsEnd.h"
#include "forms/Forms.h"
#include "mainwindow/frmMain1.h"
#include "platform/MsgBox.h"

void RegisterProgramWindows();  // src/app/main.cpp

class ProgramWindows : public ::testing::Test {
 protected:
  explicit ProgramWindows(int pathLength = 0) : pf(true, pathLength) {}
  void SetUp() override { RegisterProgramWindows(); }
  void TearDown() override { EndProgramWindows(); }
  frmMain1* Start() {
    frmMain1* w = forms::Load<frmMain1>();
    return w && !w->Ended() ? w : nullptr;
  }
  // The window of that name loaded and shown as the operator meets it;
  // nullptr when it unloaded itself while loading. A window that waits
  // modally for an answer while loading gets none.
  static Form* LoadAndShow(const QString& name) {
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    guard.start(200);
    Form* f = forms::Load(name);
    guard.stop();
    if (!f) return nullptr;
    f->show();
    QCoreApplication::processEvents();
    return f;
  }
  // The windows the test leaves loaded: the main window and the engine
  // window that belongs to it.
  static bool StaysLoaded(const QString& name) {
    return name.compare("frmMain1", Qt::CaseInsensitive) == 0 || name.compare("frmMainSync", Qt::CaseInsensitive) == 0;
  }

  ProgramFolder pf;
  ServiceHooks hooks;
  vbmsg::ScopedResponder box;  // no message box waits for a click
};
