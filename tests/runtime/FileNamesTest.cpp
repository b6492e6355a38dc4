/*
 * Holds the check on typed file names to a table: inner dots, spaces and brackets pass, while
 * empty or blank names, slashes of either kind and two dots in a row fail.
 */
#include <gtest/gtest.h>

#include "runtime/FileNames.h"

TEST(FileNames, TypedNamesThatCanBeFileNames) {
  struct Case {
    const char16_t* name;
    bool valid;
  };
  // Control characters fail too, including 0x7F and, above it, 0x85.
  const Case cases[] = {
      {u"Daily", true},          {u"Week 12 (Bob)", true}, {u"a.b", true},
      {u"", false},              {u"   ", false},          {u"a/b", false},
      {u"a\\b", false},          {u"..", false},           {u"x..y", false},
      {u"tab\there", false},     {u"line\nbreak", false},  {u"del\x7f", false},
      {u"c1\x85", false},
  };
  for (const Case& c : cases) {
    const QString name = QString::fromUtf16(c.name);
    EXPECT_EQ(files::IsValidTypedName(name), c.valid) << name.toStdString();
  }
}
