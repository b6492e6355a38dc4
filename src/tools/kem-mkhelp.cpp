// Packs the help topics of a folder into the program's help file:
//   kem-mkhelp <topic folder> <help file> [<further copy> ...]
// title.txt, contents.txt and index.txt become the file's title, contents
// and index; every other file of the folder is a member as it stands.
// Refuses a contents or index entry whose topic is missing and a topic
// without text, so that no help page is ever empty.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include "platform/HelpFile.h"
#include "runtime/SafeRewrite.h"

namespace {
int Fail(const QString& why) {
  QTextStream(stderr) << "kem-mkhelp: " << why << "\n";
  return 1;
}

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

int main(int argc, char** argv) {
  // Reading a topic's text lays out its HTML, which needs the fonts of a GUI
  // application; it never shows a window, so the offscreen platform serves.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) return Fail(QStringLiteral("usage: kem-mkhelp <topic folder> <help file> [copies...]"));
  const QDir src(args[1]);
  QList<QPair<QString, QByteArray>> members;
  members << qMakePair(QStringLiteral("#title"), Read(src.filePath(QStringLiteral("title.txt"))))
          << qMakePair(QStringLiteral("#contents"), Read(src.filePath(QStringLiteral("contents.txt"))))
          << qMakePair(QStringLiteral("#index"), Read(src.filePath(QStringLiteral("index.txt"))));
  const QStringList reserved = {QStringLiteral("title.txt"), QStringLiteral("contents.txt"), QStringLiteral("index.txt")};
  for (const QString& name : src.entryList(QDir::Files, QDir::Name)) {
    if (reserved.contains(name, Qt::CaseInsensitive)) continue;
    members << qMakePair(name, Read(src.filePath(name)));
  }
  const QByteArray bytes = helpfile::Build(members);
  helpfile::Archive a;
  QString why;
  if (!helpfile::Parse(bytes, &a, &why)) return Fail(why);
  for (const auto& e : a.contents)
    if (!e.topic.isEmpty() && !a.Has(e.topic)) return Fail(QStringLiteral("contents: no topic %1").arg(e.topic));
  for (const auto& e : a.index)
    if (!a.Has(e.topic)) return Fail(QStringLiteral("index: no topic %1").arg(e.topic));
  for (const QString& n : a.names)
    if (n.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive) &&
        helpfile::PlainText(a.File(n)).simplified().size() < 40)
      return Fail(QStringLiteral("topic %1 has no text").arg(n));
  for (const QString& out : args.mid(2)) {
    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!saferewrite::WriteWhole(out, bytes))
      return Fail(QStringLiteral("cannot write %1").arg(out));
  }
  return 0;
}
