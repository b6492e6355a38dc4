// The main window's Recent Uploaded Orders after an upload while the
// program runs: the grid is filled again and its columns take the new
// figures' width.
#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

#include "Pointer.h"
#include "TextFit.h"
#include "UnattendedFixture.h"
#include "Waits.h"
#include "hotsync/frmAppend.h"
#include "mainwindow/frmMain1.h"

namespace {

class RecentUploadsShown : public Unattended {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    RegisterAppendWindows();
    RegisterUnattendedWindows();
    main = std::make_unique<frmMain1>();
    main->PreparePanels();
    main->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    forms::UnloadAllExcept({});
    main.reset();
    Unattended::TearDown();
  }
  std::unique_ptr<frmMain1> main;
};

// A handheld with the longest HotSync ID the PC totals keep uploads 29 997
// orders of two lines each while the main window shows. Once HotSync
// Manager's progress window has gone, the grid shows the upload with its
// counts and their headings whole; the ID, too long for its column beside
// them, ends in a mark and shows whole under the pointer.
TEST_F(RecentUploadsShown, AnUploadOfThirtyThousandOrdersShowsItsCountsWhole) {
  const QString id = QStringLiteral("Northern Regional Sales Team 1");
  ASSERT_EQ(id.size(), 30);
  AddHandheld(id, id.toLatin1(), 29997);
  Templates(kOrdersOnly, "", "");
  ASSERT_TRUE(Start());
  QTableWidget* grid = main->FGTot;
  EXPECT_EQ(grid->rowCount(), 0);
  ASSERT_TRUE(Press(id));
  ASSERT_TRUE(testwait::Until([&] { return grid->isVisible(); }));
  QApplication::processEvents();

  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0)->text(), id);
  EXPECT_EQ(grid->item(0, 2)->text(), "29997");
  EXPECT_EQ(grid->item(0, 3)->text(), "59994");
  const QStringList cut = CutTexts(main.get());
  for (const char* whole : {"29997", "59994", "#ORDERS", "#LINES", "DATE/TIME"})
    EXPECT_TRUE(cut.filter(QLatin1String(whole)).isEmpty()) << whole << ": " << cut.join("; ").toStdString();
  EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());

  const QRect cell = grid->visualItemRect(grid->item(0, 0));
  pointer::MoveTo(main.get(), grid->viewport()->mapTo(main.get(), cell.center()));
  EXPECT_TRUE(testwait::Until([&] { return grid->toolTip() == id; })) << grid->toolTip().toStdString();
}

}  // namespace
