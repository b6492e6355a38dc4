/*
 * Looks up resource strings by number; an unknown number gives empty text.
 */
#include <gtest/gtest.h>

#include "platform/ResStrings.h"

TEST(ResStrings, AnswersByNumber) {
  EXPECT_EQ(LoadResString(101), "KEM Plovix PC");
  EXPECT_EQ(LoadResString(60501), "C_CODE");
  EXPECT_FALSE(HasResString(-7));
  EXPECT_EQ(LoadResString(-7), "");
}
