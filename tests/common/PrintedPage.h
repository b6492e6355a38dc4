#pragma once
// A printed PDF file read back as a reader of the page sees it, through
// pdftotext (poppler-utils, which scripts/setup installs): each page's
// lines with their runs of blanks taken as one, the same lines in
// character columns, and where each word lies across its page, in points. A missing reader fails the test that asks.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace printedpage {

struct Printed {
  QList<QStringList> pages;
  // Each line with its blanks, every character in the column its place
  // across the page gives it (letters of one fixed pitch assumed).
  QList<QStringList> columnPages;
  struct Word {
    QString text;
    double left = 0, right = 0;
  };
  QList<Word> words;
};

inline QString Read(const QStringList& arguments, const QString& pdf) {
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), QStringList(arguments) << pdf << QStringLiteral("-"));
  if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext (poppler-utils, which scripts/setup installs) did not read " << pdf.toStdString()
                  << ": " << reader.readAllStandardError().toStdString();
    return QString();
  }
  return QString::fromUtf8(reader.readAllStandardOutput());
}

inline Printed ReadBack(const QString& pdf) {
  Printed out;
  const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  for (auto it = word.globalMatch(Read({QStringLiteral("-bbox")}, pdf)); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out.words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
  }
  const auto lines = [](const QString& text, bool simplified) {
    QList<QStringList> pages;
    for (const QString& page : text.split(QLatin1Char('\f'), Qt::SkipEmptyParts)) {
      QStringList kept;
      for (const QString& line : page.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) kept << (simplified ? line.simplified() : line);
      if (!kept.isEmpty()) pages << kept;
    }
    return pages;
  };
  out.pages = lines(Read({QStringLiteral("-layout")}, pdf), true);
  // The pitch of the fixed-pitch letters, from the longest word: the
  // reader then puts each character in the column its place gives it.
  const Printed::Word* longest = nullptr;
  for (const Printed::Word& w : out.words)
    if (!longest || w.text.size() > longest->text.size()) longest = &w;
  if (longest && !longest->text.isEmpty()) {
    const double pitch = (longest->right - longest->left) / double(longest->text.size());
    out.columnPages =
        lines(Read({QStringLiteral("-layout"), QStringLiteral("-fixed"), QString::number(pitch, 'f', 6)}, pdf), false);
  }
  return out;
}

// A printer that writes the pages to pdf, on paper of size that keeps a
// quarter of an inch at every edge, as many office printers do.
inline std::unique_ptr<QPrinter> QuarterInchPrinter(const QString& pdf, QPageSize::PageSizeId size) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(pdf);
  printer->setPageSize(QPageSize(size));
  printer->setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
  return printer;
}

}  // namespace printedpage
