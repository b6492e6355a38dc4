#pragma once
// What the handheld installation sends: the files of the Install folder for
// the demonstration, live and program-only installs, in sending order, the
// tables the live install sends in its second HotSync, and the version
// check of the program-only install.
#include <QString>
#include <QStringList>

namespace InstallFiles {

// The 47 files of the demonstration install: the live files with the 22
// demonstration databases between places 9 and 10.
const QStringList& DemoInstallFiles();
// The 22 demonstration databases ("EKEM20000_KEMAUDTH.pdb", ...).
const QStringList& DemoDatabases();
// The 25 files of the live install.
const QStringList& LiveInstallFiles();
// The 22 files of the program-only install.
const QStringList& ProgramInstallFiles();
// The 23 tables of the data folder that the live install tests and sends.
const QStringList& LiveTables();

// The program's version text, "Version 3.07.b5".
QString ProgramVersionText();
// Character 9, then characters 11 and 12 of it: "307".
QString ProgramVersionDigits();

// The message when the handheld's version (V_MAJOR, trimmed) differs from
// the program's; empty when they match (case ignored).
QString VersionMismatchMessage(const QString& handheldVersion);

}  // namespace InstallFiles
