/*
 * Builds the file lists of the three installs from one shared head and tail, so that a change to
 * either can reach more than one install. Each list is put together on the first call and handed
 * out by reference afterwards. The version functions cut one fixed text by position and compare
 * the digits with what the handheld reports.
 */
#include "InstallFiles.h"

#include "runtime/ResStrings.h"

namespace InstallFiles {

namespace {
// Order counts here: ProgramInstallFiles takes places 7 and 8 by index and then the first seven,
// so an insertion shifts its choice and a tenth file would miss it.
const QStringList kHead = {"Plovix.prc",           "SF41RDK.prc",          "KEM2_PocketUtils.prc",
                           "KEM2_SerialPort.prc",  "KEM2_SFRecordUtils.prc", "KEM2_Symbol_Control.prc",
                           "KEM2_DP4SF.prc",       "EKEM20000#PLOVIX.prc", "EKEM20000$PLOVIX.pdb"};
const QStringList kTail = {"KEM2_PAG-BPM.prc",     "PageMgr.prc",          "EKEM20000_KEMTPMNT.pdb",
                           "KEM2_SFInkview.prc",   "BPMConfig.prc",        "IrMgr.prc",
                           "BPMGeneric.prc",       "BPMEpson.prc",         "BPMDeskJet.prc",
                           "BPMLaserJet.prc",      "BSSFontDB.pdb",        "KEM2_PrtComm.prc",
                           "EKEM20000_KEMPRN.pdb", "EKEM20000_KEMVER.pdb", "EKEM20000_KEMTEMP.pdb",
                           "KEM2_Screenlock.prc"};
}  // namespace

const QStringList& DemoDatabases() {
  static const QStringList l = [] {
    QStringList out;
    for (const char* t : {"KEMAUDTH", "KEMAUDTL", "KEMBARIN", "KEMCOMP", "KEMCUST", "KEMHELP", "KEMITEM", "KEMORHDR",
                          "KEMORLIN", "KEMPRINT", "KEMSETUP", "KEMTCUST", "KEMTITEM", "KEMAUDHH", "KEMSTAX",
                          "KEMTORLI", "KEMTORHD", "KEMAUDBH", "KEMAUDBL", "KEMPAY", "KEMXPDAT", "KEMLINK"})
      out << QStringLiteral("EKEM20000_%1.pdb").arg(QLatin1String(t));
    return out;
  }();
  return l;
}

const QStringList& DemoInstallFiles() {
  static const QStringList l = kHead + DemoDatabases() + kTail;
  return l;
}

const QStringList& LiveInstallFiles() {
  static const QStringList l = kHead + kTail;
  return l;
}

const QStringList& ProgramInstallFiles() {
  static const QStringList l = [] {
    QStringList out = {kHead[7], kHead[8]};
    out << kHead.mid(0, 7);
    // The three files left out are matched by exact spelling, case included; 9 from the head and
    // 16 - 3 = 13 from the tail make 22.
    for (const QString& f : kTail)
      if (f != QLatin1String("EKEM20000_KEMTPMNT.pdb") && f != QLatin1String("EKEM20000_KEMPRN.pdb") &&
          f != QLatin1String("EKEM20000_KEMTEMP.pdb"))
        out << f;
    return out;
  }();
  return l;
}

const QStringList& LiveTables() {
  static const QStringList l = {"KEMAUDBH.DBF", "KEMAUDBL.DBF", "KEMAUDTH.DBF", "KEMAUDTL.DBF", "KEMAUDHH.DBF",
                                "KEMBARIN.DBF", "KEMCOMP.DBF",  "KEMCUST.DBF",  "KEMHELP.DBF",  "KEMITEM.DBF",
                                "KEMLINK.DBF",  "KEMORHDR.DBF", "KEMORLIN.DBF", "KEMPAY.DBF",   "KEMPRINT.DBF",
                                "KEMSETUP.DBF", "KEMSTAX.DBF",  "KEMTCUST.DBF", "KEMTITEM.DBF", "KEMTORHD.DBF",
                                "KEMTORLI.DBF", "KEMTPMNT.DBF", "KEMXPDAT.DBF"};
  return l;
}

QString ProgramVersionText() { return QStringLiteral("Version 3.07.b5"); }

// Needs one digit before the point and two after: index 8 gives "3", indexes 10 and 11 give "07",
// and the ".b5" ending never enters the comparison.
QString ProgramVersionDigits() {
  const QString v = ProgramVersionText();
  return v.mid(8, 1) + v.mid(10, 2);
}

// A handheld reporting "306" differs from "307", and the message shows 3.06 and then 3.07.b5; an
// empty version differs too, and its number is then left out.
QString VersionMismatchMessage(const QString& handheldVersion) {
  if (ProgramVersionDigits().compare(handheldVersion, Qt::CaseInsensitive) == 0) return QString();
  QString text = LoadResString(120) + QLatin1Char(' ');
  if (!handheldVersion.isEmpty())
    text += handheldVersion.left(1) + QLatin1Char('.') + handheldVersion.right(2) + QLatin1Char(' ');
  return text + LoadResString(121) + QLatin1Char(' ') + ProgramVersionText().mid(8) + LoadResString(122);
}

}  // namespace InstallFiles
