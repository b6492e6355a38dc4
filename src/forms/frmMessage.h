#pragma once
// The program's own question box. The caller loads it, sets the caption,
// the question, the button captions and the help topic, shows it modally
// and reads forms::State().MsgAnswerYes (true: go ahead). MessageFormAsk
// does all of that.
#include <QPixmap>

#include "forms/Forms.h"

class QLabel;
class QPushButton;

class frmMessage : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmMessage";
  frmMessage();

  QLabel* lblMessage;
  QPushButton* cmdYes;
  QPushButton* cmdNo;
  QPushButton* cmdHelp;
  QLabel* lblHelpURL;  // invisible: the help topic, or empty
  QPixmap imgHelp;     // the help icon for painting cmdHelp's face

  void cmdYes_Click();
  void cmdNo_Click();
  void cmdHelp_Click();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;

 private:
  void Form_GotFocus();
};

namespace basCommon {

// The MessageFormAsk protocol: asks question (line breaks start new lines)
// with the buttons captioned by the resource texts yesId and noId (137 and
// 138, or 139 and 140), the Help button when helpTopic is not empty, in a
// box owned by owner (by default the window that asks, vbmsg::BoxOwner, else
// the main window). Returns the answer as a flag: -1 yes, 0 no.
qint16 MessageFormAsk(const QString& question, int yesId, int noId, const QString& helpTopic,
                      QWidget* owner = nullptr);

}  // namespace basCommon
