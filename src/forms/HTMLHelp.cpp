/*
 * Shows HTML Help pages, searches and popups: a caller fills the public fields of an HTMLHelp and
 * calls a display method, which builds a request record and hands it to hh::HtmlHelp. Methods that
 * need the help file run Prepare first, which may replace CHMFile with a full path found through
 * the registry or the program folder. The window handle that comes back is kept in wnd_ for
 * HHWndHandle. Other methods register help files and read component versions through the machine
 * registry. Flags and several results use -1 for true and 0 for false, and HelpViewer shares one
 * instance.
 */
#include "HTMLHelp.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QWhatsThis>
#include <memory>

#include "storage/StorageState.h"
#include "runtime/Files.h"
#include "runtime/FileVersion.h"
#include "platform/HelpEngine.h"
#include "runtime/MachineRegistry.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"

namespace {

// Under this key a value's name is a help file's name and its data is the folder that holds the
// file.
const QString kHelpKey = QStringLiteral("Software\\Microsoft\\Windows\\HTML Help");
const QString kTypeLibKey = QStringLiteral("SOFTWARE\\Classes\\TypeLib\\{ADB880A2-D8FF-11CF-9377-00AA003B7A11}");
const QString kEngineKey = QStringLiteral("CLSID\\{4662DAB0-D393-11D0-9A56-00C04FB68B66}\\InprocServer32");
const QString kBrowserKey = QStringLiteral("CLSID\\{0A89A860-D7B1-11CE-8350-444553540000}\\InProcServer32");

void Box(const QString& text, int icon) {
  vbmsg::MsgBox(text, vbmsg::vbOKOnly + icon, QStringLiteral("HTML Help Class"));
}
void Error(const QString& text) { Box(text, vbmsg::vbCritical); }
void Warning(const QString& text) { Box(text, vbmsg::vbExclamation); }
void Information(const QString& text) { Box(text, vbmsg::vbInformation); }

bool IsBlank(const QString& s) { return s.trimmed().isEmpty(); }

// Either separator counts: stored texts of old use "\", ours "/".
qsizetype LastSeparator(const QString& s) {
  // Gives -1 when neither separator occurs, so AfterLastSeparator then starts at 0 and returns the
  // whole text.
  return std::max(s.lastIndexOf(QLatin1Char('\\')), s.lastIndexOf(QLatin1Char('/')));
}
QString AfterLastSeparator(const QString& s) { return s.mid(LastSeparator(s) + 1); }

// A last part with * or ? is matched as a pattern against files and folders, hidden and system
// ones included, and one match is enough. Other paths go straight to files::Exists.
bool PathExists(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString name = AfterLastSeparator(p);
  if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
    const QString folder = files::Find(p.left(p.size() - name.size()));
    QDir d(folder.isEmpty() ? QStringLiteral(".") : folder);
    d.setNameFilters({name});
    d.setFilter(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    return !d.entryList().isEmpty();
  }
  return files::Exists(p);
}

// Pads with zeros up to width but cuts nothing off: with width 2, 0 becomes 00 while 8702 stays
// 8702.
QString TwoDigits(quint32 n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

// The version reading of the help engine or browser component.
void ReadVersion(const QString& key, QString* stored, const QString& notRegistered, const QString& notThere) {
  // The key's default value holds the component's path. Anything from an embedded NUL on is cut
  // off, since a QString would otherwise carry it into the file name.
  QString path = machinereg::Value(machinereg::Hive::ClassesRoot, key, QStringLiteral("@"));
  if (const qsizetype z = path.indexOf(QChar(0)); z >= 0) path.truncate(z);
  if (path.isEmpty()) {
    Error(notRegistered);
    return;
  }
  // Paths here have no short "~" forms to lengthen.
  QString real = path;
  real.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!files::Exists(real)) {
    Error(notThere);
    return;
  }
  fileversion::FixedInfo info{};
  // An unreadable version leaves *stored as it was, without a message; the two failures above show
  // a box and leave it unchanged too.
  if (!fileversion::ReadFixedInfo(files::Find(real), &info)) return;
  // Each 32-bit word packs two 16-bit numbers, the higher one first. For example, ms 0x0004004A
  // and ls 0x21FE0000 give 4, 74, 8702 and 0, which reads 4.74.8702.00.
  const quint32 ms = info[2], ls = info[3];
  const quint32 major = ms >> 16, minor = ms & 0xFFFF, build = ls >> 16, revision = ls & 0xFFFF;
  QString text = QString::number(major) + QLatin1Char('.') + TwoDigits(minor, 2) + QLatin1Char('.');
  // A build of 0, or one of 32768 and up, which turns negative as qint16, is left out and the
  // revision takes four digits: 5.50 with build 0 and revision 7 reads 5.50.0007.
  if (static_cast<qint16>(build) > 0) text += TwoDigits(build, 2) + QLatin1Char('.') + TwoDigits(revision, 2);
  else text += TwoDigits(revision, 4);
  *stored = text;
}

// The whole text must match an entry, so an empty version, or one between two entries, gives
// "unknown" and not the nearest name.
QString Friendly(const QString& version, const QList<QPair<const char*, const char*>>& table) {
  for (const auto& e : table)
    if (version.compare(QLatin1String(e.first), Qt::CaseInsensitive) == 0) return QString::fromLatin1(e.second);
  return QStringLiteral("unknown");
}

const QList<QPair<const char*, const char*>> kEngineNames = {
    {"4.72.7290.00", "1.0"},  {"4.72.7323.00", "1.1"},   {"4.72.7325.00", "1.1a"},
    {"4.72.8164.00", "1.1b"}, {"4.73.8252.00", "1.2"},   {"4.73.8412.00", "1.21"},
    {"4.73.8474.00", "1.21a"}, {"4.73.8561.00", "1.22"}, {"4.74.8566.00", "1.3 Windows 2000 Beta"},
    {"4.74.8637.00", "1.3 IE 5.5 Platform Preview Beta"}, {"4.74.8702.00", "1.3"}};

const QList<QPair<const char*, const char*>> kBrowserNames = {
    {"4.70.1155.0000", "3.0"},
    {"4.70.1158.0000", "3.0 OSR2"},
    {"4.70.1215.0000", "3.02"},
    {"4.70.1300.0000", "3.02"},
    {"4.71.1008.3000", "4.0 PP2"},
    {"4.71.1712.5000", "4.0"},
    {"4.72.2106.7000", "4.01"},
    {"4.72.3110.0300", "4.0 SP1"},
    {"4.72.3612.1707", "4.0 SP2"},
    {"5.00.0518.5000", "5.0 beta 1"},
    {"5.00.0910.1308", "5.0 beta 2"},
    {"5.00.2014.2130", "5.0"},
    {"5.00.2314.1000", "5.0a (Office 2000)"},
    {"5.00.2614.3500", "5.0b (Windows 98 SE)"},
    {"5.00.2717.2000", "5.0c (Icon Security Issue Update)"},
    {"5.00.2721.1400", "5.0d (ImportExport Favorites Issue Update)"},
    {"5.00.2919.800", "5.x (Windows 2000 RC1, build 5.00.2072)"},
    {"5.00.2919.3800", "5.x (Windows 2000 RC2, build 5.00.2128)"},
    {"5.00.2919.6307", "5.01"},
    {"5.50.3825.1300", "5.5 Platform Preview"}};

// The pointer sits inside a function so that it is built on first use, whatever the order in which
// other files' statics start.
std::unique_ptr<HTMLHelp>& Viewer() {
  static std::unique_ptr<HTMLHelp> v;
  return v;
}

}  // namespace

// Looks at the last three characters alone and shows a warning when they differ; whether the file
// exists is left to EnsureFileExists.
bool HTMLHelp::HelpFileTest(const QString& file) const {
  if (file.right(3).compare(QStringLiteral("chm"), Qt::CaseInsensitive) == 0) return true;
  Warning(file + QStringLiteral(" is not a valid HTML Help file."));
  return false;
}

bool HTMLHelp::PopupFileTest(const QString& file) const {
  if (file.right(3).compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0) return true;
  Warning(QStringLiteral("The file specified as the text popup source, '") + file +
          QStringLiteral("', is not a valid popup file."));
  return false;
}

// HTML Help takes the window type after a ">" behind the file: guide.chm with HHWindow main gives
// guide.chm>main. Call it after Prepare, which may still change CHMFile.
QString HTMLHelp::FileText() const { return IsBlank(HHWindow) ? CHMFile : CHMFile + QLatin1Char('>') + HHWindow; }

// With HHShowOnTop at -1 the calling window owns the help window, which keeps help above it;
// otherwise help has no owner.
HTMLHelp::HWND HTMLHelp::Owner(HWND callingForm) const { return HHShowOnTop == -1 ? callingForm : 0; }

// The ending is tested first, so a wrong one costs a single warning and no registry search. On
// success CHMFile may have changed from a bare name to a full path.
bool HTMLHelp::Prepare() { return HelpFileTest(CHMFile) && EnsureFileExists(CHMFile) != 0; }

// Rewrites FileToFind in place: a bare name becomes the registered path, or a path in the program
// folder when it is not registered. A name with a separator is taken as it is. Gives -1 when the
// file exists, else warns and gives 0.
qint16 HTMLHelp::EnsureFileExists(QString& FileToFind) {
  if (LastSeparator(FileToFind) < 0) {
    // HHCheckRegistry calls back into this method, but with a path that contains a separator, so
    // the inner call skips this branch and the recursion ends there.
    HHCheckRegistry(FileToFind);
    FileToFind =
        !regFileName_.isEmpty() ? regFilePath_ + regFileName_ : files::Join(storage::Folders().AppPath, FileToFind);
  }
  if (PathExists(FileToFind)) return -1;
  Warning(QStringLiteral("The file ") + FileToFind + QStringLiteral(" does not exist.") + QChar(10) +
          QStringLiteral("Please make sure the correct path and file name have been specified."));
  return 0;
}

// Returns the path without setting CHMFile; the caller assigns it. A number other than 1 or 2
// gives an empty text, which HelpFileTest turns down.
QString HTMLHelp::HHSetHelpFile(qint16 intSelHelpFile) const {
  switch (intSelHelpFile) {
    case 1: return files::Join(storage::Folders().AppPath, QStringLiteral("Plovix_Help.chm"));
    case 2: return files::Join(storage::Folders().AppPath, QStringLiteral("Plovix_Help.txt"));
    default: return QString();
  }
}

void HTMLHelp::HHDeleteJumpURLSysMenu(HWND HH_hWnd) {
  // Our help window's system menu has no "Jump to URL" entry to remove.
  Q_UNUSED(HH_hWnd);
}

void HTMLHelp::HHDisplayTopicURL(HWND CallingForm) {
  if (!Prepare()) return;
  hh::Data d;
  d.url = HHTopicURL;
  wnd_ = hh::HtmlHelp(Owner(CallingForm), FileText(), hh::HH_DISPLAY_TOPIC, d);
}

// Opens a topic by its context number instead of its address; HHTopicID is passed on as an
// unsigned 32-bit value.
void HTMLHelp::HHDisplayTopicID(HWND CallingForm) {
  if (!Prepare()) return;
  hh::Data d;
  d.id = static_cast<quint32>(HHTopicID);
  wnd_ = hh::HtmlHelp(Owner(CallingForm), FileText(), hh::HH_HELP_CONTEXT, d);
}

// Asks for the search page with no words filled in. The record d holds just the address of q, so q
// has to stay alive until hh::HtmlHelp returns.
void HTMLHelp::HHDisplaySearch(HWND CallingForm) {
  if (!Prepare()) return;
  hh::HH_FTS_QUERY q;
  q.fUniCodeStrings = false;
  q.pszSearchQuery = QString();
  q.iProximity = 0;
  q.fStemmedSearch = false;
  q.fTitleOnly = false;
  q.fExecute = true;
  q.pszWindow = QString();
  hh::Data d;
  d.query = &q;
  wnd_ = hh::HtmlHelp(Owner(CallingForm), FileText(), hh::HH_DISPLAY_SEARCH, d);
}

namespace {
// Builds the record shared by keyword and associative link lookups; the two callers differ in the
// keywords they pass. The window type travels in the record here, which is why they pass plain
// CHMFile and not FileText().
hh::HH_AKLINK LinkRecord(const QString& keywords, const HTMLHelp& h) {
  // Turns an empty but non-null text into a null one, so that an unset field reads as absent to
  // code that tests isNull().
  auto orNull = [](const QString& s) { return s.isEmpty() ? QString() : s; };
  hh::HH_AKLINK k;
  k.fReserved = false;
  k.pszKeywords = keywords;
  k.pszUrl = orNull(h.HHDefaultURL);
  k.pszMsgText = orNull(h.HHMsgText);
  k.pszMsgTitle = orNull(h.HHMsgTitle);
  k.pszWindow = IsBlank(h.HHWindow) ? QString() : h.HHWindow;
  k.fIndexOnFail = false;
  return k;
}
}  // namespace

// The file is opened first because an HTML Help keyword lookup expects a help window to be there
// already. wnd_ ends up with the handle from the second call.
void HTMLHelp::HHDisplayKeyword(HWND CallingForm) {
  if (!Prepare()) return;
  wnd_ = hh::HtmlHelp(Owner(CallingForm), CHMFile, hh::HH_DISPLAY_TOPIC);
  const hh::HH_AKLINK k = LinkRecord(HHKeyword, *this);
  hh::Data d;
  d.link = &k;
  wnd_ = hh::HtmlHelp(Owner(CallingForm), CHMFile, hh::HH_KEYWORD_LOOKUP, d);
}

void HTMLHelp::HHDisplayIndex(HWND CallingForm) {
  if (!Prepare()) return;
  const HWND h = hh::HtmlHelp(Owner(CallingForm), FileText(), hh::HH_DISPLAY_INDEX);
  // With a blank HHWindow the new handle is not stored, and wnd_ keeps what an earlier call left
  // there.
  if (!IsBlank(HHWindow)) wnd_ = h;
}

void HTMLHelp::HHDisplayContents(HWND CallingForm) {
  if (!Prepare()) return;
  wnd_ = hh::HtmlHelp(Owner(CallingForm), FileText(), hh::HH_DISPLAY_TOC);
}

// Goes straight to the lookup, without the opening call that HHDisplayKeyword makes first.
void HTMLHelp::HHDisplayALink(HWND CallingForm) {
  if (!Prepare()) return;
  const hh::HH_AKLINK k = LinkRecord(HHALink, *this);
  hh::Data d;
  d.link = &k;
  wnd_ = hh::HtmlHelp(Owner(CallingForm), CHMFile, hh::HH_ALINK_LOOKUP, d);
}

// Answers through fields: regFileName_ and regFilePath_ hold the matching entry, or are empty when
// the file is not registered, and regFileExists_ is -1 when the registered file is really there.
// An empty argument changes nothing, so the fields still describe the check before.
void HTMLHelp::HHCheckRegistry(const QString& FileToCheck) {
  if (FileToCheck.isEmpty()) return;
  regFileExists_ = 0;
  const QString name = AfterLastSeparator(FileToCheck);
  for (const auto& v : machinereg::Values(machinereg::Hive::LocalMachine, kHelpKey)) {
    if (v.first.compare(name, Qt::CaseInsensitive) != 0) continue;
    regFileName_ = v.first;
    regFilePath_ = v.second;
    QString full = regFilePath_ + QLatin1Char('/') + regFileName_;
    if (regFilePath_.endsWith(QLatin1Char('/')) || regFilePath_.endsWith(QLatin1Char('\\')))
      full = regFilePath_ + regFileName_;
    // A registered file that is missing shows the warning of EnsureFileExists, yet its name and
    // folder stay set, so it still counts as registered.
    if (EnsureFileExists(full) != 0) regFileExists_ = -1;
    return;
  }
  regFileName_.clear();
  regFilePath_.clear();
}

// Does nothing beyond a message when the name is registered already, whatever folder that entry
// points to. On success the caller's FileToRegister is cut down to the bare file name.
void HTMLHelp::HHRegister(QString& FileToRegister) {
  if (FileToRegister.isEmpty() || !HelpFileTest(FileToRegister)) return;
  HHCheckRegistry(FileToRegister);
  if (!regFileName_.isEmpty()) {
    Information(QStringLiteral("The file ") + FileToRegister + QStringLiteral(" is already registered.  ") +
                QStringLiteral("HHRegister will not be run as no action need be taken."));
    return;
  }
  // Kept because EnsureFileExists may rewrite FileToRegister, while the stored folder comes from
  // what the caller passed.
  const QString asGiven = FileToRegister;
  if (!HelpFileTest(FileToRegister) || EnsureFileExists(FileToRegister) == 0) return;
  const QString name = AfterLastSeparator(FileToRegister);
  // The folder keeps its closing separator, which EnsureFileExists needs when it joins folder and
  // name: C:\Docs\Guide.chm has 17 characters, less 9 for the name leaves the 8 of C:\Docs\.
  const QString folder = asGiven.left(std::max<qsizetype>(0, asGiven.size() - name.size()));
  if (!machinereg::SetValue(machinereg::Hive::LocalMachine, kHelpKey, name, folder)) {
    Warning(QStringLiteral("HTML Help Class: HHRegister Error"));
    // Reads the registry again so that the registration fields show what is stored there after the
    // failed write.
    HHCheckRegistry(name);
    return;
  }
  FileToRegister = name;
}

void HTMLHelp::HHUnRegister(QString& FileToUnRegister) {
  if (FileToUnRegister.isEmpty() || !HelpFileTest(FileToUnRegister)) return;
  HHCheckRegistry(FileToUnRegister);
  if (regFileName_.isEmpty()) {
    Information(QStringLiteral("The file ") + FileToUnRegister + QStringLiteral(" is not registered.  ") +
                QStringLiteral("HHUnRegister will not be run as no action need be taken."));
    return;
  }
  // The registry value is named by the bare file name, so the folder has to go before the delete.
  // The caller's variable is changed with it.
  FileToUnRegister = AfterLastSeparator(FileToUnRegister);
  machinereg::DeleteValue(machinereg::Hive::LocalMachine, kHelpKey, FileToUnRegister);
  // Brings the registration fields up to date; once the value is gone, this clears the name and
  // the folder.
  HHCheckRegistry(FileToUnRegister);
}

// Closes all help windows, not just the last one opened. wnd_ is left alone; HHWndHandle finds out
// with IsWindow that its window is gone.
void HTMLHelp::HHClose() { hh::HtmlHelp(0, QString(), hh::HH_CLOSE_ALL); }

// Builds the font text in HTML Help's order of face, size, character set and styles: bold and
// italic on the defaults give "Arial, 10, ascii, Bold Italic ". Empty font fields are filled with
// their defaults for good, not just for this text.
QString HTMLHelp::PopupFontText() {
  if (HHPopupTextFont.isEmpty()) HHPopupTextFont = QStringLiteral("Arial");
  if (HHPopupTextSize.isEmpty()) HHPopupTextSize = QStringLiteral("10");
  QString t = HHPopupTextFont + QStringLiteral(", ") + HHPopupTextSize + QStringLiteral(", ascii, ");
  if (HHPopupTextBold == -1) t += QStringLiteral("Bold ");
  if (HHPopupTextItalic == -1) t += QStringLiteral("Italic ");
  if (HHPopupTextUnderline == -1) t += QStringLiteral("Underline");
  return t;
}

// HHPopupType picks the source: 1 a numbered entry of a text file inside the help file, 2 a string
// resource, 4 the text in HHPopupText. The result is false just for a missing string resource; the
// other ways out give true, even where no popup is shown.
bool HTMLHelp::HHDisplayPopup(HWND CallingForm) {
  if (HHPopupType == 0) return true;
  // Type 1 alone reads from the help file, so the other types work without one.
  if (HHPopupType == 1 && !Prepare()) return true;
  hh::HH_POPUP p;
  p.hinst = 0;
  p.pt = QCursor::pos();
  switch (HHPopupType) {
    case 1: p.idString = static_cast<quint32>(HHPopupID); break;
    case 2:
      if (!HasResString(HHPopupID)) return false;
      p.pszText = LoadResString(HHPopupID);
      break;
    case 4:
      if (HHPopupText.isEmpty()) return true;
      p.pszText = HHPopupText;
      break;
    default: break;
  }
  p.clrForeground = HHPopupCustomColors == -1 ? HHPopupCustomTextColor : HHPopupTextColor;
  p.clrBackground = HHPopupCustomColors == -1 ? HHPopupCustomBackColor : HHPopupBackColor;
  // Margins of -1 ask HTML Help for its default ones. Two points are used because QRect(-1, -1,
  // -1, -1) would read the last two as width and height and make right and bottom -3.
  p.rcMargins = QRect(QPoint(-1, -1), QPoint(-1, -1));
  p.pszFont = PopupFontText();
  hh::Data d;
  d.popup = &p;
  if (HHPopupType == 1) {
    if (!PopupFileTest(HHPopupFile)) return true;
    // The "::/" leads to a file inside the compiled help, as in guide.chm::/popups.txt.
    hh::HtmlHelp(CallingForm, CHMFile + QStringLiteral("::/") + HHPopupFile, hh::HH_DISPLAY_TEXT_POPUP, d);
  } else if (HHPopupType == 2 || HHPopupType == 4) {
    hh::HtmlHelp(CallingForm, QString(), hh::HH_DISPLAY_TEXT_POPUP, d);
  } else {
    return true;
  }
  // Colours and font last for one popup and must be set again before the next. The type, the text,
  // the ID and the custom colour switch stay, and the early returns above skip this reset.
  HHPopupCustomTextColor = HHPopupCustomBackColor = HHPopupTextColor = HHPopupBackColor = 0;
  HHPopupTextFont = QStringLiteral("Arial");
  HHPopupTextSize = QStringLiteral("10");
  HHPopupTextBold = HHPopupTextItalic = HHPopupTextUnderline = 0;
  return true;
}

// Qt's mode covers the whole application, so the calling window plays no part.
void HTMLHelp::HHInvokeWhatsThisHelp(HWND CallingForm) {
  Q_UNUSED(CallingForm);
  QWhatsThis::enterWhatsThisMode();
}

// Judges by the type library's registry key alone and looks it up again at each call; no component
// file is opened.
qint16 HTMLHelp::HHInstalled() {
  installed_ = machinereg::KeyExists(machinereg::Hive::LocalMachine, kTypeLibKey) ? -1 : 0;
  return installed_;
}

void HTMLHelp::ReadHHVersion() {
  ReadVersion(kEngineKey, &hhVersion_,
              QStringLiteral("Hhctrl.ocx is not registered.  ") + QStringLiteral("Please install HTML Help."),
              QStringLiteral("Hhctrl.ocx is not in its registered location.  ") +
                  QStringLiteral("Please reinstall HTML Help."));
}

void HTMLHelp::ReadIEVersion() {
  ReadVersion(kBrowserKey, &ieVersion_,
              QStringLiteral("Shdocvw.dll is not registered.  ") + QStringLiteral("Please install Internet Explorer."),
              QStringLiteral("Internet Explorer is not in its registered location.  ") +
                  QStringLiteral("Please reinstall Internet Explorer."));
}

// Reads the version afresh each time, unlike HHFriendlyName, which reuses a version already
// stored. When the reading fails, the earlier text is returned.
QString HTMLHelp::HHVersion() {
  ReadHHVersion();
  return hhVersion_;
}

QString HTMLHelp::IEVersion() {
  ReadIEVersion();
  return ieVersion_;
}

QString HTMLHelp::HHFriendlyName() {
  if (hhVersion_.isEmpty()) ReadHHVersion();
  hhFriendly_ = Friendly(hhVersion_, kEngineNames);
  return hhFriendly_;
}

QString HTMLHelp::IEFriendlyName() {
  if (ieVersion_.isEmpty()) ReadIEVersion();
  ieFriendly_ = Friendly(ieVersion_, kBrowserNames);
  return ieFriendly_;
}

// The minimums are codes, not version numbers: 16 to 26 pick an engine entry and 256 to 273 a
// browser entry. Both components must reach their minimum for -1.
qint16 HTMLHelp::HHVerifyMinConfig(qint32 MinHHVersion, qint32 MinIEVersion) {
  ReadHHVersion();
  ReadIEVersion();
  static const char* const engine[] = {"4.72.7290", "4.72.7323", "4.72.7325", "4.72.8164.0",
                                       "4.73.8252", "4.73.8412", "4.73.8474", "4.73.8561",
                                       "4.74.8566", "4.74.8637", "4.74.8702"};
  static const char* const browser[] = {"4.70.1155",      "4.70.1158",      "4.70.1215",      "4.70.1300",
                                        "4.71.1008.3",    "4.71.1712.5",    "4.72.2106.7",    "4.72.3110.03",
                                        "4.72.3612.1707", "5.00.0518.5",    "5.00.0910.1308", "5.00.2014.213",
                                        "5.00.2314.1000", "5.00.2614.3500", "5.0.2717.2000",  "5.00.2721.1400",
                                        "5.00.2919.800",  "5.00.2919.3800"};
  bool hhOk = false, ieOk = false;
  // The versions are compared as text, character by character. Code 22 picks engine[6], 4.73.8474,
  // and an installed 4.74.8702.00 passes at the second digit of 74. A code out of range fails the
  // check and sets the stored version to "unknown".
  if (MinHHVersion >= 16 && MinHHVersion <= 26)
    hhOk = hhVersion_.compare(QLatin1String(engine[MinHHVersion - 16]), Qt::CaseInsensitive) >= 0;
  else
    hhVersion_ = QStringLiteral("unknown");
  if (MinIEVersion >= 256 && MinIEVersion <= 273)
    ieOk = ieVersion_.compare(QLatin1String(browser[MinIEVersion - 256]), Qt::CaseInsensitive) >= 0;
  else
    ieVersion_ = QStringLiteral("unknown");
  hhFriendly_ = Friendly(hhVersion_, kEngineNames);
  ieFriendly_ = Friendly(ieVersion_, kBrowserNames);
  return hhOk && ieOk ? -1 : 0;
}

// Gives a handle just while its window exists. A closed window is forgotten here, so the next call
// reports that there is no handle at all.
HTMLHelp::HWND HTMLHelp::HHWndHandle() {
  if (wnd_ == 0) {
    Information(QStringLiteral("No HTML Help window handle to retrieve."));
    return 0;
  }
  if (!winapi::IsWindow(wnd_)) {
    Information(QStringLiteral("The last HTML Help window opened has been closed."));
    wnd_ = 0;
    return 0;
  }
  return wnd_;
}

namespace basCommon {

// The viewer is made on first use and its fields carry over from one caller to the next. The
// reference is valid until ResetHelpViewer destroys the object.
HTMLHelp& HelpViewer() {
  if (!Viewer()) Viewer() = std::make_unique<HTMLHelp>();
  return *Viewer();
}

void ResetHelpViewer() { Viewer().reset(); }

// The topic comes after the contents so that it is the page left showing. The file is set anew at
// each call, since the shared viewer may have been pointed at another one.
void ShowHelpTopic(const QString& topic) {
  HTMLHelp& h = HelpViewer();
  h.CHMFile = h.HHSetHelpFile(1);
  h.HHDisplayContents();
  h.HHTopicURL = topic;
  h.HHDisplayTopicURL();
}

}  // namespace basCommon
