#pragma once
// Check All: thirteen checks of the Configurator written into one list,
// then one verdict; and the guide page 4's check, its two-check variant.
// The Configurator window's cmdCheckAll_Click, run by hand or unseen by
// frmConfig::RunCheckAllUnseen (the quality-check gate, QualityGate.h),
// calls CheckAll with the window's host; Quick Start page 4's cmdQC_Click
// calls QuickStartCheck with its own.
//
// Order of Check All: the six template checks (Download, Upload, Import,
// Export, Quick Buttons, Unattended Hotsync, through the hook below), the
// Backup row (nothing to check), Customers, Items, Sales Tax, Payments,
// the Printing row (nothing to check), Bar Codes. The Links check is not
// part of it. Only the customer, item, sales tax and payment checks can
// write a "Fatal" row.
//
// Verdicts (the messages in the program's message box):
//  - no "Fatal" row: 50017 "No fatal problems found in data tables!", the
//    results window unloaded unseen, QCWaiting and QCOnLoad clear;
//  - a "Fatal" row: 142 when UAFromMain is -1 (then UAFromMain 0 and
//    QCFatalFound stays set), else 136 (QCFatalFound cleared first unless a
//    requester waits, who reads and clears it); QCWaiting clear; the results
//    window shown with every row, "Warn" rows too; QCOnLoad kept.
// QCFatalFound is cleared when a run starts, so that a "Fatal" row of an
// earlier check run alone never decides this run.
//
// A run asked for while another check runs does nothing but say so
// (50123); QCWaiting is then clear and the verdict NotRun, which the gate takes
// for a refusal.
#include <functional>
#include <optional>

#include "configurator/TemplateChecks.h"

namespace quality {
class CheckHost;
}

namespace configurator {

// Runs one template check (configurator/TemplateChecks.h) with host as its
// host window. Run alone (QCCheckAll clear) the check frames itself: it loads
// the results window, resets the host's counters and at its end shows its
// rows or "No problems found!". Run by Check All (QCCheckAll set) it only
// appends its rows to the host's results, numbered on from
// host.ProblemCount, and shows nothing.
void CheckTemplates(TemplateCheck check, quality::CheckHost& host);

// Tests put their own template checks in place of the real ones (an empty
// function puts the real ones back).
using TemplateChecks = std::function<void(TemplateCheck check, quality::CheckHost& host)>;
void SetTemplateChecks(TemplateChecks checks);

// The Backup and Printing rows' Check (cmdBackup2_Click, cmdPrinter2_Click):
// alone "No problems found!" (50005); in Check All nothing. The Configurator
// unloads the other windows first while no requester waits (the Backup row
// not during Check All). No row, no flag, no results window.
void NothingToCheck(quality::CheckHost& host, bool backupRow);

enum class Verdict { NoFatal, Fatal, NotRun };

// cmdCheckAll_Click with the Configurator's host ("frmConfig").
Verdict CheckAll(quality::CheckHost& host);

// The verdict of the last CheckAll since ForgetLastVerdict; none when no
// Check All ran since (the gate asks, to tell a load that ran nothing).
std::optional<Verdict> LastVerdict();
void ForgetLastVerdict();

// frmQuickStart4.cmdQC_Click with page 4's host ("frmQuickStart4"): the
// other windows unloaded, ReturnForm "frmQuickStart4", the customer and
// item checks into one list; a "Fatal" row always gives 136 and clears
// QCFatalFound; rows without one give 50017 and the results unloaded;
// no row gives 50017, QCWaiting and QCOnLoad clear and the page to the front.
// UAFromMain is neither read nor changed.
Verdict QuickStartCheck(quality::CheckHost& page);

}  // namespace configurator
