// The payment types editor: the guard on the payment type, writing only
// what changed, the card rule.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "forms/TableRequest.h"
#include "EditingFixture.h"
#include "Typing.h"
#include "editing/frmPay.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"

using namespace basCommon;

namespace {

class PaymentsEditorTest : public EditingTest {};

TEST_F(PaymentsEditorTest, AnEmptyTableShowsOneBlankRecordAndWantsAPaymentType) {
  auto* w = forms::Load<frmPay>();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->lblCount->text(), "1 of 1");
  EXPECT_FALSE(w->optCash->isChecked() || w->optCheck->isChecked() || w->optCard->isChecked());
  EXPECT_EQ(w->cboPayRef->currentText(), "NO");
  EXPECT_EQ(w->cboPayCDet->currentText(), "NO");
  EXPECT_FALSE(w->txtPayCDesc->isEnabled());
  {
    vbmsg::ScopedResponder ok;
    w->cmdOK->click();
    EXPECT_EQ(ok.prompts(), QStringList{"Please select a Payment Type to continue."});
  }
  EXPECT_TRUE(forms::IsLoaded("frmPay"));
  w->cmdCancel->click();  // the blank record was never written: it goes
  EXPECT_EQ(Count("KEMPAY.DBF"), 0);

  w = forms::Load<frmPay>();
  w->optCash->setChecked(true);
  w->cmdOK->click();
  EXPECT_EQ(Count("KEMPAY.DBF"), 1);
  EXPECT_EQ(Field("KEMPAY.DBF", 1, "PAY_CODE"), "CASH");
  EXPECT_EQ(Field("KEMPAY.DBF", 1, "PAY_REF"), "NO");
}

TEST_F(PaymentsEditorTest, OnlyAChangedRecordIsWrittenAndCaseCounts) {
  Add("KEMPAY.DBF", {{{"PAY_CODE", "card"}, {"PAY_REF", "yes"}, {"PAY_CDESC", "Visa"}, {"PAY_CDET", "YES"}},
                     {{"PAY_CODE", "CASH"}, {"PAY_REF", "NO"}}});
  const QByteArray before = ReadAll(Table("KEMPAY.DBF"));
  auto* w = forms::Load<frmPay>();
  EXPECT_TRUE(w->optCard->isChecked());
  EXPECT_TRUE(w->txtPayCDesc->isEnabled());
  w->cmdNext->click();
  w->cmdPrevious->click();
  EXPECT_EQ(ReadAll(Table("KEMPAY.DBF")), before);
  w->txtPayCDesc->setText("VISA");  // a paste changing only the case
  w->cmdNext->click();
  EXPECT_EQ(Field("KEMPAY.DBF", 1, "PAY_CDESC"), "VISA");
  EXPECT_EQ(Field("KEMPAY.DBF", 1, "PAY_CODE"), "CARD");
  w->cmdFirst->click();
  w->optCash->setChecked(true);
  EXPECT_FALSE(w->txtPayCDesc->isEnabled());
  Type(w->txtPayCDesc, "12345678901");
  w->cmdOK->click();
  EXPECT_EQ(Field("KEMPAY.DBF", 1, "PAY_CODE"), "CASH");
  EXPECT_EQ(Field("KEMPAY.DBF", 1, "PAY_CDESC"), "VISA");  // a disabled box takes no keys
}

// The card description box takes 10 characters. Typing an 11th is refused,
// with a word why the first time (further keys only beep); a paste that
// would not fit is not taken at all, so no description is stored cut.
TEST_F(PaymentsEditorTest, TheCardDescriptionTakesTenAndSaysWhyItRefusedMore) {
  Add("KEMPAY.DBF", {{{"PAY_CODE", "CARD"}, {"PAY_REF", "YES"}, {"PAY_CDET", "YES"}}});
  auto* w = forms::Load<frmPay>();
  w->show();
  const auto refusal = [](int wouldBe) {
    return LoadResString(40098).arg(QStringLiteral("Card Description")).arg(10).arg(wouldBe);
  };
  {
    vbmsg::ScopedResponder ok;
    w->txtPayCDesc->setFocus();
    Type(w->txtPayCDesc, "Master Card Gold");
    EXPECT_EQ(w->txtPayCDesc->text(), "Master Car");
    EXPECT_EQ(ok.prompts(), QStringList{refusal(11)});
  }
  {
    vbmsg::ScopedResponder ok;
    QGuiApplication::clipboard()->setText(QStringLiteral("American Express"));
    w->txtPayCDesc->setFocus();
    w->txtPayCDesc->selectAll();
    QTest::keyClick(w->txtPayCDesc, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->txtPayCDesc->text(), "Master Car");  // nothing of the paste taken
    EXPECT_EQ(ok.prompts(), QStringList{refusal(16)});
  }
  w->cmdOK->click();
  EXPECT_EQ(Field("KEMPAY.DBF", 1, "PAY_CDESC"), "Master Car");
}

TEST_F(PaymentsEditorTest, DeleteShowsTheRecordBefore) {
  QList<QList<QPair<QString, QVariant>>> rows;
  for (const char* c : {"CASH", "CHECK", "CARD", "CASH", "CHECK"}) rows.append(QList<QPair<QString, QVariant>>{{"PAY_CODE", QString(c)}});
  Add("KEMPAY.DBF", rows);
  auto* w = forms::Load<frmPay>(forms::RequestFor(forms::Table::Payments, 3));
  vbmsg::ScopedResponder yes([](const vbmsg::Call&) { return vbmsg::vbYes; });
  w->cmdDelete_Click();
  EXPECT_EQ(w->lblCount->text(), "2 of 4");
  w->cmdFirst->click();
  w->cmdDelete_Click();
  EXPECT_EQ(w->lblCount->text(), "1 of 3");
}

}  // namespace
