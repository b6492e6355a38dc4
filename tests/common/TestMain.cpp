// Test entry: a QApplication so that windows can be driven headless.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  // Never touch the real per-user store from a test.
  QTemporaryDir store;
  qputenv("KEM_CONFIG_DIR", store.path().toLocal8Bit());
  // Nor the per-user data folder, where the default data set lives.
  qputenv("XDG_DATA_HOME", store.path().toLocal8Bit());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
