#pragma once
// A plain window under every name the main window's commands open that no
// window of this test binary has taken yet, so that each command opens a
// window of its target's name; one registered later replaces it.
#include <QLabel>
#include <QStringList>
#include <functional>

#include "forms/Forms.h"
#include "forms/TableRequest.h"
#include "mainwindow/MainCommands.h"
#include "runtime/ResStrings.h"
#include "RequestProbe.h"
#include "Waits.h"

class TargetStandIn : public AnyRequestProbe {
 public:
  explicit TargetStandIn(const QString& name) : AnyRequestProbe(name) {
    setWindowTitle(LoadResString(101));
    auto* l = new QLabel(name, this);
    l->setObjectName(QStringLiteral("lblName"));
    resize(320, 120);
  }
};

inline TargetStandIn* FindStandIn(const QString& name) { return dynamic_cast<TargetStandIn*>(forms::Find(name)); }

inline void RegisterTargetStandIns() {
  for (const QString& n : maincmd::TargetWindows())
    if (!forms::IsRegistered(n)) forms::Register(n, [n] { return new TargetStandIn(n); });
}

// A command whose window is modal returns only once that window goes: when
// the target shows, what else is open is noted in seen and the target is
// unloaded. The wait dies with scope.
inline void UnloadModalTargetWhenShown(QObject* scope, const QString& target, QStringList* seen,
                                       std::function<QStringList()> others) {
  testwait::WhenTrue(
      scope,
      [target] {
        Form* f = forms::Find(target);
        return f && f->isVisible();
      },
      [target, seen, others] {
        *seen = others();
        forms::Unload(target);
      });
}
