// A HotSync user named longer than a links record holds: "Northern Regional
// Sales Team Office West" (40 characters) beside the record of "Northern
// Regional Sales Team O" (30, another handheld's, or the same name cut
// short). Neither road may count its upload under the shorter name: each
// refuses it at the HotSync's start, before anything is copied, uploaded or
// counted, and says why and what to do.
#include <QDir>

#include "UnattendedFixture.h"
#include "handheldsim/Handheld.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/frmAppend.h"
#include "runtime/ResStrings.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace {

namespace ts = tableset;

const QString kLong = QStringLiteral("Northern Regional Sales Team Office West");
const QByteArray kCut = "Northern Regional Sales Team O";

class LongHotSyncId : public Unattended {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    RegisterUploadWindow();
    RegisterAppendWindows();
    RegisterUnattendedWindows();
    ASSERT_EQ(kLong.size(), 40);
    handheld = Handheld(AddHandheld(kLong, kCut));
    // Its own links record holds no more than the PC's: its orders are
    // written as they stand.
    palmdb::Table headers;
    headers.fields = handheldsim::SuppliedFields(QStringLiteral("KEMORHDR"));
    for (const char* code : {"N1", "N2", "N3"})
      headers.SetValue(headers.AppendBlank(), headers.FieldIndex(QLatin1String("H_ORDCODE")), QString::fromLatin1(code));
    QString error;
    ASSERT_TRUE(handheldsim::WriteHandheldTable(handheld, QStringLiteral("KEMORHDR"), headers, &error))
        << error.toStdString();
    AddPCOrders({QStringLiteral("PC1")});
    before = Snapshot(storage::Folders().DBFPath);
  }
  // The data folder as it was, the links record's identification aside.
  void ExpectNothingTaken() {
    EXPECT_EQ(OrdersOnHandheld(handheld), 3);
    EXPECT_TRUE(DapFiles().isEmpty());
    const auto now = Snapshot(storage::Folders().DBFPath);
    EXPECT_EQ(now.keys(), before.keys());
    for (auto it = before.begin(); it != before.end(); ++it)
      EXPECT_TRUE(now.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
    EXPECT_NE(storage::State().LastHSUser, kLong);
  }
  QString Why() const { return LoadResString(2191).arg(kLong, QStringLiteral("40"), QStringLiteral("30")); }

  QString handheld;
  QMap<QString, QByteArray> before;
};

TEST_F(LongHotSyncId, FileUploadRefusesItBeforeAnythingIsCounted) {
  AttendedUploadOf<frmAppend>({1, 0, 0, 0, 0, 0}, kLong);
  EXPECT_EQ(responder->prompts(), QStringList({Why()})) << responder->prompts().join('\n').toStdString();
  // No PC totals row, no status letter: the tables are as they were.
  ExpectNothingTaken();
}

TEST_F(LongHotSyncId, TheUnattendedModeRefusesItAsAHandheldTheLinksTableCannotKnow) {
  Templates(kOrdersOnly, kClearOrders, "");
  frmMainSync* engine = Start();
  ASSERT_TRUE(Press(kLong));
  EXPECT_EQ(responder->prompts(), QStringList({LoadResString(2160).arg(kLong) + "\r\n\r\n" + LoadResString(131) +
                                               "\r\n\r\n" + Why()}))
      << responder->prompts().join('\n').toStdString();
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
  EXPECT_TRUE(engine->QueuedTransfers().isEmpty());
  ExpectNothingTaken();
}

}  // namespace
