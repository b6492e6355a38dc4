#include "Forms.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>

#include "platform/FrontGuard.h"
#include "platform/NCMetrics.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "platform/WinApi.h"
#include "forms/EscapeKey.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HTMLHelp.h"
#include "forms/ScreenFit.h"
#include "forms/TabOrder.h"

namespace {

struct Registration {
  QString name;  // as registered
  forms::Factory factory;
  forms::Takes takes;
};

struct Registry {
  QHash<QString, Registration> factories;  // by lower-case name
  QList<forms::RegistrationWatch*> watches;
  QList<forms::RequestWatch*> requestWatches;
  QList<QPointer<Form>> loaded;              // in load order
  QHash<int, QString> waits;                 // open waits: token -> child name
  int nextToken = 1;
};

Registry& R() {
  static Registry r;
  return r;
}

QString Key(const QString& name) { return name.toLower(); }

using ncm::FramePixels;

void EndWaitsFor(const QString& name) {
  auto& w = R().waits;
  for (auto it = w.begin(); it != w.end();) {
    if (it->compare(name, Qt::CaseInsensitive) == 0) it = w.erase(it);
    else ++it;
  }
}

}  // namespace

Form* LoadFormInstance(const QString& name, const std::function<Form*()>& factory) {
  Form* f = factory();
  if (!f) return nullptr;
  if (f->objectName().isEmpty()) f->setObjectName(name);
  R().loaded.append(f);
  f->loaded_ = true;
  {
    FormHold hold(f);
    f->Form_Load();
    if (!hold.Alive()) return nullptr;
  }
  return f;
}

namespace forms {

bool Register(const QString& name, Factory factory, Takes takes) {
  const QString key = Key(name);
  for (RegistrationWatch* w : R().watches) {
    ++w->counts_[key];
    if (!w->names_.contains(key)) w->names_.insert(key, name);
  }
  const bool fresh = !R().factories.contains(key);
  R().factories.insert(key, Registration{name, std::move(factory), takes});
  return fresh;
}

bool IsRegistered(const QString& name) { return R().factories.contains(Key(name)); }

std::type_index RequestTypeOf(const QString& name) {
  auto it = R().factories.constFind(Key(name));
  return it == R().factories.constEnd() ? std::type_index(typeid(void)) : it->takes.type;
}

ErasedRequest EmptyRequestOf(const QString& name) {
  auto it = R().factories.constFind(Key(name));
  if (it == R().factories.constEnd() || !it->takes.empty) return {};
  return it->takes.empty();
}

struct RequestNotes {
  static void Refused(const QString& name) {
    for (RequestWatch* w : R().requestWatches) w->refused_ << name;
  }
  static void Untaken(const QString& name) {
    for (RequestWatch* w : R().requestWatches) w->untaken_ << name;
  }
};

RequestWatch::RequestWatch() { R().requestWatches.append(this); }
RequestWatch::~RequestWatch() { R().requestWatches.removeAll(this); }

QStringList RegisteredNames() {
  QStringList out;
  for (const Registration& r : R().factories) out << r.name;
  std::sort(out.begin(), out.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return out;
}

RegistrationWatch::RegistrationWatch() { R().watches.append(this); }
RegistrationWatch::~RegistrationWatch() { R().watches.removeAll(this); }

struct RegistrationScope::Saved {
  QHash<QString, Registration> factories;
};
RegistrationScope::RegistrationScope() : saved_(std::make_unique<Saved>(Saved{R().factories})) {}
RegistrationScope::~RegistrationScope() { R().factories = std::move(saved_->factories); }

QStringList RegistrationWatch::Repeated() const {
  QStringList out;
  for (auto it = counts_.begin(); it != counts_.end(); ++it)
    if (it.value() > 1) out << names_.value(it.key());
  std::sort(out.begin(), out.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return out;
}

Form* Find(const QString& name) {
  for (const QPointer<Form>& f : R().loaded)
    if (f && f->IsLoaded() && f->Name().compare(name, Qt::CaseInsensitive) == 0) return f;
  return nullptr;
}

bool IsLoaded(const QString& name) { return Find(name) != nullptr; }

Form* Load(const QString& name) {
  if (Form* f = Find(name)) return f;
  auto it = R().factories.constFind(Key(name));
  if (it == R().factories.constEnd()) return nullptr;
  return LoadFormInstance(name, it->factory);
}

void Show(const QString& name, Form::ShowMode mode, QWidget* owner) {
  if (Form* f = Load(name)) f->Show(mode, owner);
}

namespace {
QHash<QString, ErasedRequest>& Pending() {
  static QHash<QString, ErasedRequest> pending;
  return pending;
}
// The request waits only while its window loads: one not taken then is
// dropped, so that no later load reads it.
struct PendingRequest {
  PendingRequest(const QString& name, ErasedRequest request) : name(name), key(Key(name)) {
    Pending().insert(key, std::move(request));
  }
  ~PendingRequest() {
    if (Pending().remove(key) > 0) RequestNotes::Untaken(name);
  }
  QString name;
  QString key;
};

QString TypeText(const std::type_index& t) {
  if (t == std::type_index(typeid(void))) return QStringLiteral("no request");
  return QString::fromLatin1(t.name());
}

// False, with an error in the log, for a request of a type the window does
// not take.
bool Accepts(const QString& name, const ErasedRequest& request) {
  if (request.Empty()) return true;
  auto it = R().factories.constFind(Key(name));
  if (it == R().factories.constEnd()) return true;  // nothing to open anyway
  const std::type_index takes = it->takes.type;
  if (takes == std::type_index(typeid(AnyRequest)) || takes == std::type_index(request.Type())) return true;
  qCritical("forms: %s takes %s, not a request of type %s: the window is not opened", qPrintable(name),
            qPrintable(TypeText(takes)), request.Type().name());
  RequestNotes::Refused(name);
  return false;
}
}  // namespace

Form* detail::Load(const QString& name, ErasedRequest request) {
  if (!Accepts(name, request)) return nullptr;
  if (request.Empty()) return forms::Load(name);
  PendingRequest pending(name, std::move(request));
  return forms::Load(name);
}

void RequestTypeFault(const QString& name, const std::type_info& takes, const std::type_info& handed) {
  qFatal("forms: %s takes a request of type %s and was handed one of type %s", qPrintable(name), takes.name(),
         handed.name());
}

ErasedRequest TakeErasedRequest(const QString& name) {
  auto it = Pending().find(Key(name));
  if (it == Pending().end()) return {};
  ErasedRequest out = std::move(*it);
  Pending().erase(it);
  return out;
}

void Hide(const QString& name) {
  if (Form* f = Find(name)) f->Hide();
}

bool Unload(const QString& name) {
  Form* f = Find(name);
  return f ? f->Unload() : true;
}

QStringList LoadedNames() {
  QStringList out;
  for (const QPointer<Form>& f : R().loaded)
    if (f && f->IsLoaded()) out << f->Name();
  return out;
}

void UnloadAllExcept(const QStringList& keep) {
  QStringList names = LoadedNames();
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  for (const QString& n : names) {
    const bool kept = std::any_of(keep.begin(), keep.end(), [&](const QString& k) {
      return k.compare(n, Qt::CaseInsensitive) == 0;
    });
    if (!kept) Unload(n);
  }
}

int BeginWait(const QString& childName) {
  const int token = R().nextToken++;
  R().waits.insert(token, childName);
  return token;
}

bool WaitOpen(int token) { return R().waits.contains(token); }
void EndWait(int token) { R().waits.remove(token); }
void EndAllWaits() { R().waits.clear(); }
int OpenWaits() { return static_cast<int>(R().waits.size()); }

void SetTag(QObject* control, const QString& tag) { control->setProperty("Tag", tag); }
QString TagOf(const QObject* control) { return control->property("Tag").toString(); }

}  // namespace forms

Form::Form(const QString& name, QWidget* parent) : QDialog(parent) {
  setObjectName(name);
  // A plain window with its own entry in the window list; no "?" button.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The questions and the dialogs a window shows keep the front while they
  // wait for their answer.
  frontguard::KeepModalWindowsActive();
}

Form::~Form() {
  auto& l = R().loaded;
  l.erase(std::remove_if(l.begin(), l.end(), [this](const QPointer<Form>& p) { return !p || p == this; }),
          l.end());
}

// The window goes with anchor's window: minimised, restored and stacked
// with it. The window system keeps a window with its owner only when it is
// of a dialog's kind (X11 writes WM_TRANSIENT_FOR for no other), so a plain
// window not yet on screen takes that kind, its title buttons kept.
static void GoWith(Form* f, QWidget* anchor) {
  if (f->windowType() == Qt::Window && !f->isVisible())
    f->setWindowFlags((f->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
  f->winId();
  anchor->winId();
  if (QWindow* w = f->windowHandle()) w->setTransientParent(anchor->windowHandle());
}

// A window with no owner of its own would be transient for the window
// system's hidden leader window: minimised, it and every box it asks would
// leave the main window blocked with nothing on screen. It goes with the
// opener's window when that is on screen, else with the main window.
static void KeepWithOwner(Form* f, QWidget* owner) {
  if (f->Name() == QLatin1String(forms::kMainWindow.name)) return;
  QWidget* anchor = owner ? owner->window() : nullptr;
  if (!anchor || !anchor->isVisible()) anchor = forms::Find(QLatin1String(forms::kMainWindow.name));
  if (!anchor || anchor == f || !anchor->isVisible()) return;
  if (f->windowHandle() && f->windowHandle()->transientParent()) return;
  GoWith(f, anchor);
}

void Form::Show(ShowMode mode, QWidget* owner) {
  if (!IsLoaded()) {
    // A form object made outside the registry joins it on first show.
    if (!loaded_) {
      R().loaded.append(this);
      loaded_ = true;
      FormHold hold(this);
      Form_Load();
      if (!hold.Alive()) return;
    } else {
      return;  // unloaded: this object is on its way out
    }
  }
  FormHold hold(this);
  Form_Activate();
  if (!hold.Alive()) return;
  if (mode == Modal) {
    // A question blocks the whole program: it goes with the window that
    // asks, else with the main window. With neither on screen (the start)
    // it stands alone, as a plain window with its own entry in the window
    // list, where the operator finds it again after minimising it.
    QWidget* anchor = owner ? owner->window() : nullptr;
    if (!anchor || !anchor->isVisible()) anchor = forms::Find(QLatin1String(forms::kMainWindow.name));
    if (anchor && anchor != this && anchor->isVisible())
      GoWith(this, anchor);
    else if (!isVisible() && windowType() == Qt::Dialog)
      setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    exec();
    if (hold.Alive()) setWindowModality(Qt::NonModal);
  } else {
    KeepWithOwner(this, owner);
    // Inside a QuietShowing the window does not take the keyboard.
    const bool quiet = forms::State().QuietShowings > 0 && !testAttribute(Qt::WA_ShowWithoutActivating);
    if (quiet) setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    if (quiet) setAttribute(Qt::WA_ShowWithoutActivating, false);
    winapi::Raise(this);
  }
}

void Form::Hide() { hide(); }

bool Form::Unload() {
  if (!IsLoaded() || unloading_) return true;
  unloading_ = true;
  int cancel = 0;
  {
    FormHold hold(this);
    Form_Unload(cancel);
  }
  unloading_ = false;
  if (cancel != 0) return false;
  unloaded_ = true;
  EndWaitsFor(Name());
  hide();
  if (busy_ == 0) deleteLater();
  return true;
}

void Form::Release() {
  if (--busy_ == 0 && unloaded_) deleteLater();
}

int Form::Left() const { return screen::ToTwips(frameGeometry().x()); }
int Form::Top() const { return screen::ToTwips(frameGeometry().y()); }
int Form::Width() const { return screen::ToTwips(width() + FramePixels().width()); }
int Form::Height() const { return screen::ToTwips(height() + FramePixels().height()); }

void Form::Move(int left, int top) { move(screen::ToPixels(left), screen::ToPixels(top)); }

void Form::SetSize(int w, int h) {
  const QSize frame = FramePixels();
  resize(std::max(1, screen::ToPixels(w) - frame.width()), std::max(1, screen::ToPixels(h) - frame.height()));
}

namespace {
// The extent the visible controls need along one axis: their far edge plus
// the margin they leave at the near edge.
int NeededExtent(const QWidget* form, bool vertical) {
  int nearEdge = vertical ? form->height() : form->width(), farEdge = 0;
  for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w->isWindow() || w->isHidden()) continue;
    const QRect g = w->geometry();
    nearEdge = std::min(nearEdge, vertical ? g.y() : g.x());
    farEdge = std::max(farEdge, (vertical ? g.bottom() : g.right()) + 1);
  }
  return farEdge ? farEdge + std::max(0, nearEdge) : 0;
}
}  // namespace

void Form::FitHeightToControls() {
  const int fitted = NeededExtent(this, true);
  if (fitted <= height()) return;
  if (minimumSize() == maximumSize()) setFixedSize(width(), fitted);
  else resize(width(), fitted);
}

void Form::FitWidthToControls() {
  const int fitted = NeededExtent(this, false);
  if (fitted <= width()) return;
  if (minimumSize() == maximumSize()) setFixedSize(fitted, height());
  else resize(fitted, height());
}

void Form::CenterOnScreen() { Move((screen::Width() - Width()) / 2, (screen::Height() - Height()) / 2); }

void Form::LoadTagCaptions() {
  bool ok = false;
  const int id = Tag.trimmed().toInt(&ok);
  if (ok) setWindowTitle(LoadResString(id));
  for (QObject* o : findChildren<QObject*>()) {
    const int tid = forms::TagOf(o).trimmed().toInt(&ok);
    if (!ok) continue;
    const QString text = LoadResString(tid);
    if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(text);
    else if (auto* a = qobject_cast<QAction*>(o)) a->setText(text);
  }
}

void Form::SetHelpButton(QAbstractButton* cmdHelp, const QString& topic) {
  basCommon::PaintHelpButton(this, cmdHelp);
  SetHelpTopic(cmdHelp, topic);
  if (cmdHelp->property("kem_help_wired").toBool()) return;
  cmdHelp->setProperty("kem_help_wired", true);
  connect(cmdHelp, &QAbstractButton::clicked, this,
          [cmdHelp] { basCommon::ShowHelpTopic(cmdHelp->property("kem_help_topic").toString()); });
}

void Form::SetHelpTopic(QAbstractButton* cmdHelp, const QString& topic) {
  cmdHelp->setProperty("kem_help_topic", topic);
}

void Form::closeEvent(QCloseEvent* e) {
  e->ignore();
  Unload();
}

void Form::keyPressEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_F1 || e->modifiers() != Qt::NoModifier) {
    QDialog::keyPressEvent(e);
    return;
  }
  if (e->isAutoRepeat()) return;
  // F1 is the window's Help: its button where it has one, so that the
  // window's own help handling runs, else the window's topic.
  auto* b = findChild<QAbstractButton*>(QStringLiteral("cmdHelp"));
  if (b && b->isVisible() && b->isEnabled())
    b->click();
  else if (!windowHelpTopic_.isEmpty())
    basCommon::ShowHelpTopic(windowHelpTopic_);
  else
    e->ignore();
}

void Form::showEvent(QShowEvent* e) {
  // A screen lower than the window: it gives up height (forms/ScreenFit.h).
  forms::FitToScreen(this);
  // However a window placed itself, its title bar shows on its screen's
  // free area, where the operator can take hold of it: a window larger
  // than the screen gives up its far edges, not its top left corner.
  if (isWindow() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    if (const QScreen* s = screen()) {
      const QRect free = s->availableGeometry();
      if (x() < free.left() || y() < free.top()) move(std::max(x(), free.left()), std::max(y(), free.top()));
    }
  QDialog::showEvent(e);
  forms::OrderTabsByPlace(this);
  forms::BeginOnAField(this);
  forms::EscapeTakesBackEdits(this);
}

bool Form::focusNextPrevChild(bool next) {
  forms::OrderTabsByPlace(this);
  return QDialog::focusNextPrevChild(next);
}

void Form::reject() {
  if (cancelButton_ && cancelButton_->isVisible() && cancelButton_->isEnabled()) cancelButton_->click();
}

FormHold::FormHold(Form* f) : f_(f) { ++f_->busy_; }
FormHold::~FormHold() { f_->Release(); }
bool FormHold::Alive() const { return !f_->unloaded_; }
