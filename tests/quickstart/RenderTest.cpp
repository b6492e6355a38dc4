// Every guide page renders offscreen at 1x and 2x without a warning, and no
// text of a page is cut by its label or sticks out of the page.
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "GuideFixture.h"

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

}  // namespace
