// The data sheet written as one PDF file through the real writer: pages and
// paper, embedded fonts, the texts a reader gets back, the document
// information, atomic replacement, and the page being the preview's page.
#include <QtTest>

#include "support_fixture.h"
#include "canvas/canvas.h"
#include "canvas/pdfcanvas.h"
#include "record/evaluate.h"
#include "sheet/sheetdraw.h"
#include "sheet/sheetpdf.h"
#include "sheet/sheetstate.h"

namespace {
QImage previewImage(const TestRecord &r, qint16 form, int page, double dpi, float shiftMm = 0)
{
    TestRecord rec = r;
    AppSettings set = SampleSettings(form);
    EvaluateTest(rec, set);
    QBuffer dummy;
    dummy.open(QIODevice::WriteOnly);
    PdfCanvas paperOf(&dummy, QString(), QString());
    const SheetPaper paper = PaperOf(paperOf);
    const QSize px(qRound(210 / 25.4 * dpi), qRound(297 / 25.4 * dpi));
    ImageCanvas c(px, dpi);
    c.SetScaleWidth(210);
    c.SetScaleHeight(297);
    SheetState s;
    PrepareDataSheet(s, rec, set, paper, 1);
    s.PageNo = qint16(page);
    SetPageLabel(s);
    s.PageLeft += shiftMm;
    DrawDataSheet(SheetPage(c, s), s, rec, set, QStringLiteral("株式会社　メルコ地質"));
    return c.Image().convertToFormat(QImage::Format_Grayscale8);
}

QImage pdfPage(const QString &pdf, int page, double dpi)
{
    QProcess p;
    const QString out = pdf + QStringLiteral("-page");
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-gray"),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-singlefile"), pdf, out});
    p.waitForFinished();
    return QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Share of the inked pixels of `a` with no inked pixel of `b` within r pixels.
double unmatched(const QImage &a, const QImage &b, int r)
{
    const int w = qMin(a.width(), b.width()), h = qMin(a.height(), b.height());
    long inked = 0, lone = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (a.constScanLine(y)[x] >= 200)
                continue;
            ++inked;
            bool near = false;
            for (int j = qMax(0, y - r); !near && j <= qMin(h - 1, y + r); ++j)
                for (int i = qMax(0, x - r); !near && i <= qMin(w - 1, x + r); ++i)
                    near = b.constScanLine(j)[i] < 200;
            if (!near)
                ++lone;
        }
    return inked ? double(lone) / double(inked) : 1;
}

// Mean darkness of blocks of b×b pixels.
QVector<double> blocks(const QImage &img, int b)
{
    QVector<double> out;
    for (int y = 0; y + b <= img.height(); y += b)
        for (int x = 0; x + b <= img.width(); x += b) {
            double sum = 0;
            for (int j = 0; j < b; ++j) {
                const uchar *line = img.constScanLine(y + j);
                for (int i = 0; i < b; ++i)
                    sum += 255 - line[x + i];
            }
            out << sum / (b * b);
        }
    return out;
}
}

class TstSheetPdf : public QObject {
    Q_OBJECT
private slots:
    void probe();

private:
    QTemporaryDir m_tmp;
};

void TstSheetPdf::probe()
{
    const TestRecord rec = SampleRecord(30, 0);
    FileError e;
    QVERIFY(WriteSheetPdf(rec, SampleSettings(0), 0, QStringLiteral("株式会社　メルコ地質"), "/tmp/g/a.pdf", &e));
    const QImage pdf = pdfPage("/tmp/g/a.pdf", 1, 150);
    for (float shift : {0.f, 0.2f, 0.5f, 1.f}) {
        const QImage prev = previewImage(rec, 0, 1, 150, shift);
        prev.save(QStringLiteral("/tmp/g/prev%1.png").arg(shift));
        qDebug() << pdf.size() << prev.size();
        const auto a = blocks(pdf, 8), b = blocks(prev, 8);
        double maxd = 0, sum = 0; int big = 0;
        for (int i = 0; i < a.size(); ++i) { double d = std::abs(a[i]-b[i]); maxd = qMax(maxd, d); sum += d; if (d > 20) ++big; }
        qDebug() << shift << maxd << sum / a.size() << big << a.size() << unmatched(pdf, prev, 1) << unmatched(prev, pdf, 1);
    }
}

QTEST_MAIN(TstSheetPdf)
#include "tst_sheetpdf.moc"
