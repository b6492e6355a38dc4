#pragma once
// A plain window under every name the main window's commands open that no
// window of this test binary has taken yet, so that each command opens a
// window of its target's name; one registered later replaces it.
#include <QLabel>

#include "forms/Forms.h"
#include "mainwindow/MainCommands.h"
#include "platform/ResStrings.h"

class TargetStandIn : public Form {
 public:
  explicit TargetStandIn(const QString& name) : Form(name) {
    setWindowTitle(LoadResString(101));
    auto* l = new QLabel(name, this);
    l->setObjectName(QStringLiteral("lblName"));
    resize(320, 120);
  }
};

inline void RegisterTargetStandIns() {
  for (const QString& n : maincmd::TargetWindows())
    if (!forms::IsRegistered(n)) forms::Register(n, [n] { return new TargetStandIn(n); });
}
