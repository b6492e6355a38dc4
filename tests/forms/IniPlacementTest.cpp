#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "ServiceHooks.h"
#include "forms/Forms.h"
#include "storage/IniFile.h"

// The settings file keeps the main window's place; a window of ours is
// measured by its own members, which the data services reach by class name.
using namespace basCommon;

TEST(IniFilePlacement, AFormOfOursIsPlacedByItsOwnTwips) {
  ProgramFolder pf{false};
  ServiceHooks hooks;
  Form main(QStringLiteral("frmMain1"));
  main.SetSize(9000, 6000);
  main.Move(12000, 300);  // left beyond 11550 twips
  SetIniMainWindow(&main);
  UpdateIniFile();
  EXPECT_EQ(main.Left(), 0);
  EXPECT_EQ(main.Top(), 300);
  EXPECT_TRUE(ReadAll(pf.file(QStringLiteral("KEMPlovix.ini"))).contains(QStringLiteral("\r\nMainTop=300\r\nMainLeft=0\r\nMainHeight=%1\r\nMainWidth=%2\r\n")
                                          .arg(main.Height())
                                          .arg(main.Width())
                                          .toLatin1()));
  SetIniMainWindow(nullptr);
}
