/*
 * Runs the poppler command-line tools and turns their output into strings, numbers and images.
 * PdfToolOutput() starts every tool, and its empty string on failure carries through: no font
 * rows, zeroed facts, a null image.
 */
#include "support_pdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

QString PdfToolOutput(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // A tool that never started or runs past 30 seconds also ends here.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfInfo(const QString &pdf)
{
    return PdfToolOutput(QStringLiteral("pdfinfo"), {pdf});
}

QString InfoField(const QString &info, const QString &field)
{
    // The colon is part of the match, so asking for "Page" does not pick up "Pages:".
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return QString();
}

QString PdfText(const QString &pdf)
{
    return PdfToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

QStringList PdfFontRows(const QString &pdf)
{
    return PdfToolOutput(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
}

PdfFacts ReadPdfFacts(const QString &path)
{
    PdfFacts facts;
    const QString out = PdfInfo(path);
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    if (pages.hasMatch())
        facts.Pages = pages.captured(1).toInt();
    // "Page size: 595.28 x 841.89 pts" gives WidthPt 595.28 and HeightPt 841.89; without a match
    // both stay 0.
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    if (size.hasMatch()) {
        facts.WidthPt = size.captured(1).toDouble();
        facts.HeightPt = size.captured(2).toDouble();
    }
    return facts;
}

QImage RenderPdfPage(const QString &pdf, int dpi, int page)
{
    QTemporaryDir dir;
    const QString n = QString::number(page);
    PdfToolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                               QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                               QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("p"))});
    // -singlefile keeps the page number out of the name, hence p.pgm. The image is loaded before
    // dir is destroyed with its contents.
    return QImage(dir.filePath(QStringLiteral("p.pgm")));
}

double PageDarkness(const QImage &page, const QRect &r)
{
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            sum += 255 - qGray(page.pixel(x, y));
    // The mean over the rectangle, which must lie within the page: one black and one white pixel
    // give 255 / 2 = 127.5. The empty check avoids dividing by zero.
    return r.isEmpty() ? 0 : sum / (r.width() * r.height());
}
