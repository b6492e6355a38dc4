// Every guide page renders offscreen at 1x and 2x without a warning, and no
// text of a page is cut by its label or sticks out of the page.
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPushButton>

#include "GuideFixture.h"
#include "quickstart/GuideArt.h"

namespace {

QStringList* g_warnings = nullptr;
void Collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg && type != QtInfoMsg && g_warnings) *g_warnings << text;
}

class GuideRender : public GuideTest {};

TEST_F(GuideRender, EveryPageRendersWholeAtOneAndTwoTimes) {
  QStringList warnings;
  g_warnings = &warnings;
  const QtMessageHandler before = qInstallMessageHandler(Collect);
  for (int page = 1; page <= 8; ++page) {
    const QString name = page == 1 ? QStringLiteral("frmQuickStart") : QStringLiteral("frmQuickStart%1").arg(page);
    SCOPED_TRACE(name.toStdString());
    forms::Show(name);
    Form* p = forms::Find(name);
    ASSERT_NE(p, nullptr);
    for (qreal dpr : {1.0, 2.0}) {
      QPixmap pm(p->size() * dpr);
      pm.setDevicePixelRatio(dpr);
      pm.fill(Qt::white);
      p->render(&pm);
      EXPECT_FALSE(pm.toImage().isNull());
    }
    for (QLabel* l : p->findChildren<QLabel*>()) {
      if (!l->isVisibleTo(p)) continue;
      const QRect inPage(l->mapTo(p, QPoint(0, 0)), l->size());
      EXPECT_TRUE(p->rect().contains(inPage)) << l->objectName().toStdString();
      if (!l->text().isEmpty() && !l->wordWrap()) {
        EXPECT_LE(l->sizeHint().width(), l->width() + 1) << l->objectName().toStdString();
      }
      if (!l->text().isEmpty() && l->wordWrap()) {
        EXPECT_LE(l->heightForWidth(l->width()), l->height() + 2) << l->objectName().toStdString();
      }
    }
    for (QPushButton* b : p->findChildren<QPushButton*>()) {
      if (b->isVisibleTo(p)) {
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << b->objectName().toStdString();
      }
    }
    forms::Unload(name);
  }
  qInstallMessageHandler(before);
  g_warnings = nullptr;
  EXPECT_EQ(warnings, QStringList{});
}

// A sentence laid out in several texts (its start, the table's name in
// bold, the rest of the line and the line that continues it) is set in one
// size, however small the desktop's font makes it to fit.
TEST_F(GuideRender, TheTextsOfOneSentenceShareOneSize) {
  const auto row = [](const char* base, bool second) {
    QStringList l{QString::fromLatin1(base) + "a", QString::fromLatin1(base) + "b", QString::fromLatin1(base) + "c"};
    if (second) l << QString::fromLatin1(base) + "d";
    return l;
  };
  const struct {
    const char* page;
    QStringList labels;
  } sentences[] = {
      {"frmQuickStart", {"lblInstallMsg2", "lblInstallMsg3", "lblInstallMsg4"}},
      {"frmQuickStart", {"lblOrdersMsg2", "lblOrdersMsg3", "lblOrdersMsg4"}},
      {"frmQuickStart", {"lblCompanyMsg2", "lblCompanyMsg3", "lblCompanyMsg4"}},
      {"frmQuickStart3", {"lblHelpMsg", "lblReady"}},
      {"frmQuickStart3", row("lblRow1", true)},
      {"frmQuickStart3", row("lblRow2", true)},
      {"frmQuickStart3", row("lblRow3", false)},
      {"frmQuickStart3", row("lblRow4", false)},
      {"frmQuickStart3", row("lblRow5", false)},
      {"frmQuickStart4", {"lblCust1", "lblCust2", "lblCust3", "lblCust4"}},
      {"frmQuickStart4", {"lblItems1", "lblItems2", "lblItems3", "lblItems4"}},
  };
  for (const auto& sentence : sentences) {
    SCOPED_TRACE(std::string(sentence.page) + " " + sentence.labels.join(' ').toStdString());
    forms::Show(QLatin1String(sentence.page));
    Form* p = forms::Find(QLatin1String(sentence.page));
    ASSERT_NE(p, nullptr);
    const QLabel* first = p->findChild<QLabel*>(sentence.labels.first());
    ASSERT_NE(first, nullptr);
    for (const QString& name : sentence.labels) {
      const QLabel* l = p->findChild<QLabel*>(name);
      ASSERT_NE(l, nullptr) << name.toStdString();
      EXPECT_EQ(l->font().pointSizeF(), first->font().pointSizeF()) << name.toStdString();
      EXPECT_LE(l->sizeHint().width(), l->width() + 1) << name.toStdString();
    }
    forms::Unload(QLatin1String(sentence.page));
  }
}

// A page's body, its rows and the lines between them, reads in one size:
// where the desktop's font makes one row too wide for its place, the whole
// body is set smaller (the section title and the link bar apart), and the
// rows' buttons share one size too.
TEST_F(GuideRender, EveryPageSetsTheTextsOfItsBodyInOneSize) {
  for (int page = 1; page <= 8; ++page) {
    const QString name = page == 1 ? QStringLiteral("frmQuickStart") : QStringLiteral("frmQuickStart%1").arg(page);
    SCOPED_TRACE(name.toStdString());
    forms::Show(name);
    auto* p = qobject_cast<quickstart::GuidePage*>(forms::Find(name));
    ASSERT_NE(p, nullptr);
    QMap<qreal, QStringList> bySize;  // points: the texts
    for (QLabel* l : p->Frame1->findChildren<QLabel*>())
      if (!l->text().isEmpty() && l != p->lblQ1 && !p->lblSep.contains(l) &&
          !p->BarLinks.contains(qobject_cast<quickstart::GuideLabel*>(l)))
        bySize[l->font().pointSizeF()] << l->objectName();
    QMap<qreal, QStringList> buttonsBySize;
    for (QPushButton* b : p->Frame1->findChildren<QPushButton*>()) buttonsBySize[b->font().pointSizeF()] << b->objectName();
    const auto sizes = [](const QMap<qreal, QStringList>& bySize) {
      std::string out;
      for (auto it = bySize.begin(); it != bySize.end(); ++it)
        out += QString::number(it.key()).toStdString() + " pt: " + it.value().join(' ').toStdString() + "\n";
      return out;
    };
    EXPECT_EQ(bySize.size(), 1) << sizes(bySize);
    EXPECT_LE(buttonsBySize.size(), 1) << sizes(buttonsBySize);
    forms::Unload(name);
  }
}

// The guide's drawn pictures, at the size the graphics files are made at
// and shown at half of it, and drawn at the size shown on a plain and a
// fine screen: every name is at least 9 pixels high as shown and stays
// inside its box or its place over the arrow.
TEST(GuidePictures, EveryNameIsReadableAndStaysInItsRoom) {
  const struct {
    const char* file;  // empty: the overview, numbered bitmap 135
    QSize drawn;
    double shown;      // shown pixels per drawn pixel
  } cases[] = {
      {"ULQwhiteImport.gif", {400, 126}, 0.5},   {"ULQwhiteExport.bmp", {418, 142}, 0.5},
      {"ULQwhiteDownload.gif", {312, 334}, 0.5}, {"ULQwhiteUpload.gif", {312, 334}, 0.5},
      {"ULQwhiteImport.gif", {200, 63}, 1.0},    {"ULQwhiteUpload.gif", {156, 167}, 1.0},
      {"", {308, 180}, 1.0},                     {"", {616, 360}, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(*c.file ? c.file : "overview") + " " + std::to_string(c.drawn.width()));
    QList<guideart::DrawnText> texts;
    const QImage img = *c.file ? guideart::Draw(QLatin1String(c.file), c.drawn, &texts)
                               : guideart::DrawResource(135, c.drawn, &texts);
    EXPECT_EQ(img.size(), c.drawn);
    ASSERT_GE(texts.size(), 2);
    for (const guideart::DrawnText& t : texts) {
      SCOPED_TRACE(t.text.toStdString());
      EXPECT_GE(t.pixels * c.shown, 9.0);
      EXPECT_TRUE(t.room.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.need))
          << t.need.width() << "x" << t.need.height() << " in " << t.room.width() << "x" << t.room.height();
      EXPECT_TRUE(QRectF(img.rect()).contains(t.room));
    }
  }
}

}  // namespace
