#pragma once
// A fresh program folder with the supplied master tables, a host that
// prepares quietly and writes into a model of its own, and message boxes
// answered and recorded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ProgramFolder.h"
#include "platform/DbfStructure.h"
#include "platform/MsgBox.h"
#include "quality/CheckFrame.h"
#include "quality/ResultSink.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "tableprep/PrepProgress.h"

class QuietHost : public quality::CheckHost {
 public:
  explicit QuietHost(const QString& window, quality::ResultSink* sink) : CheckHost(window) { SetResults(sink); }
  tableprep::PrepHost Preparation() const override {
    tableprep::PrepHost h = CheckHost::Preparation();
    h.progress = progress ? progress : const_cast<tableprep::QuietProgress*>(&quiet_);
    return h;
  }
  tableprep::PrepProgress* progress = nullptr;

 private:
  tableprep::QuietProgress quiet_;
};

class QualityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(storage::Folders().DBFPath);
    for (const char* t : {"KEMCUST.DBF", "KEMSTAX.DBF", "KEMITEM.DBF", "KEMBARIN.DBF", "KEMPAY.DBF", "KEMLINK.DBF"})
      ASSERT_TRUE(QFile::copy(Installed(t), Path(t))) << t;
  }

  static QString Installed(const QString& table) { return BuildAppDir() + "/Install/" + table; }
  static QString Path(const QString& table) { return storage::Folders().DBFPath + table; }

  // header: an empty table's bytes; records: field values from field 1.
  static QByteArray Make(QByteArray header, const QList<QStringList>& records) {
    return TableWithRecords(header, records);
  }
  void Put(const QString& table, const QList<QStringList>& records) {
    ASSERT_TRUE(WriteAll(Path(table), Make(ReadAll(Installed(table)), records)));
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
  QuietHost host{QStringLiteral("frmConfig"), &model};
  vbmsg::ScopedResponder boxes;
};
