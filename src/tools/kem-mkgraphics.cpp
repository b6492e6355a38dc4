// Writes the program's delivered graphics into a folder (Install/Graphics):
// the window icon, the help and HotSync icons and the logo.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

#include "runtime/SafeRewrite.h"
#include "quickstart/GuideArt.h"
#include "platform/ImageFiles.h"
#include "platform/MainArt.h"
#include "platform/SysColors.h"

namespace {

bool Write(const QString& path, const QByteArray& bytes) { return saferewrite::WriteWhole(path, bytes); }

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QList<QImage> Sizes(QImage (*draw)(int), std::initializer_list<int> sizes) {
  QList<QImage> out;
  for (int s : sizes) out.append(draw(s));
  return out;
}

// A window's icon file drawn at its own size (the name says it) and larger.
QByteArray IcoOf(const char* name, int size) {
  QList<QImage> images;
  for (int s : {size, size * 2}) images.append(guideart::Draw(QLatin1String(name), QSize(s, s)));
  return imagefiles::EncodeIco(images);
}

// The HotSync icon turning once round, for the small waiting animation.
QList<QImage> TurningHotSyncIcon(int size) {
  const QImage icon = mainart::HotSyncIcon(size * 3 / 4);
  QList<QImage> frames;
  for (int step = 0; step < 12; ++step) {
    QImage frame(size, size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    QPainter p(&frame);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(size / 2.0, size / 2.0);
    p.rotate(step * 30.0);
    p.drawImage(QPointF(-icon.width() / 2.0, -icon.height() / 2.0), icon);
    frames.append(frame);
  }
  return frames;
}

QByteArray Bmp(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter p(&flat);
    p.drawImage(0, 0, image);
  }
  flat.save(&buffer, "BMP");
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: kem-mkgraphics FOLDER [NAME...]\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  // Names delivered as files of their own are left to those files.
  QStringList skip;
  for (int i = 2; i < argc; ++i) skip << QString::fromLocal8Bit(argv[i]).toLower();
  QDir().mkpath(dir);
  const QColor face = syscolors::ToQColor(syscolors::GetSysColor(syscolors::COLOR_BTNFACE));
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"kem1.ico", imagefiles::EncodeIco(Sizes(mainart::AppIcon, {16, 24, 32, 48, 64, 256}))},
      // The same icon for the desktop's menu (installed under share/icons).
      {"kem-plovix-pc.png", Png(mainart::AppIcon(256))},
      {"helpico16-256.ico", imagefiles::EncodeIco(Sizes(mainart::HelpIcon, {16, 32, 48}))},
      {"Hotsync16-256.ico", imagefiles::EncodeIco(Sizes(mainart::HotSyncIcon, {16, 32, 48}))},
      // The logo shows on the windows' face (the guide's white banner too).
      {"IconPlovix.gif", imagefiles::EncodeGif(mainart::Logo(2.0), face)},
      // Animations keep their old names; their data is GIF.
      {"WaitingforHotsync.avi", imagefiles::EncodeAnimatedGif(mainart::WaitingAnimation(2.0), 10)},
      {"synckemwhite.avi", imagefiles::EncodeAnimatedGif(mainart::SyncAnimation(2.0), 8)},
      {"SingleHotsync.avi", imagefiles::EncodeAnimatedGif(TurningHotSyncIcon(106), 8)},
      // The windows' own pictures.
      {"Congfigurator32x32-16M.ico", IcoOf("Congfigurator32x32-16M.ico", 32)},
      {"Install32x32-16M.ico", IcoOf("Install32x32-16M.ico", 32)},
      {"KEMhandheld32x32-16M.ico", IcoOf("KEMhandheld32x32-16M.ico", 32)},
      {"Customers32x32-16M.ico", IcoOf("Customers32x32-16M.ico", 32)},
      {"EnterOrders32x32-16M.ico", IcoOf("EnterOrders32x32-16M.ico", 32)},
      {"SetupCompanyData32x32-16M.ico", IcoOf("SetupCompanyData32x32-16M.ico", 32)},
      {"SetupPC32x32-16M.ico", IcoOf("SetupPC32x32-16M.ico", 32)},
      {"UpDtHSUsers32x32-16M.ico", IcoOf("UpDtHSUsers32x32-16M.ico", 32)},
      {"Purge32x32-16M.ico", IcoOf("Purge32x32-16M.ico", 32)},
      {"Notepad32x32-16M.ico", IcoOf("Notepad32x32-16M.ico", 32)},
      {"notes-168M-32.ico", IcoOf("notes-168M-32.ico", 32)},
      {"Orders48x48-16M.ico", IcoOf("Orders48x48-16M.ico", 48)},
      {"Items48x48-16M.ico", IcoOf("Items48x48-16M.ico", 48)},
      {"Restore.ico", IcoOf("Restore.ico", 32)},
      {"Help24x24-16M.ico", imagefiles::EncodeIco(Sizes(mainart::HelpIcon, {24, 48}))},
      // The guide's pictures at twice their place's size, sharp at 2x too.
      // They show on the white backdrop.
      {"ULQwhiteImport.gif",
       imagefiles::EncodeGif(guideart::Draw(QStringLiteral("ULQwhiteImport.gif"), {400, 126}), Qt::white)},
      {"ULQwhiteDownload.gif",
       imagefiles::EncodeGif(guideart::Draw(QStringLiteral("ULQwhiteDownload.gif"), {312, 334}), Qt::white)},
      {"ULQwhiteUpload.gif",
       imagefiles::EncodeGif(guideart::Draw(QStringLiteral("ULQwhiteUpload.gif"), {312, 334}), Qt::white)},
      {"ULQwhiteExport.bmp", Bmp(guideart::Draw(QStringLiteral("ULQwhiteExport.bmp"), {418, 142}))},
  };
  for (const auto& f : files) {
    if (skip.contains(QString::fromLatin1(f.name).toLower())) continue;
    if (!Write(dir + QLatin1Char('/') + QLatin1String(f.name), f.bytes)) {
      std::fprintf(stderr, "kem-mkgraphics: cannot write %s\n", f.name);
      return 1;
    }
  }
  return 0;
}
