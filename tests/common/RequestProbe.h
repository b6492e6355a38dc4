#pragma once
// A window under another window's name that keeps the open request it was
// handed: what an opener asked for, without the window itself.
#include "forms/Forms.h"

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
