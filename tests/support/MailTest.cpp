/*
 * Checks how text is escaped for a mailto link, in what order the parts of the link stand, and
 * what the callers learn when the desktop takes or refuses an address. The last two tests install
 * a lambda as opener, collect the URLs it receives and put an empty opener back at the end. That
 * last step matters because the lambdas refer to locals of the test that are gone once it returns.
 */
#include <QUrl>
#include <gtest/gtest.h>

#include "support/Mail.h"

// A letter such as é becomes its one Latin-1 byte, %E9, where UTF-8 escaping would give %C3%A9.
TEST(Mail, SpecialCharactersAreEscapedForALink) {
  const struct {
    QString in, out;
  } cases[] = {
      {"Fish & Chips", "Fish %26 Chips"},
      {"Line 1\r\nLine 2", "Line 1%0D%0ALine 2"},
      {"\t", "%09"},
      {QString(QChar(127)), "%7F"},
      {QString::fromUtf8("é"), "%E9"},
      {"~", "~"},
      {"", ""},
      // Characters that would end or split a part of the link.
      {"100% #1? a=b+c", "100%25 %231%3F a%3Db%2Bc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(support::ReplaceSpecialCharacters(c.in), c.out) << c.in.toStdString();
}

TEST(Mail, LinksCarryTheirPartsInOrder) {
  EXPECT_EQ(support::MailLink("a", "", "", "", ""), "mailto:a");
  EXPECT_EQ(support::MailLink("a", "c", "", "s", ""), "mailto:a?CC=c&Subject=s");
  EXPECT_EQ(support::MailLink("a", "", "", "", "b"), "mailto:a?Body=b");
  EXPECT_EQ(support::MailLink("a", "c", "d", "s", "b"), "mailto:a?CC=c&BCC=d&Subject=s&Body=b");
}

TEST(Mail, TheHandOffSaysWhetherTheDesktopTookIt) {
  QList<QUrl> seen;
  bool accept = true;
  support::SetMailOpener([&](const QUrl& u) {
    seen << u;
    return accept;
  });
  QString error;
  EXPECT_TRUE(support::SendMail("", "a@b", "", "", "Hi there", "x&y", &error));
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].toEncoded(), "mailto:a@b?Subject=Hi%20there&Body=x%26y");
  accept = false;
  EXPECT_FALSE(support::SendMail("", "a@b", "", "", "s", "b", &error));
  EXPECT_FALSE(error.isEmpty());
  // A body too long for the link is refused before anything opens.
  EXPECT_FALSE(support::SendMail("", "a@b", "", "", "", QString(32767, 'x'), &error));
  // Two links came through, one accepted and one declined; the 32767-character body added none,
  // while 32766 passes below.
  EXPECT_EQ(seen.size(), 2);
  accept = true;
  EXPECT_TRUE(support::SendMail("", "a@b", "", "", "", QString(32766, 'x'), &error));
  support::SetMailOpener({});
}

TEST(Mail, OnlyWebAddressesOpenAsWebPages) {
  QList<QUrl> seen;
  support::SetWebOpener([&](const QUrl& u) {
    seen << u;
    return true;
  });
  EXPECT_TRUE(support::OpenWebAddress("www.kemsystems.example"));
  EXPECT_TRUE(support::OpenWebAddress("https://kemsystems.example/x"));
  EXPECT_FALSE(support::OpenWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(support::OpenWebAddress("javascript:alert(1)"));
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen[0].scheme(), "http");
  support::SetWebOpener({});
}
