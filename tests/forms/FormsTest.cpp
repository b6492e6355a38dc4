#include <gtest/gtest.h>

#include <QWindow>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <typeindex>

#include "platform/MsgBox.h"
#include "platform/Screen.h"
#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/Forms.h"
#include "forms/TableRequest.h"
#include "forms/TemplateRequest.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"

namespace {

// A window that counts its load and unload steps and keeps a state value.
struct Counts {
  int loads = 0;
  int unloads = 0;
};
QMap<QString, Counts> g_counts;

class CountingForm : public Form {
 public:
  explicit CountingForm(const QString& name) : Form(name) {}
  int state = 0;
  bool refuseUnload = false;
  std::function<void()> onLoad;

 protected:
  void Form_Load() override {
    ++g_counts[Name()].loads;
    if (onLoad) onLoad();
  }
  void Form_Unload(int& Cancel) override {
    ++g_counts[Name()].unloads;
    if (refuseUnload) Cancel = -1;
    else forms::EndChildWait();  // as every window's unload does
  }
};

void RegisterCounting(const QString& name) {
  forms::Register(name, [name] { return new CountingForm(name); });
}

CountingForm* LoadCounting(const QString& name) {
  if (!forms::IsRegistered(name)) RegisterCounting(name);
  return static_cast<CountingForm*>(forms::Load(name));
}

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_counts.clear();
    basCommon::ResetModuleVariables();
  }
  void TearDown() override {
    forms::UnloadAllExcept({});
    forms::EndAllWaits();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(FormsTest, LoadRunsOnceHiddenWindowKeepsStateUnloadDestroys) {
  CountingForm* f = LoadCounting("frmView");
  ASSERT_NE(f, nullptr);
  f->state = 7;
  f->Show();
  f->Hide();
  EXPECT_TRUE(forms::IsLoaded("FRMVIEW"));
  forms::Show("frmview");
  EXPECT_EQ(forms::Load("frmView"), f);
  EXPECT_EQ(f->state, 7);
  EXPECT_EQ(g_counts["frmView"].loads, 1);

  EXPECT_TRUE(forms::Unload("frmView"));
  EXPECT_FALSE(forms::IsLoaded("frmView"));
  EXPECT_EQ(g_counts["frmView"].unloads, 1);
  CountingForm* again = LoadCounting("frmView");
  EXPECT_EQ(again->state, 0);
  EXPECT_EQ(g_counts["frmView"].loads, 2);
}

// A window that keeps the table request it took while loading.
class RequestForm : public Form {
 public:
  static constexpr char kName[] = "frmViewData";
  using Request = forms::TableRequest;
  explicit RequestForm(const QString& name = kName) : Form(name) {}
  forms::TableRequest request;

 protected:
  void Form_Load() override { request = forms::TakeRequest<Request>(Name()); }
};

// A request goes to the window of its name, found without regard to case,
// only while it loads: a loaded window keeps what it was opened on, and a
// request that no load took is gone before the next load.
TEST_F(FormsTest, AnOpenRequestReachesOnlyTheLoadOfItsWindow) {
  forms::Register<RequestForm>();
  constexpr forms::WindowName<forms::TableRequest> kViewer{"frmViewData"}, kShouted{"FRMVIEWDATA"},
      kNone{"frmNoSuchWindow"};
  forms::Open(kShouted, forms::RequestFor(forms::Table::Cust, 4));
  auto* f = dynamic_cast<RequestForm*>(forms::Find("frmViewData"));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(f->request.Is(forms::Table::Cust));
  EXPECT_EQ(f->request.StartRecord, 4);

  forms::Open(kViewer, forms::RequestFor(forms::Table::Item));
  EXPECT_EQ(forms::Find("frmViewData"), f);
  EXPECT_TRUE(f->request.Is(forms::Table::Cust));
  EXPECT_FALSE(f->request.Is(forms::Table::Item));
  EXPECT_TRUE(forms::Unload("frmViewData"));

  forms::Open(kNone, forms::RequestFor(forms::Table::Item));
  forms::Load("frmViewData");
  f = dynamic_cast<RequestForm*>(forms::Find("frmViewData"));
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->request.Is(forms::Table::Item));
}

// A request of a type the window does not take is refused by name: the
// window does not open (nor does a loaded one answer), nothing is defaulted,
// and the watch names it. A window that takes none refuses any request, and
// no request at all opens either.
TEST_F(FormsTest, ARequestOfAnotherTypeIsRefusedNotDefaulted) {
  using forms::ErasedRequest;
  forms::Register<RequestForm>();
  forms::Register("frmCounting", [] { return new CountingForm("frmCounting"); }, forms::TakesRequest<void>());
  const struct {
    const char* window;
    ErasedRequest request;
  } refused[] = {{"frmViewData", ErasedRequest::Of(QString("not a table request"))},
                 {"frmViewData", ErasedRequest::Of(forms::TemplateRequest{})},
                 {"frmCounting", ErasedRequest::Of(forms::RequestFor(forms::Table::Item))}};
  for (bool loadedBefore : {false, true}) {
    for (const auto& c : refused) {
      SCOPED_TRACE(std::string(c.window) + (loadedBefore ? " loaded before" : ""));
      if (loadedBefore) {
        ASSERT_NE(forms::Load(QLatin1String(c.window)), nullptr);
      }
      forms::RequestWatch watch;
      EXPECT_EQ(forms::detail::Load(QLatin1String(c.window), c.request), nullptr);
      EXPECT_EQ(watch.Refused(), QStringList({c.window}));
      EXPECT_EQ(forms::IsLoaded(QLatin1String(c.window)), loadedBefore);
      forms::UnloadAllExcept({});
    }
  }
  forms::RequestWatch watch;
  auto* viewer = dynamic_cast<RequestForm*>(
      forms::detail::Load(QStringLiteral("frmViewData"), ErasedRequest::Of(forms::RequestFor(forms::Table::Stax, 2))));
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->request.Is(forms::Table::Stax));
  EXPECT_EQ(viewer->request.StartRecord, 2);
  EXPECT_NE(forms::detail::Load(QStringLiteral("frmCounting"), ErasedRequest()), nullptr);
  EXPECT_TRUE(watch.Refused().isEmpty());
  EXPECT_TRUE(watch.Untaken().isEmpty());
  // A declared name carries the same check.
  constexpr forms::WindowName<forms::TableRequest> kViewer{"frmViewData"};
  constexpr forms::WindowName<forms::TemplateRequest> kWrong{"frmViewData"};
  forms::UnloadAllExcept({});
  EXPECT_EQ(forms::Load(kWrong, forms::TemplateRequest{}), nullptr);
  EXPECT_EQ(watch.Refused(), QStringList{"frmViewData"});
  EXPECT_NE(forms::Load(kViewer, forms::RequestFor(forms::Table::Cust)), nullptr);
  EXPECT_EQ(forms::RequestTypeOf("frmViewData"), std::type_index(typeid(forms::TableRequest)));
  EXPECT_EQ(forms::RequestTypeOf("frmCounting"), std::type_index(typeid(void)));
  EXPECT_EQ(forms::RequestTypeOf("frmNoSuchWindow"), std::type_index(typeid(void)));
  forms::UnloadAllExcept({});
}

// One registration per name: a later one replaces the one before (a test's
// own double), the name is listed once, and a watch sees the repeat.
TEST_F(FormsTest, ALaterRegistrationOfANameReplacesTheOneBeforeAndAWatchSeesIt) {
  forms::RegistrationWatch watch;
  EXPECT_TRUE(forms::Register("frmOnce", [] { return new CountingForm("frmOnce"); }));
  EXPECT_TRUE(forms::Register("frmTwice", [] { return new CountingForm("frmTwice"); }));
  EXPECT_FALSE(forms::Register("FRMTWICE", [] { return new Form("frmTwice"); }));
  Form* twice = forms::Load("frmTwice");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(dynamic_cast<CountingForm*>(twice), nullptr);
  EXPECT_EQ(forms::RegisteredNames().filter("frmTwice", Qt::CaseInsensitive).size(), 1);
  EXPECT_EQ(watch.Repeated(), QStringList{"frmTwice"});
  {
    // A watch begun later sees only what is registered while it lives.
    forms::RegistrationWatch later;
    forms::Register("frmOnce", [] { return new CountingForm("frmOnce"); });
    EXPECT_EQ(later.Repeated(), QStringList{});
  }
  EXPECT_EQ(watch.Repeated(), (QStringList{"frmOnce", "frmTwice"}));
}

// The registrations made inside a scope end with it: a stand-in gives the
// name back to the window registered before it, a new name goes.
TEST_F(FormsTest, AScopeEndsTheRegistrationsMadeInsideIt) {
  forms::Register<RequestForm>();
  {
    forms::RegistrationScope scope;
    RegisterCounting("frmViewData");
    RegisterCounting("frmOnlyInTheScope");
    EXPECT_NE(dynamic_cast<CountingForm*>(forms::Load("frmViewData")), nullptr);
    forms::UnloadAllExcept({});
  }
  EXPECT_FALSE(forms::IsRegistered("frmOnlyInTheScope"));
  EXPECT_NE(dynamic_cast<RequestForm*>(forms::Load("frmViewData")), nullptr);
}

TEST_F(FormsTest, UnloadCanBeRefusedAndCloseBoxUnloads) {
  CountingForm* f = LoadCounting("frmNotes");
  f->refuseUnload = true;
  f->Show();
  EXPECT_FALSE(f->Unload());
  EXPECT_TRUE(forms::IsLoaded("frmNotes"));
  f->refuseUnload = false;
  f->close();
  EXPECT_FALSE(forms::IsLoaded("frmNotes"));
  EXPECT_EQ(forms::Load("frmNoSuchWindow"), nullptr);
}

TEST_F(FormsTest, EscapePressesOnlyTheCancelButton) {
  CountingForm* f = LoadCounting("frmPay");
  auto* cancel = new QPushButton(f);
  int clicks = 0;
  QObject::connect(cancel, &QPushButton::clicked, [&] { ++clicks; });
  f->Show();
  QMetaObject::invokeMethod(f, "reject");
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(f->isVisible());
  f->SetCancelButton(cancel);
  QMetaObject::invokeMethod(f, "reject");
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormsTest, F1PressesTheHelpButtonOrOpensTheWindowsTopic) {
  auto f1 = [](QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
  };
  CountingForm* f = LoadCounting("frmConvert");
  auto* box = new QLineEdit(f);
  auto* help = new QPushButton(f);
  help->setObjectName("cmdHelp");
  int clicks = 0;
  QObject::connect(help, &QPushButton::clicked, [&] { ++clicks; });
  f->Show();
  box->setFocus();
  f1(box);  // from a control of the window
  EXPECT_EQ(clicks, 1);
  help->setEnabled(false);
  f1(f);
  EXPECT_EQ(clicks, 1);

  // Without a usable Help button the window's own topic opens; the help
  // file is missing here, which the help object says.
  vbmsg::ScopedResponder answers;
  f1(f);
  EXPECT_TRUE(answers.calls().isEmpty());
  f->SetWindowHelpTopic("Notes.htm");
  f1(f);
  ASSERT_FALSE(answers.prompts().isEmpty());
  EXPECT_TRUE(answers.prompts()[0].contains("Plovix_Help.chm")) << answers.prompts()[0].toStdString();
}

TEST_F(FormsTest, HourglassNests) {
  const qint16& HourglassDepth = forms::State().HourglassDepth;
  basCommon::SetHourglass(11);
  basCommon::SetHourglass(11);
  basCommon::SetHourglass(0);
  EXPECT_EQ(HourglassDepth, 1);
  EXPECT_EQ(screen::MousePointer(), 11);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  basCommon::SetHourglass(0);
  EXPECT_EQ(HourglassDepth, 0);
  EXPECT_EQ(screen::MousePointer(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  basCommon::SetHourglass(0);
  EXPECT_EQ(HourglassDepth, 0);
  basCommon::SetHourglass(13);  // set at once, depth untouched
  EXPECT_EQ(screen::MousePointer(), 13);
  EXPECT_EQ(HourglassDepth, 0);
  basCommon::SetHourglass(11);
  basCommon::SetHourglass(0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FormsTest, UnloadOtherFormsFromTheConfiguratorKeepsFourWindows) {
  EXPECT_EQ(basCommon::UnloadOtherFormsList().size(), 55);
  EXPECT_EQ(basCommon::BringToFrontFormsList().size(), 56);
  QStringList all = basCommon::UnloadOtherFormsList();
  all << "frmConfigMsg" << "frmMain1" << "frmMainSync";
  for (const QString& n : all) LoadCounting(n);
  Form* config = forms::Find("frmConfig");
  basCommon::UnloadOtherForms(config);
  QStringList left = forms::LoadedNames();
  left.sort();
  EXPECT_EQ(left, QStringList({"frmConfig", "frmConfigMsg", "frmMain1", "frmMainSync"}));
  EXPECT_EQ(g_counts["frmConfig"].unloads, 0);
  EXPECT_EQ(g_counts["frmAbout"].unloads, 1);
  // Windows of the list that are not loaded stay unloaded.
  EXPECT_EQ(g_counts["frmViewSign"].loads, 1);
  basCommon::UnloadOtherForms(QStringLiteral("FRMCONFIG"));
  EXPECT_TRUE(forms::IsLoaded("frmConfig"));
  EXPECT_FALSE(forms::IsLoaded("frmAbout"));
}

TEST_F(FormsTest, BringFormToFrontByNameFindsListedLoadedWindowsOnly) {
  CountingForm* msg = LoadCounting("frmConfigMsg");
  CountingForm* other = LoadCounting("frmPay");
  CountingForm* main = LoadCounting("frmMain1");
  for (Form* f : {static_cast<Form*>(main), static_cast<Form*>(msg), static_cast<Form*>(other)}) f->Show();
  QApplication::setActiveWindow(other);
  basCommon::BringFormToFrontByName("FRMCONFIGMSG");
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), msg);
  QApplication::setActiveWindow(other);
  basCommon::BringFormToFrontByName("frmMain1");  // not in the list
  basCommon::BringFormToFrontByName("frmView");   // listed, not loaded
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), other);
  EXPECT_FALSE(forms::IsLoaded("frmView"));
}

// A window left transient for the window system's hidden leader could be
// minimised apart from the main window, taking its message boxes along.
TEST_F(FormsTest, AWindowShownGoesWithItsOpenerOrElseTheMainWindow) {
  CountingForm* main = LoadCounting("frmMain1");
  CountingForm* before = LoadCounting("frmPay");
  before->Show();  // no main window on screen yet: left as it was
  ASSERT_TRUE(before->windowHandle());
  EXPECT_EQ(before->windowHandle()->transientParent(), nullptr);
  main->Show();
  CountingForm* upload = LoadCounting("frmUploadSelect");
  upload->Show();
  CountingForm* opener = LoadCounting("frmConfig");
  opener->Show();
  CountingForm* child = LoadCounting("frmExport1");
  child->Show(Form::Modeless, opener);
  CountingForm* hiddenOpener = LoadCounting("frmNotes");
  CountingForm* orphan = LoadCounting("frmImport1");
  orphan->Show(Form::Modeless, hiddenOpener);
  EXPECT_EQ(main->windowHandle()->transientParent(), nullptr);
  EXPECT_EQ(upload->windowHandle()->transientParent(), main->windowHandle());
  EXPECT_EQ(child->windowHandle()->transientParent(), opener->windowHandle());
  EXPECT_EQ(orphan->windowHandle()->transientParent(), main->windowHandle());
}

// A question blocks the program: with the main window on screen it goes
// with it, whoever asks; before any window is on screen (the start) it
// stands alone, a plain window with its own entry in the window list, not
// a dialog of the window system's hidden leader.
TEST_F(FormsTest, AQuestionGoesWithTheMainWindowOrStandsAloneBeforeIt) {
  struct Seen {
    Qt::WindowType type = Qt::Widget;
    QWindow* parent = nullptr;
  };
  const auto ask = [](CountingForm* question, QWidget* owner) {
    Seen seen;
    QTimer::singleShot(0, question, [&] {
      seen = {question->windowHandle()->type(), question->windowHandle()->transientParent()};
      question->hide();  // the answer
    });
    question->Show(Form::Modal, owner);
    return seen;
  };
  CountingForm* main = LoadCounting("frmMain1");
  CountingForm* early = LoadCounting("frmEarlyQuestion");
  early->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  const Seen alone = ask(early, nullptr);
  EXPECT_EQ(alone.type, Qt::Window);
  EXPECT_EQ(alone.parent, nullptr);
  main->Show();
  CountingForm* hiddenAsker = LoadCounting("frmNotes");
  for (QWidget* owner : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(hiddenAsker)}) {
    CountingForm* later = LoadCounting("frmLaterQuestion");
    const Seen with = ask(later, owner);
    EXPECT_EQ(with.type, Qt::Dialog);
    EXPECT_EQ(with.parent, main->windowHandle());
    forms::Unload("frmLaterQuestion");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(FormsTest, AWaitEndsOnlyWithItsOwnChild) {
  CountingForm* opener = LoadCounting("frmOptions");
  RegisterCounting("frmExport1");
  RegisterCounting("frmMessage");
  QStringList seen;
  // While the child is open it shows and closes a message window: the
  // opener must go on waiting until the child itself unloads.
  QObject scope;  // a timer that did not fire dies with the test
  QTimer::singleShot(0, &scope, [&] {
    seen << (forms::State().ChildFormOpen ? "waiting" : "free");
    LoadCounting("frmMessage")->Show();
    forms::Unload("frmMessage");
    QTimer::singleShot(0, &scope, [&] {
      seen << (forms::IsLoaded("frmExport1") ? "child open" : "child gone");
      forms::Unload("frmExport1");
    });
  });
  EXPECT_TRUE(basCommon::ModalWait(opener, forms::WindowName<void>{"frmExport1"}));
  EXPECT_EQ(seen, QStringList({"waiting", "child open"}));
  EXPECT_FALSE(forms::State().ChildFormOpen);
  EXPECT_EQ(g_counts["frmExport1"].unloads, 1);
}

TEST_F(FormsTest, NestedWaitsEndInnerFirstAndAChildUnloadingWhileLoadingEndsAtOnce) {
  CountingForm* outer = LoadCounting("frmQBUpload");
  CountingForm* middle = LoadCounting("frmUploadSelect");
  RegisterCounting("frmTableSelectDL");
  QStringList order;
  QObject scope;  // a timer that did not fire dies with the test
  QTimer::singleShot(0, &scope, [&] {
    // The child's own wait, inside the outer one.
    QTimer::singleShot(0, &scope, [&] {
      order << (forms::State().ChildFormOpen ? "waiting" : "free");
      forms::Unload("frmTableSelectDL");
    });
    basCommon::ModalWait(middle, forms::WindowName<void>{"frmTableSelectDL"});
    order << "inner done" << (forms::State().ChildFormOpen ? "waiting" : "free");
    forms::Unload("frmUploadSelect");
  });
  EXPECT_TRUE(basCommon::ModalWait(outer, middle));
  order << "outer done";
  EXPECT_EQ(order, QStringList({"waiting", "inner done", "waiting", "outer done"}));
  EXPECT_FALSE(forms::State().ChildFormOpen);

  forms::Register("frmHSID", [] {
    auto* f = new CountingForm("frmHSID");
    f->onLoad = [f] { f->Unload(); };
    return f;
  });
  EXPECT_TRUE(basCommon::ModalWait(outer, forms::WindowName<void>{"frmHSID"}));  // does not hang
  EXPECT_FALSE(forms::State().ChildFormOpen);
}

TEST_F(FormsTest, AnOpenerUnloadedDuringItsWaitIsToldSo) {
  CountingForm* opener = LoadCounting("frmQuickStart5");
  RegisterCounting("frmExport1");
  QObject scope;  // a timer that did not fire dies with the test
  QTimer::singleShot(0, &scope, [&] {
    forms::UnloadAllExcept({});  // the form switch
    forms::EndAllWaits();
  });
  EXPECT_FALSE(basCommon::ModalWait(opener, forms::WindowName<void>{"frmExport1"}));
  EXPECT_FALSE(forms::IsLoaded("frmQuickStart5"));
}

TEST_F(FormsTest, KeepOnScreenMovesLeftAndUp) {
  const int sw = screen::Width(), sh = screen::Height();
  struct Case {
    int left, top, width, height, wantLeft, wantTop;
  };
  const Case cases[] = {
      {0, 0, 3000, 3000, 0, 0},                                    // inside: unchanged
      {sw - 1500, 0, 3000, 1500, sw - 3000, 0},                    // right edge pulled in
      {0, sh - 1000, 3000, 1500, 0, sh - 240 - 1500},              // bottom raised 240 above
      {0, sh - 240 - 1500, 3000, 1500, 0, sh - 240 - 1500},        // exactly 240 above: stays
      {sw, sh, 4500, 3000, sw - 4500, sh - 240 - 3000},            // both
  };
  CountingForm* f = LoadCounting("frmTotalsMsg");
  for (const Case& c : cases) {
    f->SetSize(c.width, c.height);
    f->Move(c.left, c.top);
    basCommon::KeepOnScreen(f);
    EXPECT_EQ(f->Left(), c.wantLeft) << c.left << "," << c.top;
    EXPECT_EQ(f->Top(), c.wantTop) << c.left << "," << c.top;
    EXPECT_EQ(f->Width(), c.width);
    EXPECT_EQ(f->Height(), c.height);
  }
}

// However a window placed itself, it shows with its top left corner on the
// screen's free area; one placed inside stays where it is.
TEST_F(FormsTest, AWindowShowsWithItsTitleBarOnTheScreen) {
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    int left, top, wantLeft, wantTop;  // twips
  };
  const Case cases[] = {{-900, 300, 0, 300}, {600, -1200, 600, 0}, {-15, -15, 0, 0}, {600, 450, 600, 450}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
    CountingForm* f = LoadCounting("frmTotalsMsg");
    f->SetSize(3000, 3000);
    f->Move(c.left, c.top);
    f->Show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(free.contains(f->frameGeometry().topLeft()));
    // The frame the platform adds may shift the window by its width.
    const int frame = screen::ToTwips(std::max(f->geometry().x() - f->frameGeometry().x(), 0));
    EXPECT_NEAR(f->Left(), screen::ToTwips(free.left()) + c.wantLeft, frame);
    EXPECT_NEAR(f->Top(), screen::ToTwips(free.top()) + c.wantTop, frame);
    f->Unload();
  }
}

TEST_F(FormsTest, CaptionsComeFromTags) {
  CountingForm* f = LoadCounting("frmHHStatus");
  f->Tag = "101";
  auto* b = new QPushButton(f);
  forms::SetTag(b, "137");
  auto* l = new QLabel("keep", f);
  forms::SetTag(l, "C_CODE");  // a field name, not a caption
  f->LoadTagCaptions();
  EXPECT_EQ(f->windowTitle(), "KEM Plovix PC");
  EXPECT_EQ(b->text(), "Yes");
  EXPECT_EQ(l->text(), "keep");
}

}  // namespace

// A row laid out at the desktop's font: captions grow to their texts, the
// controls after them move along without overlapping, and a row that then
// passes its right edge takes the overflow out of a caption's spare room
// before it narrows a list.
TEST(FlowRow, CaptionsGrowAndTheRowStaysInsideItsRightEdge) {
  QWidget parent;
  auto* spare = new QRadioButton(QStringLiteral("No"), &parent);
  auto* tight = new QRadioButton(QStringLiteral("Clear Tables on Handheld"), &parent);
  auto* label = new QLabel(QStringLiteral("Saved Settings:"), &parent);
  auto* list = new QComboBox(&parent);
  auto* button = new QPushButton(QStringLiteral("Setup"), &parent);
  spare->setGeometry(10, 10, 300, 17);
  tight->setGeometry(315, 10, 60, 17);
  label->setGeometry(380, 10, 40, 17);
  list->setGeometry(425, 8, 150, 21);
  button->setGeometry(580, 8, 40, 21);
  const int right = 645;
  forms::FlowRow({spare, tight, label, list, button}, right);
  const QList<QWidget*> row = {spare, tight, label, list, button};
  for (int i = 0; i + 1 < row.size(); ++i)
    EXPECT_LE(row[i]->geometry().right(), row[i + 1]->x()) << i;
  EXPECT_LE(button->geometry().right(), right);
  EXPECT_GE(tight->width(), tight->sizeHint().width());
  EXPECT_GE(label->width(), label->sizeHint().width());
  EXPECT_GE(spare->width(), spare->sizeHint().width());
  EXPECT_EQ(list->width(), 150);  // the spare room sufficed
}
