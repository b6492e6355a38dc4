#pragma once
// Windows under another window's name that keep the open request they were
// handed: what an opener asked for, without the window itself.
//  - RequestProbe<R>: takes R, as the window it stands for does;
//  - AnyRequestProbe: takes whatever it is handed and keeps it.
#include "forms/Forms.h"
#include "forms/TableRequest.h"

template <class R>
class RequestProbe : public Form {
 public:
  explicit RequestProbe(const QString& name) : Form(name) {}
  R request;

  static void RegisterAs(const QString& name) {
    forms::Register(name, [name] { return new RequestProbe(name); });
  }
  static RequestProbe* Find(const QString& name) { return dynamic_cast<RequestProbe*>(forms::Find(name)); }

 protected:
  void Form_Load() override { request = forms::TakeRequest<R>(Name()); }
};

class AnyRequestProbe : public Form {
 public:
  explicit AnyRequestProbe(const QString& name) : Form(name) {}
  forms::ErasedRequest handed;  // none: empty
  forms::TableRequest request;  // the table it was opened on (none: the default)
  // The request of type R it was opened on, or nullptr.
  template <class R>
  const R* Handed() const {
    return handed.As<R>();
  }

 protected:
  void Form_Load() override {
    handed = forms::TakeErasedRequest(Name());
    if (const auto* r = Handed<forms::TableRequest>()) request = *r;
  }
};
