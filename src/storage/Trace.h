#pragma once
// The procedure trace: the last 301 procedures entered, newest first, kept
// in memory and mirrored to Events.log in the program folder.
#include <QAnyStringView>
#include <QString>
#include <array>

namespace basCommon {

constexpr int kTraceSize = 301;
extern std::array<QString, kTraceSize> TraceRing;

// Every procedure that does work calls this first with "Object:Procedure"
// ("frmMain1:Form_Load"; handlers as "frmMain1:mnuExit_Click"). Three
// objects keep their own spelling: "frmEditStax", "frmConfigStax", and
// "frmExport" in SortOrHdrFile, SortOrLinFile and QualityCheckOrders.
//
// Records name as the newest entry and rewrites Events.log (301 CR LF lines).
// A failure to write the file is swallowed: the trace never stops the work
// it records.
void TraceProc(const QString& name);
// The same for "object:procedure".
void TraceProc(QAnyStringView object, QAnyStringView procedure);

// A form's trace, named once in its file: Trace("Form_Load") records
// "frmConfig:Form_Load".
struct FormTrace {
  const char* object;
  void operator()(QAnyStringView procedure) const { TraceProc(QLatin1String(object), procedure); }
};

// Fills TraceRing from Events.log; a missing or unreadable file leaves it
// empty. Called once at start-up, before the first TraceProc.
void LoadTrace();

// Empties the ring (tests).
void ResetTrace();

}  // namespace basCommon
