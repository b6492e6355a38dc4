#pragma once
// A fresh program folder with the supplied master tables, a host that
// prepares quietly and writes into a model of its own, and message boxes
// answered and recorded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "MasterTables.h"
#include "ProgramFolder.h"
#include "dbf/DbfStructure.h"
#include "platform/MsgBox.h"
#include "quality/CheckFrame.h"
#include "quality/ResultSink.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "tableprep/PrepProgress.h"

class QuietHost : public quality::CheckHost {
 public:
  QuietHost(quality::HostKind kind, const QString& window, quality::ResultSink* sink) : CheckHost(kind, window) {
    SetResults(sink);
  }
  tableprep::PrepHost Preparation() const override {
    tableprep::PrepHost h = CheckHost::Preparation();
    h.progress = progress ? progress : const_cast<tableprep::QuietProgress*>(&quiet_);
    return h;
  }
  tableprep::PrepProgress* progress = nullptr;

 private:
  tableprep::QuietProgress quiet_;
};

class QualityTest : public ::testing::Test, protected MasterTables {
 protected:
  void SetUp() override {
    CopyInstalled({"KEMCUST.DBF", "KEMSTAX.DBF", "KEMITEM.DBF", "KEMBARIN.DBF", "KEMPAY.DBF", "KEMLINK.DBF"});
  }
  // Customers as (search, code, sales tax code).
  void Customers(const QList<QStringList>& rows) {
    QList<QStringList> recs;
    for (const QStringList& r : rows) {
      QStringList f(14);
      f[0] = r.value(0), f[1] = r.value(1), f[12] = r.value(2);
      recs.append(f);
    }
    Put("KEMCUST.DBF", recs);
  }
  void SalesTax(const QStringList& codes) {
    QList<QStringList> recs;
    for (const QString& c : codes) recs.append({c});
    Put("KEMSTAX.DBF", recs);
  }

  // Row r's cells 1 to 8.
  QStringList Row(int r) const { return model.Row(r); }

  ProgramFolder pf{false};
  quality::ResultModel model;
  QuietHost host{quality::HostKind::Configurator, QStringLiteral("frmConfig"), &model};
  vbmsg::ScopedResponder boxes;
};
