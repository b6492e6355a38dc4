#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "ViewingFixture.h"
#include "Waits.h"
#include "forms/FormUtils.h"
#include "platform/Screen.h"
#include "platform/vbalGrid.h"
#include "storage/Trace.h"
#include "viewing/frmView.h"
#include "viewing/frmViewData.h"
#include "viewing/frmViewGrid.h"
#include "viewing/frmViewSign.h"

using namespace basCommon;

namespace {

class RecordViewer : public ViewingTest {
 protected:
  frmViewData* Open(qint16* flag, qint32 start = 0) {
    ClearTableFlags();
    *flag = -1;
    StartRecord = start;
    forms::Show(QStringLiteral("frmViewData"));
    return forms::Find<frmViewData>();
  }
  static QList<bool> Buttons(frmViewData* f) {
    return {f->cmdFirst->isEnabled(), f->cmdPrevious->isEnabled(), f->cmdNext->isEnabled(), f->cmdLast->isEnabled()};
  }
};

TEST_F(RecordViewer, CustomersShowThirteenLabelledRowsWithoutTheSystemField) {
  Fill("KEMCUST.DBF", {{{"C_SEARCH", "ACME"}, {"C_CODE", "C1"}, {"C_NAME", "Acme Ltd"}, {"C_ALTSRCH", "secret"}}});
  frmViewData* f = Open(&TblCust);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("View Customers"));
  ASSERT_EQ(f->lblOrHdr.size(), 13);
  QStringList labels;
  for (QLabel* l : f->lblOrHdr) labels << l->text();
  EXPECT_EQ(labels.mid(0, 4), (QStringList{"Search Value:", "Code:", "Phone:", "Company:"}));
  EXPECT_EQ(labels[9], QStringLiteral("Name:"));
  EXPECT_EQ(f->txtOrHdr[0]->text(), QStringLiteral("ACME"));
  EXPECT_EQ(f->txtOrHdr[3]->text(), QStringLiteral("Acme Ltd"));
  for (QLineEdit* t : f->txtOrHdr) EXPECT_NE(t->text(), QStringLiteral("secret"));
  EXPECT_TRUE(f->txtOrHdr[0]->isReadOnly());
  // The labels are mapped once; mapping them again changes nothing.
  f->DisplayFriendlyFieldNames();
  EXPECT_EQ(f->lblOrHdr[3]->text(), QStringLiteral("Company:"));
  EXPECT_FALSE(f->cmdEdit->isHidden());
  EXPECT_TRUE(f->vsbVScroll->isHidden());
}

TEST_F(RecordViewer, OrderHeadersScrollInWholeRowsAndOrderLinesFitWithoutTheBar) {
  FillNumbered("KEMORHDR.DBF", "H_ORDCODE", 1);
  frmViewData* f = Open(&TblOrHdr);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->lblOrHdr.size(), 56);
  EXPECT_EQ(screen::HeightOf(f->picFields), 555 + 55 * 360);
  EXPECT_FALSE(f->vsbVScroll->isHidden());
  EXPECT_EQ(f->vsbVScroll->maximum(), 555 + 55 * 360 - 180);
  EXPECT_TRUE(f->cmdEdit->isHidden());
  for (const auto& [value, top] : {std::pair{400, -360}, {719, -360}, {720, -720}, {0, 0}}) {
    f->vsbVScroll->setValue(value);
    EXPECT_EQ(screen::TopOf(f->picFields), top) << value;
  }
  f->Unload();
  f = Open(&TblOrLin);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lblOrHdr.size(), 17);
  EXPECT_TRUE(f->vsbVScroll->isHidden());
}

TEST_F(RecordViewer, TheCounterAndButtonsFollowThePosition) {
  FillNumbered("KEMCUST.DBF", "C_CODE", 120);
  frmViewData* f = Open(&TblCust, 5);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lblCount->text(), QStringLiteral("5 of 120"));
  EXPECT_EQ(f->txtOrHdr[1]->text(), QStringLiteral("R5"));
  EXPECT_EQ(Buttons(f), (QList<bool>{true, true, true, true}));
  f->cmdLast->click();
  EXPECT_EQ(f->lblCount->text(), QStringLiteral("120 of 120"));
  EXPECT_EQ(Buttons(f), (QList<bool>{true, true, false, false}));
  f->cmdPrevious->click();
  EXPECT_EQ(f->txtOrHdr[1]->text(), QStringLiteral("R119"));
  EXPECT_EQ(TraceRing[0], QStringLiteral("frmViewData:DisplayData"));
  f->Unload();

  f = Open(&TblCust, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lblCount->text(), QStringLiteral("1 of 120"));
  EXPECT_EQ(Buttons(f), (QList<bool>{false, false, true, true}));
  f->Unload();

  FillNumbered("KEMSTAX.DBF", "ST_CODE", 1);
  f = Open(&TblStax);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lblCount->text(), QStringLiteral("1 of 1"));
  EXPECT_EQ(Buttons(f), (QList<bool>{false, false, false, false}));
  f->Unload();

  f = Open(&TblPRN);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lblCount->text(), QStringLiteral("No records to display!"));
  EXPECT_EQ(Buttons(f), (QList<bool>{false, false, false, false}));
  for (QLineEdit* t : f->txtOrHdr) EXPECT_TRUE(t->text().isEmpty());
}

TEST_F(RecordViewer, ARecordBeyondTheTableOpensRecordOne) {
  // The table may have shrunk since the opener counted its records.
  FillNumbered("KEMCUST.DBF", "C_CODE", 3);
  for (qint32 start : {4, 500, -2}) {
    frmViewData* f = Open(&TblCust, start);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblCount->text(), QStringLiteral("1 of 3")) << start;
    EXPECT_EQ(f->txtOrHdr[1]->text(), QStringLiteral("R1")) << start;
    EXPECT_EQ(Buttons(f), (QList<bool>{false, false, true, true})) << start;
    f->Unload();
  }
  frmViewData* f = Open(&TblPRN, 4);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lblCount->text(), QStringLiteral("No records to display!"));
  EXPECT_EQ(Buttons(f), (QList<bool>{false, false, false, false}));
}

namespace {
// The editors live in another folder; a plain window under each name shows
// which one was opened.
void RegisterEditorProbes() {
  for (const char* name : {"frmEditCust", "frmEditItem", "frmEditSTax", "frmCompany", "frmChgLink", "frmPay",
                           "frmPrinter", "frmChSetup"}) {
    const QString n = QLatin1String(name);
    if (!forms::IsRegistered(n)) forms::Register(n, [n] { return new Form(n); });
  }
}
}  // namespace

TEST_F(RecordViewer, EditAndViewTableHandTheShownRecordOn) {
  RegisterEditorProbes();
  FillNumbered("KEMCUST.DBF", "C_CODE", 9);
  frmViewData* f = Open(&TblCust, 7);
  ASSERT_NE(f, nullptr);
  f->cmdEdit->click();
  EXPECT_EQ(StartRecord, 7);
  EXPECT_EQ(forms::LoadedNames(), QStringList{"frmEditCust"});
  forms::UnloadAllExcept({});

  const struct {
    qint16* flag;
    bool edit;
  } tables[] = {{&TblOrHdr, false},    {&TblOrLin, false},   {&TblOrHdrAudt, false}, {&TblOrLinAudt, false},
                {&TblHHTotals, false}, {&TblCust, true},     {&TblItem, true},       {&TblBarIn, false},
                {&TblStax, true},      {&TblCompany, true},  {&TblLinks, true},      {&TblPayments, true},
                {&TblPrinter, true},   {&TblSetup, true},    {&TblPRN, false}};
  for (const auto& t : tables) {
    f = Open(t.flag);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(!f->cmdEdit->isHidden(), t.edit) << f->windowTitle().toStdString();
    f->Unload();
  }

  f = Open(&TblCust, 3);
  ASSERT_NE(f, nullptr);
  f->cmdGridView->click();
  EXPECT_EQ(StartRecord, 3);
  EXPECT_EQ(TblCust, -1);
  frmViewGrid* g = forms::Find<frmViewGrid>();
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmViewData")));
  EXPECT_EQ(g->FG1->SelectedRow(), 3);
}

TEST_F(RecordViewer, HelpTopicsFollowTheFlagOrder) {
  const struct {
    qint16* flag;
    const char* topic;
  } cases[] = {{&TblPayments, "Payments.htm"},     {&TblHHTotals, "VIEW_TOTALS_Screen.htm"},
               {&TblSetup, "Change_the_Setup_Tables_to_Match_Your_Company._.htm"},
               {&TblOrLin, "Transaction_Tables.htm"}, {&TblPCTotals, "INTRODUCTION.htm"}};
  for (const auto& c : cases) {
    ClearTableFlags();
    *c.flag = -1;
    EXPECT_EQ(frmViewData::HelpTopic(), QLatin1String(c.topic));
  }
}

class TableChooser : public ViewingTest {};

TEST_F(TableChooser, EachButtonLeavesExactlyItsFlagAndOpensItsViewer) {
  forms::Show(QStringLiteral("frmView"));
  frmView* v = forms::Find<frmView>();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->windowTitle(), QStringLiteral("View PC Tables"));
  EXPECT_FALSE(v->windowFlags() & Qt::WindowCloseButtonHint);
  const QList<QPushButton*> buttons = v->TableButtons();
  ASSERT_EQ(buttons.size(), 16);
  qint16* const flags[] = {&TblCompany, &TblLinks,  &TblPayments, &TblPrinter,  &TblStax,     &TblSetup,
                           &TblCust,    &TblItem,   &TblBarIn,    &TblOrHdr,    &TblOrLin,    &TblPCTotals,
                           &TblOrHdrAudt, &TblOrLinAudt, &TblHHTotals, &TblPRN};
  qint16* const all[] = {&TblOrHdr, &TblOrLin, &TblOrHdrAudt, &TblOrLinAudt, &TblHHTotals, &TblCompany,
                         &TblPrinter, &TblSetup, &TblCust, &TblItem, &TblBarIn, &TblPCTotals,
                         &TblStax, &TblPayments, &TblLinks, &TblPRN, &TblRestore};
  for (int i = 0; i < 16; ++i) {
    TblRestore = -1;
    StartRecord = 9;
    bool gridWasModal = false;
    QTimer poll;
    if (flags[i] == &TblPCTotals) {
      // Once the grid is up it blocks the chooser; OK closes it.
      poll.setInterval(20);
      QObject::connect(&poll, &QTimer::timeout, [&] {
        frmViewGrid* g = forms::Find<frmViewGrid>();
        if (!g || !g->isVisible()) return;
        gridWasModal = QApplication::activeModalWidget() == g;
        g->cmdOK->click();
      });
      poll.start();
    }
    buttons[i]->click();
    poll.stop();
    EXPECT_EQ(StartRecord, 0) << i;
    int set = 0;
    for (qint16* f : all) set += *f != 0;
    if (flags[i] == &TblPCTotals) {
      EXPECT_TRUE(gridWasModal);
      EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmViewData")));
      EXPECT_EQ(set, 0);  // the grid's unload clears the PC totals flag
    } else {
      EXPECT_EQ(*flags[i], -1) << i;
      EXPECT_EQ(set, 1) << i;
      EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmViewData"))) << i;
    }
  }
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmView")));
  v->cmdCancel->click();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmView")));
}

class SignatureViewer : public ViewingTest {
 protected:
  void SetUp() override {
    ViewingTest::SetUp();
    Fill("KEMORHDR.DBF", {{{"H_ORDCODE", "A1    "}, {"H_CUSTCODE", "C1"}, {"H_BILLNAME", "Ann"}, {"H_ORDDATE", "20261215"}},
                          {{"H_ORDCODE", "A2"}, {"H_CUSTCODE", "C2"}},
                          {{"H_ORDCODE", "A3"}, {"H_CUSTCODE", "C3"}},
                          {{"H_ORDCODE", "A4"}, {"H_CUSTCODE", "C4"}},
                          {{"H_ORDCODE", "../A5"}, {"H_CUSTCODE", "C5"}}});
    // A4 has a picture but its header is deleted.
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(Table("KEMORHDR.DBF")));
    t.Go(4);
    t.DeleteRecord();
    t.FileClose();
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (const char* name : {"A1.bmp", "A3.bmp", "A4.bmp"}) picture.save(ImagesPath + QLatin1String(name), "BMP");
    picture.save(ImagesPath + QStringLiteral("A2"), "BMP");  // no extension: not a signature
    picture.save(DBFPath + QStringLiteral("A5.bmp"), "BMP");  // outside Images
    original = ReadAll(Table("KEMORHDR.DBF"));
  }
  frmViewSign* Open() {
    QObject scope;  // the wait ends when the window has been shown
    testwait::WhenTrue(&scope, [] { return forms::Find<frmViewSign>() && forms::Find<frmViewSign>()->isVisible(); }, [this] {
      shown = forms::Find<frmViewSign>();
      if (shown) story();
      if (forms::Find<frmViewSign>()) forms::Find<frmViewSign>()->cmdOK->click();
    });
    ClearTableFlags();
    TblOrHdr = -1;
    forms::Show(QStringLiteral("frmViewSign"), Form::Modal);
    return shown;
  }
  QByteArray original;
  frmViewSign* shown = nullptr;
  std::function<void()> story = [] {};
};

TEST_F(SignatureViewer, OnlyOrdersWithTheirPictureAreShownAndTheCopyGoesAtClose) {
  QStringList seen;
  story = [&] {
    frmViewSign* f = forms::Find<frmViewSign>();
    auto state = [&] {
      seen << f->txtOrHdr[0]->text() + QLatin1Char('|') + f->lblCount->text() + QLatin1Char('|') +
                  QString::number(f->cmdFirst->isEnabled()) + QString::number(f->cmdPrevious->isEnabled()) +
                  QString::number(f->cmdNext->isEnabled()) + QString::number(f->cmdLast->isEnabled()) +
                  QLatin1Char('|') + QString::number(!f->imgSign->pixmap().isNull());
    };
    state();
    EXPECT_EQ(f->txtOrHdr[2]->text(), QStringLiteral("Ann"));
    EXPECT_EQ(f->txtOrHdr[4]->text(), QStringLiteral("20261215"));
    f->cmdNext->click();
    state();
    // A picture deleted while the window is open leaves the order shown.
    QFile::remove(ImagesPath + QStringLiteral("A1.bmp"));
    f->cmdFirst->click();
    state();
  };
  Open();
  EXPECT_EQ(seen, (QStringList{"A1|1 of 2|0011|1", "A3|2 of 2|1100|1", "A1|1 of 2|0011|0"}));
  EXPECT_FALSE(QFile::exists(Table("SIGN.DBF")));
  EXPECT_EQ(ReadAll(Table("KEMORHDR.DBF")), original);
  EXPECT_EQ(TblOrHdr, 0);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SignatureViewer, AFailedCopyIsSaidAndNoEarlierCopyIsShown) {
  // A work table left behind holds an order whose picture exists.
  QFile::copy(Table("KEMORHDR.DBF"), Table("SIGN.DBF"));
  QFile::remove(Table("KEMORHDR.DBF"));
  QString count;
  story = [&] { count = forms::Find<frmViewSign>()->lblCount->text(); };
  Open();
  EXPECT_EQ(count, QStringLiteral("No records to display!"));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The order headers could not be copied")));
  EXPECT_FALSE(QFile::exists(Table("SIGN.DBF")));
}

// Each window renders under the offscreen platform with no warning.
TEST_F(ViewingTest, TheThreeWindowsRenderWithoutWarnings) {
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
    // The offscreen platform cannot pass size hints on; that is its own.
    if (type != QtDebugMsg && type != QtInfoMsg && !m.contains(QStringLiteral("propagateSizeHints"))) warnings << m;
  });
  FillNumbered("KEMORHDR.DBF", "H_ORDCODE", 2);
  forms::Show(QStringLiteral("frmView"));
  ClearTableFlags();
  TblOrHdr = -1;
  forms::Show(QStringLiteral("frmViewData"));
  QImage picture(30, 10, QImage::Format_RGB32);
  picture.fill(Qt::black);
  picture.save(ImagesPath + QStringLiteral("R1.bmp"), "BMP");
  QList<QImage> grabs;
  QObject scope;  // the wait ends with the test
  testwait::WhenTrue(&scope, [] { return forms::Find<frmViewSign>() && forms::Find<frmViewSign>()->isVisible(); }, [&] {
    for (const char* name : {"frmView", "frmViewData", "frmViewSign"})
      if (Form* f = forms::Find(QLatin1String(name))) grabs << f->grab().toImage();
    forms::Unload(QStringLiteral("frmViewSign"));
  });
  forms::Show(QStringLiteral("frmViewSign"), Form::Modal);
  qInstallMessageHandler(previous);
  ASSERT_EQ(grabs.size(), 3);
  for (const QImage& g : grabs) EXPECT_FALSE(g.isNull());
  EXPECT_EQ(warnings, QStringList());
}

}  // namespace
