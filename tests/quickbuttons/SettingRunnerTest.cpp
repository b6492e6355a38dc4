// The Download and Upload QuickButtons: one saved setting handed to the
// operation's own screen, which runs it while it loads.
#include <QComboBox>
#include <QPushButton>

#include "RunnerFixture.h"
#include "quickbuttons/frmQBDownload.h"
#include "storage/StorageState.h"

namespace {

// Saves one setting of each kind and registers a double for each screen that would run it.
// Downloads (.dst) and clears (.dct) share a folder, so the extension alone decides which list a
// setting belongs to. The tests read from seen what each screen was handed.
class SettingRunner : public Runners {
 protected:
  void SetUp() override {
    Runners::SetUp();
    Write(storage::Folders().DownloadTemplatePath + "D1.dst", "Customers=1\r\n");
    Write(storage::Folders().DownloadTemplatePath + "C1.dct", "Order Tables=1\r\n");
    Write(storage::Folders().UploadTemplatePath + "UL1.ust", "Orders=1\r\n");
    for (const char* name : {"frmTableSelectDL", "frmTableSelectCL", "frmUploadSelect"})
      Double(QLatin1String(name));
  }
  // The caller passes the handler to run because each list has its own. It must run after the
  // index is set, since it acts on the current choice.
  static void Choose(QComboBox* list, const QString& text, const std::function<void()>& click) {
    list->setCurrentIndex(list->findText(text));
    click();
  }
};

TEST_F(SettingRunner, AClearSettingRunsInItsScreenWithTheHandOverAndBothWindowsClose) {
  QString asked;
  Answer([&](const QString& p) {
    asked = p;
    return true;
  });
  frmQBDownload* w = Open<frmQBDownload>();
  // The blank entry and D1; C1 lies in the same folder but belongs to the other list.
  EXPECT_EQ(w->cboDownload->count(), 2);
  EXPECT_EQ(w->cboDownload->itemText(0), "");
  EXPECT_EQ(w->cboDownload->itemText(1), "D1");
  EXPECT_EQ(w->cboClear->itemText(1), "C1");
  EXPECT_FALSE(w->cmdOK->isEnabled());

  // A download chosen first, then a clear: only the clear stays chosen.
  Choose(w->cboDownload, "D1", [w] { w->cboDownload_Click(); });
  EXPECT_TRUE(w->cmdOK->isEnabled());
  Choose(w->cboClear, "C1", [w] { w->cboClear_Click(); });
  // Index 0 is the blank entry, so choosing a clear has undone the download choice and a single
  // setting is left to run.
  EXPECT_EQ(w->cboDownload->currentIndex(), 0);
  EXPECT_TRUE(w->cmdOK->isEnabled());

  w->cmdOK->click();
  EXPECT_EQ(asked, "Perform C1 - Is that correct?");
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].runTemplate, "C1");
  // -1 is the "on" value: this flag goes along with a clear, while a plain download hands over 0.
  EXPECT_EQ(seen[0].selectClearMode, -1);
  EXPECT_FALSE(forms::IsLoaded("frmTableSelectCL"));
  EXPECT_FALSE(forms::IsLoaded("frmTableSelectDL"));
  EXPECT_FALSE(forms::IsLoaded("frmQBDownload"));
}

TEST_F(SettingRunner, NoLeavesTheWindowOpenWithItsChoiceAndOpensNoScreen) {
  Answer([](const QString&) { return false; });
  frmQBDownload* w = Open<frmQBDownload>();
  Choose(w->cboDownload, "D1", [w] { w->cboDownload_Click(); });
  w->cmdOK->click();
  // The question comes before the screen is opened, so after No no double has recorded anything.
  EXPECT_TRUE(seen.isEmpty());
  EXPECT_TRUE(forms::IsLoaded("frmQBDownload"));
  EXPECT_EQ(w->cboDownload->currentText(), "D1");
  EXPECT_TRUE(w->cmdOK->isEnabled());
  // Back to the blank entry with the other list blank: nothing to run.
  Choose(w->cboDownload, "", [w] { w->cboDownload_Click(); });
  EXPECT_FALSE(w->cmdOK->isEnabled());
}

TEST_F(SettingRunner, ADownloadSettingRunsWithoutTheClearMode) {
  frmQBDownload* w = Open<frmQBDownload>();
  Choose(w->cboDownload, "D1", [w] { w->cboDownload_Click(); });
  w->cmdOK->click();
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].runTemplate, "D1");
  EXPECT_EQ(seen[0].selectClearMode, 0);
  EXPECT_FALSE(forms::IsLoaded("frmQBDownload"));
}

TEST_F(SettingRunner, TheDownloadsQualityCheckClosingTheRunnerStillEndsTheHandOver) {
  // The real download screen closes every other window before its check.
  Double("frmTableSelectDL", [](ScreenDouble*) { forms::Unload("frmQBDownload"); });
  frmQBDownload* w = Open<frmQBDownload>();
  Choose(w->cboDownload, "D1", [w] { w->cboDownload_Click(); });
  // The runner is unloaded while its own click is still being handled. From here on w must not be
  // used, so the checks ask for windows by name.
  w->cmdOK->click();
  EXPECT_EQ(seen.size(), 1);
  EXPECT_FALSE(forms::IsLoaded("frmTableSelectDL"));
  EXPECT_FALSE(forms::IsLoaded("frmQBDownload"));
}

TEST_F(SettingRunner, AnUploadSettingRunsInTheUploadScreen) {
  QString asked;
  Answer([&](const QString& p) {
    asked = p;
    return true;
  });
  frmQBUpload* w = Open<frmQBUpload>();
  EXPECT_FALSE(w->cmdOK->isEnabled());
  // The upload window's list is also called cboDownload, though it is filled from the upload
  // settings.
  Choose(w->cboDownload, "UL1", [w] { w->cboDownload_Click(); });
  EXPECT_TRUE(w->cmdOK->isEnabled());
  w->cmdOK->click();
  EXPECT_EQ(asked, "Perform UL1 - Is that correct?");
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].runTemplate, "UL1");
  EXPECT_FALSE(forms::IsLoaded("frmUploadSelect"));
  EXPECT_FALSE(forms::IsLoaded("frmQBUpload"));
}

TEST_F(SettingRunner, SetupWaitsForTheScreenAndListsWhatWasSavedThere) {
  // The operator saves "D2" in the setup screen and closes it.
  Double("frmTableSelectDL", [this](ScreenDouble* s) {
    Write(storage::Folders().DownloadTemplatePath + "D2.dst", "Items=1\r\n");
    // Closes on the next turn of the event loop, when the load is over and the runner is waiting.
    // D2 is written before that, so the refill finds it.
    QTimer::singleShot(0, s, [s] { s->Unload(); });
  });
  frmQBDownload* w = Open<frmQBDownload>();
  Choose(w->cboClear, "C1", [w] { w->cboClear_Click(); });
  w->cmdSetupDL->click();
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].editTemplateMode, -1);
  // Setup opens the same screen as a run does; the empty template name together with editing mode
  // is what keeps it from running a setting.
  EXPECT_EQ(seen[0].runTemplate, "");
  EXPECT_EQ(seen[0].selectClearMode, 0);
  EXPECT_EQ(w->cboDownload->count(), 3);
  EXPECT_EQ(w->cboDownload->itemText(2), "D2");
  // Refilling puts both lists back on the blank entry, so the earlier choice of C1 is lost and OK
  // is disabled again.
  EXPECT_EQ(w->cboDownload->currentIndex(), 0);
  EXPECT_EQ(w->cboClear->currentIndex(), 0);
  EXPECT_FALSE(w->cmdOK->isEnabled());
  EXPECT_TRUE(forms::IsLoaded("frmQBDownload"));
}

}  // namespace
