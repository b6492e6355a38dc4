#pragma once
// Answers the Summary of Totals that an attended upload shows, as the
// operator would, noting what it showed.
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "forms/Forms.h"
#include "hhstatus/frmTotalsMsg.h"

struct TotalsWatcher {
  QTimer timer;
  QStringList shown;  // "last orders/lines/dollars | total orders/lines/dollars | user"
  TotalsWatcher() {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      frmTotalsMsg* t = forms::Find<frmTotalsMsg>();
      if (!t || !t->isVisible()) return;
      shown << QStringLiteral("%1/%2/%3 | %4/%5/%6 | %7")
                   .arg(t->lblCurOrd->text(), t->lblCurLin->text(), t->lblCurDol->text(), t->lblCumOrd->text(),
                        t->lblCumLin->text(), t->lblCumDol->text(), t->lblHHHotsync->text());
      t->cmdOK->click();
    });
    timer.start();
  }
};
