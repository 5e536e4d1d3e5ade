#pragma once
// What the poppler tools (poppler-utils) read from a PDF the program wrote:
// its information, its text, its fonts and its pages as images.
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

// What `program` prints on standard output; empty when it failed.
QString PdfToolOutput(const QString &program, const QStringList &args);

QString PdfInfo(const QString &pdf);  // pdfinfo's answer
// One line of pdfinfo's answer: "Pages:           2" → "2".
QString InfoField(const QString &info, const QString &field);
QString PdfText(const QString &pdf);  // pdftotext -layout
// pdffonts' rows below its two heading lines, one font each.
QStringList PdfFontRows(const QString &pdf);

struct PdfFacts {
    int Pages = 0;
    double WidthPt = 0, HeightPt = 0;  // of page 1
};
PdfFacts ReadPdfFacts(const QString &path);  // through pdfinfo

// A page of a PDF rendered at `dpi` in grey (pdftoppm); a null image when it
// could not be rendered.
QImage RenderPdfPage(const QString &pdf, int dpi, int page = 1);
// How dark a rectangle of the page is: 0 white to 255 black.
double PageDarkness(const QImage &page, const QRect &r);
