#pragma once
// Registers the QuickButton runner windows (frmQBExport, frmQBDownload,
// frmQBUpload, frmQBClearPC, frmQBRemote) with the form registry.
void RegisterQuickButtonRunners();
