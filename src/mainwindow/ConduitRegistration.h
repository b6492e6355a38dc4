#pragma once
// "Update PC Hotsync Users": runs the conduit installer rdkinst of Install/
// (our own program, see handheldsim/rdkinst.cpp) with its fixed
// command line and follows it through its windows, answering HotSync
// Manager's "Exit Hotsync Manager" question with one Enter.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace basCommon {

// The installer's arguments, in order.
QStringList RegistrationArguments();

// frmMain1.mnuUpdateReg_Click after its trace; owner owns the question.
void UpdateHotSyncRegistration(QWidget* owner);

// Starts a program with arguments in a folder, never through a shell;
// false when no process was made. Tests replace it; an empty one restores
// the real start.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& args, const QString& dir)>;
void SetProgramStarter(ProgramStarter starter);
// True while an installer of the real start still runs (it goes on after
// the waits, registering and restarting HotSync Manager).
bool RegistrationInstallerRunning();
// How long each of the three waits for the installer's windows may last
// (milliseconds; 120 seconds unless set).
void SetRegistrationWaitLimit(int ms);

}  // namespace basCommon
