#pragma once
// Windows of the program and their registry, with the load semantics every
// window relies on:
//  - forms::Load runs a window's Form_Load once, when it is first used;
//  - Show shows it (loading it first), modeless or modal; Form_Activate runs
//    each time it is shown;
//  - Hide keeps it loaded with all its state; showing it again does not run
//    Form_Load again;
//  - Unload runs Form_Unload (which may refuse) and destroys the window; the
//    next use loads a fresh one. The close box unloads as well.
// There is one instance per window name, named as the window is named
// ("frmMessage"), found without regard to case.
//
// Writing a window:
//   class frmHHStatus : public Form {
//     Q_OBJECT
//    public:
//     static constexpr char kName[] = "frmHHStatus";
//     frmHHStatus() : Form(kName) { /* build the controls */ }
//    protected:
//     void Form_Load() override;              // trace, captions, ...
//     void Form_Unload(int& Cancel) override; // e.g. ChildFormOpen = 0
//   };
// and register it once, in the subsystem's registration function:
//   forms::Register<frmHHStatus>();
// A window opened on something says what it takes (using Request =
// NoteRequest;) and takes it first thing in its Form_Load
// (request_ = forms::TakeRequest<Request>(Name());).
//
// Registration: one factory per window name, with the type of the request
// the window takes. The program registers each of its windows once; a test
// may register its own window under a name later, which replaces the one
// before.
// Then anyone opens it by type, the request checked by the compiler:
//   forms::Open<frmNotes>(NoteRequest{row, false});
//   forms::Show<frmFindNotes>();              // a window that takes none
//   forms::Load<frmHHStatus>()->Show(Form::Modal, owner);
// and a folder below the window, which cannot include it, by a name it
// declares once with the request the window takes:
//   inline constexpr forms::WindowName<forms::TableRequest> kGridViewer{"frmViewGrid"};
//   forms::Open(kGridViewer, request);
// Every opener so names its window and its request at compile time: a
// request of another type, or none for a window that takes one, does not
// compile (forms::NameOf<frmX>() is the declared name of a window one can
// include). A declared name whose window registered with another request
// type is a fault of the program: the open is refused, with an error in
// the log, and the window does not open (forms::RequestWatch shows it to a
// test). Opening by a plain name (Load, Show) is for windows that take no
// request, and for tests.
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

class QAbstractButton;
class Form;

namespace forms {
// The request a window class takes: its Request, void when it has none.
template <class W>
struct RequestOfWindow {
  using type = void;
};
template <class W>
  requires requires { typename W::Request; }
struct RequestOfWindow<W> {
  using type = typename W::Request;
};
template <class W>
using RequestOf = typename RequestOfWindow<W>::type;

// What a test's stand-in registered by name takes: a request of any type,
// unchecked, so that it can record what an opener hands it.
struct AnyRequest {};

// A request of whatever type, as the registry keeps it from an open to the
// window's load. A window takes its own type (TakeRequest); a stand-in
// registered by name takes what it is handed and asks for it by type.
class ErasedRequest {
 public:
  ErasedRequest() = default;
  template <class R>
  static ErasedRequest Of(R request) {
    ErasedRequest e;
    e.value_ = std::move(request);
    return e;
  }
  bool Empty() const { return !value_.has_value(); }
  // The request when it is of type R, else nullptr.
  template <class R>
  const R* As() const {
    return std::any_cast<R>(&value_);
  }
  const std::type_info& Type() const { return value_.type(); }

 private:
  std::any value_;
};

// What a registered window takes: the request's type (void: none) and how
// to make an empty one.
struct Takes {
  std::type_index type = typeid(AnyRequest);
  ErasedRequest (*empty)() = nullptr;
};
template <class R>
Takes TakesRequest() {
  if constexpr (std::is_void_v<R> || std::is_same_v<R, AnyRequest>)
    return Takes{typeid(R), nullptr};
  else
    return Takes{typeid(R), [] { return ErasedRequest::Of(R{}); }};
}

using Factory = std::function<Form*()>;
// False when the name was registered already (the new factory replaces it).
bool Register(const QString& name, Factory factory, Takes takes = {});
template <class T>
bool Register() {
  return Register(QString::fromLatin1(T::kName), [] { return new T; }, TakesRequest<RequestOf<T>>());
}
bool IsRegistered(const QString& name);
// The type of request the window registered under name takes: void for
// none (or no such window), AnyRequest for a stand-in registered by name.
std::type_index RequestTypeOf(const QString& name);
// An empty request of the type that window takes; empty when it takes none.
ErasedRequest EmptyRequestOf(const QString& name);
// Every registered window name, sorted (case ignored).
QStringList RegisteredNames();

// Notes the registrations made while it lives, so that a caller can see a
// name registered twice (the second silently replacing the first).
class RegistrationWatch {
 public:
  RegistrationWatch();
  ~RegistrationWatch();
  RegistrationWatch(const RegistrationWatch&) = delete;
  RegistrationWatch& operator=(const RegistrationWatch&) = delete;
  // The names registered more than once since the watch began, sorted
  // (case ignored).
  QStringList Repeated() const;

 private:
  friend bool Register(const QString&, Factory, Takes);
  QHash<QString, int> counts_;  // by lower-case name
  QHash<QString, QString> names_;  // as registered first
};

// Puts the registrations back as they stood when it began, as it ends: a
// name registered meanwhile is registered no more, and one registered again
// (a test's stand-in for a program window) takes its earlier window back.
// The windows loaded meanwhile stay loaded. The support of the tests that
// open windows keeps one around each test, so that a test's stand-ins end
// with it.
class RegistrationScope {
 public:
  RegistrationScope();
  ~RegistrationScope();
  RegistrationScope(const RegistrationScope&) = delete;
  RegistrationScope& operator=(const RegistrationScope&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

// Notes, while it lives, the opens refused for a request of a type their
// window does not take, and the requests a window was handed but did not
// take while it loaded.
class RequestWatch {
 public:
  RequestWatch();
  ~RequestWatch();
  RequestWatch(const RequestWatch&) = delete;
  RequestWatch& operator=(const RequestWatch&) = delete;
  // The window names, in the order it happened.
  const QStringList& Refused() const { return refused_; }
  const QStringList& Untaken() const { return untaken_; }

 private:
  friend struct RequestNotes;
  QStringList refused_;
  QStringList untaken_;
};

// A window a folder below it opens by name (it cannot include the window):
// its name and the type of request it takes (void: none), declared once in
// that folder.
template <class R>
struct WindowName {
  const char* name;
  QString Name() const { return QString::fromLatin1(name); }
};
// The declared name of a window class: its name and the request it takes.
template <class W>
constexpr WindowName<RequestOf<W>> NameOf() {
  return {W::kName};
}
// The main window and the HotSync engine window, which take no request,
// for the folders below them.
inline constexpr WindowName<void> kMainWindow{"frmMain1"};
inline constexpr WindowName<void> kMainSyncWindow{"frmMainSync"};
}  // namespace forms

class Form : public QDialog {
  Q_OBJECT
 public:
  enum ShowMode { Modeless = 0, Modal = 1 };

  explicit Form(const QString& name, QWidget* parent = nullptr);
  ~Form() override;

  QString Name() const { return objectName(); }
  // The form's Tag: the resource number of its caption (or any text).
  QString Tag;

  bool IsLoaded() const { return loaded_ && !unloaded_; }

  // Shows the window, loading it first; a modal show returns when the
  // window is hidden or unloaded. owner keeps a modal window above it.
  void Show(ShowMode mode = Modeless, QWidget* owner = nullptr);
  void Hide();
  // Runs Form_Unload; false when it refused.
  bool Unload();

  // Outer place and size in twips (the window frame included).
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void Move(int left, int top);
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, Height()); }
  void SetHeight(int height) { SetSize(Width(), height); }
  void CenterOnScreen();
  // Grows the client area's height (never shrinks it) so that the controls
  // keep as much room below them as they leave above them: a design height
  // that assumed a thinner frame cuts nothing off. The width likewise.
  void FitHeightToControls();
  void FitWidthToControls();

  // Esc presses this button (the old Cancel property); without one Esc does
  // nothing.
  void SetCancelButton(QAbstractButton* b) { cancelButton_ = b; }

  // The window's help button: its face painted with the help icon and
  // "Help", and a click opening topic (contents, then the topic, in one
  // help window). SetHelpTopic changes the topic later (a page shown).
  void SetHelpButton(QAbstractButton* cmdHelp, const QString& topic);
  void SetHelpTopic(QAbstractButton* cmdHelp, const QString& topic);
  // The topic F1 opens in a window without a Help button (a page with a
  // help picture). F1 in a window with a Help button presses it.
  void SetWindowHelpTopic(const QString& topic) { windowHelpTopic_ = topic; }
  const QString& WindowHelpTopic() const { return windowHelpTopic_; }

  // The caption from the form's Tag, and the text of every control and
  // action whose Tag is a non-empty number from the string table.
  void LoadTagCaptions();

 protected:
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Unload(int& Cancel) { Q_UNUSED(Cancel); }

  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;
  // Tab follows the controls' places (forms/TabOrder.h): set at each
  // showing and again at each Tab, so that a control made or moved later
  // takes its place too.
  void showEvent(QShowEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  friend Form* LoadFormInstance(const QString&, const std::function<Form*()>&);
  friend class FormHold;
  void Release();
  bool loaded_ = false;
  bool unloaded_ = false;
  bool unloading_ = false;
  int busy_ = 0;  // handlers of ours still on the stack: delete later
  QAbstractButton* cancelButton_ = nullptr;
  QString windowHelpTopic_;
};

// Keeps a form's object alive while code of it waits (a modal show, a
// wait for a child); an unload meanwhile deletes it once released.
class FormHold {
 public:
  explicit FormHold(Form* f);
  ~FormHold();
  FormHold(const FormHold&) = delete;
  FormHold& operator=(const FormHold&) = delete;
  // False once the form was unloaded during the hold.
  bool Alive() const;

 private:
  Form* f_;
};

namespace forms {

// The loaded window of that name, or nullptr (nothing is loaded).
Form* Find(const QString& name);
bool IsLoaded(const QString& name);
// Loads a registered window (running its Form_Load once); nullptr for an
// unknown name or a window that unloaded itself while loading.
Form* Load(const QString& name);
// Load<T>() hands no request: a window that takes one loads as it does
// without (a test's window in its first state); openers hand theirs.
template <class T>
T* Load() {
  const QString name = QString::fromLatin1(T::kName);
  // A window asked for by its type needs no registration of its own; one
  // registered under its name is used (a test's double of it too).
  if (!IsRegistered(name)) Register<T>();
  return qobject_cast<T*>(Load(name));
}
template <class T>
T* Find() {
  return qobject_cast<T*>(Find(QString::fromLatin1(T::kName)));
}
void Show(const QString& name, Form::ShowMode mode = Form::Modeless, QWidget* owner = nullptr);
namespace detail {
// The registry's open on a request of whatever type: it must be of the type
// the window registered with (a stand-in registered by name takes any); any
// other is refused (logged, no window, nullptr). An empty one is none.
Form* Load(const QString& name, ErasedRequest request);
}  // namespace detail
// Open requests: what a window is opened on (a table and its record, ...).
// The window takes it in its Form_Load (TakeRequest); a window loaded
// already keeps what it was opened on. A request not taken while the window
// loads is dropped.
// By a declared name: the request is the one the name declares, or the
// call does not compile; a name declared without a request opens with
// none. The registry then checks the window takes it. These open what is
// registered under the name and nothing when nothing is.
template <class R>
  requires std::is_void_v<R>
Form* Load(WindowName<R> window) {
  return Load(window.Name());
}
template <class R, class A>
  requires std::is_same_v<std::remove_cvref_t<A>, R>
Form* Load(WindowName<R> window, A&& request) {
  return detail::Load(window.Name(), ErasedRequest::Of(R(std::forward<A>(request))));
}
template <class R>
  requires std::is_void_v<R>
void Open(WindowName<R> window, Form::ShowMode mode = Form::Modeless, QWidget* owner = nullptr) {
  if (Form* f = Load(window)) f->Show(mode, owner);
}
template <class R, class A>
  requires std::is_same_v<std::remove_cvref_t<A>, R>
void Open(WindowName<R> window, A&& request, Form::ShowMode mode = Form::Modeless, QWidget* owner = nullptr) {
  if (Form* f = Load(window, std::forward<A>(request))) f->Show(mode, owner);
}
// By type: the request is the window's Request, or the call does not
// compile. Load registers the window when nothing is registered under its
// name, as Load<T>() does. Open and Show open what is registered under the
// window's name (the program's window, or a test's stand-in for it) and
// nothing when nothing is: they need the window's header only, not its
// library.
template <class T, class R>
T* Load(R&& request) {
  static_assert(!std::is_void_v<RequestOf<T>>, "the window takes no request");
  static_assert(std::is_same_v<std::remove_cvref_t<R>, RequestOf<T>>, "the window takes another request: see its Request");
  const QString name = QString::fromLatin1(T::kName);
  if (!IsRegistered(name)) Register<T>();
  return qobject_cast<T*>(Load(NameOf<T>(), std::forward<R>(request)));
}
template <class T, class R>
void Open(R&& request, Form::ShowMode mode = Form::Modeless, QWidget* owner = nullptr) {
  static_assert(!std::is_void_v<RequestOf<T>>, "the window takes no request");
  static_assert(std::is_same_v<std::remove_cvref_t<R>, RequestOf<T>>, "the window takes another request: see its Request");
  Open(NameOf<T>(), std::forward<R>(request), mode, owner);
}
template <class T>
void Show(Form::ShowMode mode = Form::Modeless, QWidget* owner = nullptr) {
  static_assert(std::is_void_v<RequestOf<T>>, "the window takes a request: open it with forms::Open<T>(request)");
  Open(NameOf<T>(), mode, owner);
}
// What was handed to the window of that name, of whatever type (a stand-in
// registered by name takes it so); empty when nothing was.
ErasedRequest TakeErasedRequest(const QString& name);
// Stops the program: a window found a request of another type than the one
// it takes. The open refuses such a request for a window registered with
// its type, so reaching this is a fault in the program.
[[noreturn]] void RequestTypeFault(const QString& name, const std::type_info& takes, const std::type_info& handed);
// The request handed to the window of that name; R's default when it was
// opened without one.
template <class R>
R TakeRequest(const QString& name) {
  const ErasedRequest handed = TakeErasedRequest(name);
  if (handed.Empty()) return R{};
  if (const R* r = handed.As<R>()) return *r;
  RequestTypeFault(name, typeid(R), handed.Type());
}
void Hide(const QString& name);
// Unloading a window that is not loaded does nothing (true).
bool Unload(const QString& name);

// The loaded windows' names in the order they were loaded.
QStringList LoadedNames();
// Unloads every loaded window not named in keep, in alphabetical order of
// the names (case ignored).
void UnloadAllExcept(const QStringList& keep);

// Waits for child windows: a wait belongs to one opener and ends when its
// own child unloads (or at EndAllWaits), never at another window's unload.
int BeginWait(const QString& childName);
bool WaitOpen(int token);
void EndWait(int token);
void EndAllWaits();
int OpenWaits();

// A control's Tag (dynamic property "Tag").
void SetTag(QObject* control, const QString& tag);
QString TagOf(const QObject* control);

}  // namespace forms
