#pragma once
// What the QuickButton runner windows (frmQBExport, frmQBDownload,
// frmQBUpload, frmQBClearPC, frmQBRemote, frmQBImport) share: their
// registration and the question each asks before it runs.
#include <QString>

// Registers the runner windows but the import's with the form registry.
void RegisterQuickButtonRunners();

// "<string askId> <name> - <string thenId>" ("Perform ... - Is that
// correct?") as a Yes/No question; true on Yes.
bool ConfirmQuickButtonRun(int askId, const QString& name, int thenId);
