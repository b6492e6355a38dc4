#pragma once
// The program's one way into the help engine. One object, HelpViewer(),
// serves every window: a request sets the values it needs (CHMFile,
// HHTopicURL, the popup values) and calls a display method. Values carry
// over from one request to the next.
//
// The help-button convention of every window is ShowHelpTopic(topic):
//   CHMFile = HHSetHelpFile(1); HHDisplayContents(); HHTopicURL = topic;
//   HHDisplayTopicURL().
#include <QString>

#include "platform/WinApi.h"

class HTMLHelp {
 public:
  using HWND = winapi::HWND;

  // Plain values, read and written as they stand.
  QString CHMFile;
  QString HHALink;
  QString HHDefaultURL;
  QString HHKeyword;
  QString HHMsgText;
  QString HHMsgTitle;
  qint16 HHShowOnTop = 0;
  qint32 HHTopicID = 0;
  QString HHTopicURL;
  QString HHWindow;
  QString HHPopupFile;
  qint32 HHPopupType = 0;  // 1 popup source topic, 2 string table, 4 HHPopupText
  QString HHPopupText;
  qint32 HHPopupID = 0;
  qint32 HHPopupTextColor = 0;
  qint32 HHPopupBackColor = 0;
  qint32 HHPopupCustomTextColor = 0;
  qint32 HHPopupCustomBackColor = 0;
  qint16 HHPopupCustomColors = 0;
  QString HHPopupTextFont;
  QString HHPopupTextSize;
  qint16 HHPopupTextBold = 0;
  qint16 HHPopupTextItalic = 0;
  qint16 HHPopupTextUnderline = 0;

  // Members in the order of the class's method table. CallingForm is a
  // window handle (0 = none).
  void HHDeleteJumpURLSysMenu(HWND HH_hWnd);
  void HHDisplayTopicURL(HWND CallingForm = 0);
  void HHDisplayTopicID(HWND CallingForm = 0);
  void HHDisplaySearch(HWND CallingForm = 0);
  void HHDisplayKeyword(HWND CallingForm = 0);
  void HHDisplayIndex(HWND CallingForm = 0);
  void HHDisplayContents(HWND CallingForm = 0);
  void HHDisplayALink(HWND CallingForm = 0);
  void HHRegister(QString& FileToRegister);
  void HHUnRegister(QString& FileToUnRegister);
  void HHCheckRegistry(const QString& FileToCheck);
  void HHClose();
  // False when the popup failed in a way the caller is told of (type 2
  // with an id the string table lacks).
  bool HHDisplayPopup(HWND CallingForm = 0);
  void HHInvokeWhatsThisHelp(HWND CallingForm);
  qint16 HHVerifyMinConfig(qint32 MinHHVersion, qint32 MinIEVersion);
  // -1 when the file (or a folder, or a wildcard pattern) exists; a name
  // without a folder is first completed in place (registered folder, else
  // the program folder). 0 with a warning otherwise.
  qint16 EnsureFileExists(QString& FileToFind);
  // 1: the program folder's Plovix_Help.chm; 2: its Plovix_Help.txt.
  QString HHSetHelpFile(qint16 intSelHelpFile) const;

  // Read-only values.
  const QString& HHRegFileName() const { return regFileName_; }
  const QString& HHRegFilePath() const { return regFilePath_; }
  qint16 HHRegFileExists() const { return regFileExists_; }
  qint16 HHInstalled();
  QString HHVersion();
  QString IEVersion();
  QString HHFriendlyName();
  QString IEFriendlyName();
  HWND HHWndHandle();

  // The popup font text ("Arial, 8, ascii, "); empty face and size are
  // replaced by "Arial" and "10" and the replacements kept.
  QString PopupFontText();

 private:
  bool HelpFileTest(const QString& file) const;
  bool PopupFileTest(const QString& file) const;
  QString FileText() const;
  HWND Owner(HWND callingForm) const;
  // Steps 1 and 2 of the display methods.
  bool Prepare();
  void ReadHHVersion();
  void ReadIEVersion();

  qint16 installed_ = 0;
  QString regFileName_;
  QString regFilePath_;
  qint16 regFileExists_ = 0;
  QString hhVersion_;
  QString ieVersion_;
  QString hhFriendly_;
  QString ieFriendly_;
  HWND wnd_ = 0;
};

namespace basCommon {

// The one help object, made at the first help request.
HTMLHelp& HelpViewer();
// Forgets it (tests).
void ResetHelpViewer();

// The help button's click: contents, then the topic, in one help window.
void ShowHelpTopic(const QString& topic);

}  // namespace basCommon
