/*
 * Checks the settings store and the keyboard state, each in a test of its own. The settings test
 * saves, reads and deletes values under a test application name, then spoils the store's file and
 * expects every change to be refused. The keyboard test feeds key events through the application
 * and then replaces the state as a whole.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>

#include "platform/Keyboard.h"
#include "runtime/UserStore.h"
#include "runtime/VBSettings.h"

namespace {

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(VBSettings, SaveGetDeleteAndADamagedStoreIsLeftAlone) {
  const QString app = "KEM Plovix PC Test";
  // A store left by an earlier run would break the counts and the first default below.
  QFile::remove(userstore::File(app));
  EXPECT_EQ(vbsettings::GetSetting(app, "HH1", "HHSyncID", "none"), "none");
  ASSERT_TRUE(vbsettings::SaveSetting(app, "HH1", "HHSyncID", "Sales 1"));
  ASSERT_TRUE(vbsettings::SaveSetting(app, "HH1", "HHStatusInst", "S"));
  EXPECT_EQ(vbsettings::GetSetting(app, "HH1", "HHSyncID"), "Sales 1");
  EXPECT_EQ(vbsettings::GetAllSettings(app, "HH1").size(), 2);
  ASSERT_TRUE(vbsettings::DeleteSetting(app, "HH1", "HHStatusInst"));
  EXPECT_EQ(vbsettings::GetSetting(app, "HH1", "HHStatusInst", "gone"), "gone");
  // Without a key name the whole section is deleted.
  ASSERT_TRUE(vbsettings::DeleteSetting(app, "HH1"));
  EXPECT_TRUE(vbsettings::GetAllSettings(app, "HH1").isEmpty());

  QFile f(userstore::File(app));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The section header is never closed and control bytes follow, so the file no longer reads as a
  // settings store.
  f.write("[HH1\nHHSyncID=Sales 1\n\x01\x02garbage\n");
  f.close();
  const QByteArray before = ReadFile(userstore::File(app));
  QString error;
  EXPECT_FALSE(vbsettings::SaveSetting(app, "HH1", "HHSyncID", "x", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(vbsettings::DeleteSetting(app, "HH1"));
  // The key's text is still in the file, but a damaged store gives the caller's default.
  EXPECT_EQ(vbsettings::GetSetting(app, "HH1", "HHSyncID", "default"), "default");
  EXPECT_EQ(ReadFile(userstore::File(app)), before);
  QFile::remove(userstore::File(app));
}

TEST(Keyboard, FollowsKeysAndTakesANewState) {
  keyboard::Install();
  QWidget w;
  auto send = [&](QEvent::Type t, int key) {
    QKeyEvent e(t, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
  };
  send(QEvent::KeyPress, Qt::Key_F1);
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_F1), -128);
  send(QEvent::KeyPress, Qt::Key_CapsLock);
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_CAPITAL), -127);  // down and toggled on
  send(QEvent::KeyRelease, Qt::Key_CapsLock);
  // After the release only the toggle bit is left.
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_CAPITAL), 1);

  keyboard::KeyState state{};
  state[keyboard::VK_CAPITAL] = 1;
  keyboard::SetKeyboardState(state);
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_F1), 0);
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_CAPITAL), 1);
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_NUMLOCK), 0);
  // An empty state leaves no key down or toggled for later tests.
  keyboard::SetKeyboardState({});
}

}  // namespace
