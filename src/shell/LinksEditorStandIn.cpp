/*
 * Shows one record of the KEMLINK table as a line of text in a form with a single label. Form_Load
 * opens the table, moves to the record StartRecord asks for, joins its fields into the label and
 * closes the table; a failed open puts the error text there instead.
 */
#include "LinksEditorStandIn.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/Files.h"
#include "storage/DBFEdit.h"
#include "storage/ModuleVars.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

using namespace basCommon;

LinksEditorStandIn::LinksEditorStandIn() : Form(QString::fromLatin1(kName)) {
  lblRecord = new QLabel(this);
  lblRecord->setObjectName(QStringLiteral("lblRecord"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblRecord);
}

void LinksEditorStandIn::Form_Load() {
  TraceProc(QStringLiteral("frmChgLink:Form_Load"));
  DBFEdit t;
  if (!t.FileOpen(files::Find(DBFPath + tableset::KEMLINK))) {
    lblRecord->setText(t.LastError());
    return;
  }
  if (t.NoRecords == 0) t.Go(-5);
  t.Go(StartRecord != 0 ? StartRecord : -1);
  // Read back from the table, since StartRecord may be 0 and the -1 passed to Go is a command, not
  // a record number.
  shown_ = t.RecordNumber();
  QStringList fields;
  for (int k = 1; k <= t.NoFields(); ++k)
    fields << t.FieldName(k).remove(QChar(0)) + QLatin1Char('=') + t.GetData(k).toString().trimmed();
  t.FileClose();
  lblRecord->setText(QStringLiteral("%1: %2").arg(shown_).arg(fields.join(QLatin1Char(' '))));
}

void LinksEditorStandIn::Form_Unload(int& Cancel) {
  Q_UNUSED(Cancel);
  ChildFormOpen = 0;
}

void RegisterLinksEditorStandIn() {
  forms::Register<LinksEditorStandIn>(forms::Kind::StandIn);
}
