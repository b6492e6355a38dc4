#pragma once
// A printed PDF file read back as a reader of the page sees it, through
// pdftotext (poppler-utils, which scripts/setup installs): each page's
// lines with their runs of blanks taken as one, and where each word lies
// across its page, in points. A missing reader fails the test that asks.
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
  const QString text = Read({QStringLiteral("-layout")}, pdf);
  for (const QString& page : text.split(QLatin1Char('\f'), Qt::SkipEmptyParts)) {
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n')))
      if (!line.trimmed().isEmpty()) lines << line.simplified();
    if (!lines.isEmpty()) out.pages << lines;
  }
  const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  for (auto it = word.globalMatch(Read({QStringLiteral("-bbox")}, pdf)); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out.words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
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
