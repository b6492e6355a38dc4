#pragma once
// The checks of the saved templates: the Configurator's Check buttons of
// its Download, Upload, Import, Export, Quick Buttons and Unattended Hotsync
// rows, the six template checks of Check All and the download check of
// Quick Start page 5.
//
// Each check reads the template files of its folder (never writes one) and
// adds at most one "Warn" row per kind of problem to the host's results
// window, naming every template concerned in the Targets cell (file names
// with their extensions, joined by ", ") under the Source key of its kind:
// "Download", "Upload", "Import", "Export", "QuickButtons", "Unattended".
// No template check writes a "Fatal" row or touches QCFatalFound.
//
// Entry points for the windows:
//  - frmConfig's cmdDownload2_Click ... cmdUA2_Click call
//    RunTemplateCheck(host, kind) with the Configurator's CheckHost
//    (window "frmConfig"); run alone (QCCheckAll clear) the check loads the
//    results window, numbers its rows from 1 and ends with the results
//    shown or "No problems found!", as every check frame does.
//  - Check All calls RunTemplateChecks(host) between quality::BeginSeries
//    and quality::EndSeries (QCCheckAll set): the six checks in Check All's
//    order (download, upload, import, export, QuickButton masters,
//    unattended), each only appending rows numbered on from ProblemCount
//    and showing nothing. The PC backup row's check, which looks at
//    nothing, is the caller's.
//  - Quick Start page 5's cmdQC_Click calls QuickStart5Check(page) with its
//    own host (window "frmQuickStart5"): the download check that always
//    unloads the other windows and brings the page to the front afterwards.
//
// Reading: folders are listed case-blind ("*.dst" also finds "A.DST"),
// regular files only, in name order (case ignored). A file that is not a
// regular file (a FIFO, a device) is never opened, so no check can block. A
// listed template that cannot be read is passed over and the run goes on;
// a file named inside a template that exists but cannot be read counts as
// missing.
#include <QString>
#include <QStringList>

namespace quality {
class CheckHost;
}

namespace configurator {

enum class TemplateCheck { Download, Upload, Import, Export, QuickButtons, Unattended };

// One template check inside the check frame, with host as its host.
void RunTemplateCheck(quality::CheckHost& host, TemplateCheck which);
// The six template checks in Check All's order; for a series.
void RunTemplateChecks(quality::CheckHost& host);
// Quick Start page 5's check: the download check with the page as host,
// trace "frmQuickStart5:cmdQC_Click", the page brought to the front after
// a run alone.
void QuickStart5Check(quality::CheckHost& page);

// The readers under the checks, one list each (without the trailing ", ").
namespace templatecheck {

// The regular files of folder matching pattern ("*.dct"), case ignored,
// sorted by name (case ignored).
QStringList ListTemplates(const QString& folder, const QString& pattern);
// The lines of a regular file; false when it is none or cannot be read.
bool ReadTemplate(const QString& path, QStringList* lines);

// Table-selection templates of pattern in folder that choose no table (no
// line that begins with one of captions and ends in the digit 1).
QStringList BlankTableSelections(const QString& folder, const QString& pattern, const QStringList& captions);
// Import templates (".cst" then ".itm") whose data file does not open in
// dataIn; dataFiles gets the names tested, one per template.
QStringList MissingImportFiles(const QString& folder, const QString& dataIn, QStringList* dataFiles);
// Export templates whose first line is "Filename=" with nothing after it.
QStringList BlankExportFiles(const QString& folder);

// A master line's value: from character 20 up to the first ";" at or after
// it, trimmed of spaces; false when the line has no ";" there.
bool MasterValue(const QString& line, QString* value);
struct MasterFindings {
  QStringList blank;    // no line with a value ("None" counts as one)
  QStringList missing;  // a value naming no readable file of the kind's folder
};
MasterFindings CheckMasters(const QString& mastersFolder, const QString& importFolder, const QString& exportFolder,
                            const QString& clearPCFolder);

struct UnattendedFindings {
  QStringList noAction;     // no Download=, Upload= or Clear= True
  QStringList noTemplates;  // all three template names blank
  QStringList missing;      // a named template without its file
};
UnattendedFindings CheckUnattended(const QString& folder, const QString& downloadFolder,
                                   const QString& uploadFolder);

}  // namespace templatecheck
}  // namespace configurator
