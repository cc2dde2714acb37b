#pragma once
// What the print engine's tests share: a print object that shows nothing on
// its own, the call listing window's document, and PDF files read back.

#include "printcmds.h"
#include "printdrv.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QtTest>

#include <cmath>
#include <vector>

namespace PrintTest {

inline const TMWFontInfo& HeaderFont() {
  static const TMWFontInfo font(QStringLiteral("DejaVu Serif"), 12, 0, Qt::blue);
  return font;
}
inline const TMWFontInfo& BodyFont() {
  static const TMWFontInfo font(QStringLiteral("DejaVu Sans Mono"), 9);
  return font;
}

// No progress window, no dialog; messages are collected.
inline void Quiet(TMWPrintObject& p, QStringList& messages) {
  p.ShowProgress = false;
  p.ShowPrintDialog = false;
  p.Prompts.Message = [&messages](const QString& text) { messages << text; };
  p.Prompts.Confirm = [](const QString&) { return true; };
}

// The listing window's page set-up: header lines in a box-less header,
// a boxed footer, centred "Strona %d z N", and the body font.
inline void StartListing(TMWPrintObject& p) {
  p.AutomaticPaging = true;
  p.PrintPageNumbers = true;
  p.Start();
  p.SetMeasure(mtInches);
  p.SetFontInfo(HeaderFont());
  p.SetMargins(0.5f, 10.25f, 0.6f, 7.6f);
  p.SetDetailTopBottom(1.5f, 9.85f);
  p.SetHeaderDim(0.6f, 0.5f, 7.6f, 1.5f, false, 0, Qt::white);
  p.SetFooterDim(0.6f, 9.95f, 7.6f, 10.25f, true, 4, Qt::white);
  p.SetHeaderInfo(1, 0.6f, QStringLiteral("CENTRALA KRT40"), 0, HeaderFont());
  p.SetHeaderInfo(2, 0.8f, QStringLiteral("Opis centrali"), 0, HeaderFont());
  p.SetPageNumberInfo(10.0f, QStringLiteral("Strona %d"), 1, true, HeaderFont());
  p.SetFontInfo(BodyFont());
  p.NextLine();
}

inline void WriteBody(TMWPrintObject& p, int lines) {
  for (int i = 1; i <= lines; ++i) {
    p.WriteLine(0.6f, -2, QStringLiteral("%1 rozmowa").arg(i, 4, 10, QLatin1Char('0')));
    p.NextLine();
  }
}

inline QByteArray Run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput();
}

// The text of pages first to last (all for 0), laid out as on the page.
inline QString PdfText(const QString& file, int first = 0, int last = 0) {
  QStringList args{QStringLiteral("-layout")};
  if (first > 0) args << QStringLiteral("-f") << QString::number(first);
  if (last > 0) args << QStringLiteral("-l") << QString::number(last);
  args << file << QStringLiteral("-");
  return QString::fromUtf8(Run(QStringLiteral("pdftotext"), args));
}

inline int PdfPages(const QString& file) {
  const QString info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {file}));
  for (const QString& line : info.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

// The size of the first page in points, rounded.
inline QSize PdfPageSize(const QString& file) {
  const QString info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {file}));
  for (const QString& line : info.split(QLatin1Char('\n'))) {
    if (!line.startsWith(QLatin1String("Page size:"))) continue;
    const QStringList parts = line.mid(10).simplified().split(QLatin1Char(' '));
    if (parts.size() >= 3)
      return {static_cast<int>(std::lround(parts[0].toDouble())),
              static_cast<int>(std::lround(parts[2].toDouble()))};
  }
  return {};
}

// One page rendered at `dpi`.
inline QImage PdfImage(const QString& file, int page, int dpi, const QString& prefix) {
  Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                   QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                   QString::number(page), QStringLiteral("-singlefile"), file, prefix});
  return QImage(prefix + QStringLiteral(".png"));
}

inline std::vector<CommandSet> Codes(const TMWPageList* page, int from = 0) {
  std::vector<CommandSet> codes;
  for (int i = from + 1; page && i <= page->GetCount(); ++i) codes.push_back(page->Get(i)->Code());
  return codes;
}

inline TMWPageList* LastPage(const TMWPrintObject& p) {
  const TMWPages* pages = p.Document();
  return pages ? pages->Get(pages->GetCount()) : nullptr;
}
inline int LastCount(const TMWPrintObject& p) {
  const TMWPageList* page = LastPage(p);
  return page ? page->GetCount() : -1;
}

// The commands of one kind on a page, in order.
template <typename T>
std::vector<const T*> Commands(const TMWPageList* page, CommandSet code) {
  std::vector<const T*> found;
  for (int i = 1; page && i <= page->GetCount(); ++i)
    if (page->Get(i)->Code() == code) found.push_back(static_cast<const T*>(page->Get(i)));
  return found;
}

}  // namespace PrintTest
