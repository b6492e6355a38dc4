#pragma once
// The HotSync engine window frmMainSync as the start and the form switch use
// it: loaded hidden for the program's life, its sync control enabled while
// it is loaded. It serves no HotSync, so that a test of other windows never
// runs the engine. Header only: for test binaries that link the forms.
#include <QString>

#include "forms/FormUtils.h"
#include "forms/Forms.h"
#include "forms/FormsState.h"
#include "handheldsim/SFrmAX40.h"
#include "storage/Trace.h"

class frmMainSyncStandIn : public Form {
 public:
  static constexpr char kName[] = "frmMainSync";
  frmMainSyncStandIn() : Form(QString::fromLatin1(kName)) {
    setWindowTitle(QStringLiteral("KEM Plovix Hotsync"));
    SFMain = new SFrmAX40(this);
    SFMain->setObjectName(QStringLiteral("SFMain"));
  }
  SFrmAX40* SFMain = nullptr;

 protected:
  void Form_Load() override {
    basCommon::TraceProc(QStringLiteral("frmMainSync:Form_Load"));
    basCommon::KeepOnScreen(this);
    SFMain->Enabled = true;
    forms::NoteMainSyncLoaded(true);
  }
  void Form_Unload(int&) override {
    basCommon::TraceProc(QStringLiteral("frmMainSync:Form_Unload"));
    forms::NoteMainSyncLoaded(false);
    SFMain->Enabled = false;
  }
};
