// The program's printer: one job per page, output routed to PDF files for
// the tests, and a job that cannot begin reported instead of crashing.
#include <QtTest>

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "canvas/canvas.h"
#include "printing/printer.h"
#include "support/recordingcanvas.h"

namespace {

// Counts the page objects in a PDF by searching its bytes, so no PDF reader is needed. A file that
// cannot be opened gives -1, which a test can tell from a PDF without pages.
int pdfPageCount(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    int n = 0;
    // The match is 11 characters long, so i + 11 is the character after it. An "s" there means
    // "/Type /Pages", the page tree node, which must not count as a page.
    for (qsizetype i = data.indexOf("/Type /Page"); i >= 0; i = data.indexOf("/Type /Page", i + 1))
        if (data.mid(i + 11, 1) != "s")
            ++n;
    return n;
}

// Draws one framed page with a centred label and leaves the job open, so the caller has to call
// EndDoc. The scale mode comes first because setting it resets the origin. With the left edge at
// -12, page x = 0 lies 12 mm inside the printable area.
void drawPage(Canvas &c, const QString &label)
{
    c.SetScaleMode(Canvas::ScaleMillimetres);
    c.SetScaleLeft(-12);
    c.SetScaleTop(-13);
    c.SetDrawWidth(4);
    c.LineBox(0, 0, 180, 260);
    c.SetFontName(FontNames::Mincho);
    c.SetFontSize(10);
    PrintCentred(c, label, 0, 0, 180, 10);
}

}  // namespace

// The program printer, its job list and its routing are shared by all these tests, so init and
// cleanup put them back around each one.
class TstPrinter : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Job counts and file numbers are compared as absolute values, so they must start afresh.
        ResetPrintedJobs();
        // A failed check leaves its test at once, so a recording target may still be set from the
        // test before.
        SetPrinterTargetForTests(nullptr);
    }
    // Ends the routing into a test's temporary folder, which is deleted when that test returns.
    void cleanup() { SetPrinterOutputFile(QString()); }

    void resolutionAndGeometry();
    void onePrintJobPerPage();
    void endDocWithoutDrawingPrintsNothing();
    void unreachableOutputIsReported();
    void noPrinterInstalledIsReported();
    void testsCanRecordPrintedPages();
    void printerOfItsOwnIgnoresTheRouting();
};

void TstPrinter::resolutionAndGeometry()
{
    QPrinter &p = ProgramPrinter();
    QCOMPARE(&p, &ProgramPrinter());
    PrinterCanvas &c = ProgramPrinterCanvas();
    QCOMPARE(c.DotsPerInch(), double(ProgramPrinterResolution));
    const QRectF paper = p.pageLayout().fullRect(QPageLayout::Millimeter);
    const QRectF printable = p.pageLayout().paintRect(QPageLayout::Millimeter);
    c.SetScaleMode(Canvas::ScaleTwips);
    // Width is the whole sheet, while ScaleWidth below is the printable part. A sheet 210 mm wide
    // gives 210 / 25.4 * 1440 = 11905.5 twips.
    QVERIFY(qAbs(c.Width() - paper.width() / 25.4 * 1440) < 1);
    QVERIFY(qAbs(c.Height() - paper.height() / 25.4 * 1440) < 1);
    QVERIFY(qAbs(c.ScaleWidth() - printable.width() / 25.4 * 1440) < 1);
    c.SetScaleMode(Canvas::ScaleMillimetres);
    QVERIFY(qAbs(c.ScaleWidth() - printable.width()) < 0.01);
    QVERIFY(qAbs(c.ScaleHeight() - printable.height()) < 0.01);
    // DrawWidth counts printer dots: 4 dots at 600 dpi.
    QVERIFY(qAbs(c.PixelsPerUnitX() - 600 / 25.4) < 1e-6);
}

void TstPrinter::onePrintJobPerPage()
{
    QTemporaryDir dir;
    // The job number replaces %1, counting from 1, so two jobs do not overwrite each other.
    SetPrinterOutputFile(dir.filePath(QStringLiteral("job-%1.pdf")));
    QVERIFY(ProgramPrinterUsable());
    Canvas &c = PrinterTarget();
    QCOMPARE(&c, static_cast<Canvas *>(&ProgramPrinterCanvas()));
    drawPage(c, QStringLiteral("1/2"));
    // Drawing began the job; there is no call that starts one. EndDoc closes it, and the next
    // drawing opens another.
    QVERIFY(ProgramPrinterCanvas().PageActive());
    QVERIFY(c.EndDoc());
    QVERIFY(!ProgramPrinterCanvas().PageActive());
    drawPage(c, QStringLiteral("2/2"));
    QVERIFY(c.EndDoc());
    QCOMPARE(PrintedJobCount(), 2);
    const QStringList files = PrintedJobFiles();
    QCOMPARE(files, (QStringList{dir.filePath(QStringLiteral("job-1.pdf")), dir.filePath(QStringLiteral("job-2.pdf"))}));
    for (const QString &f : files)
        QCOMPARE(pdfPageCount(f), 1);
}

void TstPrinter::endDocWithoutDrawingPrintsNothing()
{
    QTemporaryDir dir;
    SetPrinterOutputFile(dir.filePath(QStringLiteral("empty.pdf")));
    PrinterCanvas &c = ProgramPrinterCanvas();
    // Setting a font and measuring text must not open a job, or EndDoc would put out a blank page.
    c.SetFontName(FontNames::Gothic);
    QVERIFY(c.TextWidth(QStringLiteral("あ")) > 0);  // measuring needs no job
    QVERIFY(c.EndDoc());
    QCOMPARE(PrintedJobCount(), 0);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("empty.pdf"))));
}

void TstPrinter::unreachableOutputIsReported()
{
    SetPrinterOutputFile(QStringLiteral("/nonexistent-melko-folder/page-%1.pdf"));
    Canvas &c = PrinterTarget();
    drawPage(c, QStringLiteral("1/1"));
    // Drawing after the job has failed to begin must do no harm; the failure is reported by
    // EndDoc.
    c.Line(0, 0, 10, 10);
    QVERIFY(!c.EndDoc());
    QVERIFY(!c.ErrorText().isEmpty());
    QCOMPARE(PrintedJobCount(), 0);
    // The next page, to a place that can be written, prints again.
    QTemporaryDir dir;
    // The same canvas is used again, so EndDoc must also have cleared the failed state.
    SetPrinterOutputFile(dir.filePath(QStringLiteral("again.pdf")));
    drawPage(c, QStringLiteral("1/1"));
    QVERIFY(c.EndDoc());
    QCOMPARE(PrintedJobCount(), 1);
    QCOMPARE(pdfPageCount(dir.filePath(QStringLiteral("again.pdf"))), 1);
}

void TstPrinter::noPrinterInstalledIsReported()
{
    // An empty output name means the system printer, so the result depends on the machine and the
    // test is skipped where one is installed.
    SetPrinterOutputFile(QString());
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a system printer is installed here");
    QVERIFY(!ProgramPrinterUsable());
    Canvas &c = PrinterTarget();
    drawPage(c, QStringLiteral("1/1"));
    QVERIFY(!c.EndDoc());
    QCOMPARE(c.ErrorText(), QStringLiteral("プリンタが見つかりません。"));
    QCOMPARE(PrintedJobCount(), 0);
}

void TstPrinter::testsCanRecordPrintedPages()
{
    RecordingCanvas rec;
    SetPrinterTargetForTests(&rec);
    Canvas &c = PrinterTarget();
    QCOMPARE(&c, static_cast<Canvas *>(&rec));
    drawPage(c, QStringLiteral("1/1"));
    QVERIFY(c.EndDoc());
    QCOMPARE(rec.EndDocCount(), 1);
    // The box and the label make the two entries; setting scale, width or font adds none.
    QCOMPARE(rec.Pages().first().size(), 2);
    // The target points at a local object, so it is taken back before rec goes out of scope.
    SetPrinterTargetForTests(nullptr);
    QCOMPARE(&PrinterTarget(), static_cast<Canvas *>(&ProgramPrinterCanvas()));
}

void TstPrinter::printerOfItsOwnIgnoresTheRouting()
{
    // A PDF drawn on a printer of its own goes where that printer says,
    // whatever the program printer's routing, and is no job of the program's.
    QTemporaryDir dir;
    SetPrinterOutputFile(dir.filePath(QStringLiteral("routed-%1.pdf")));
    // Declared before the canvas that draws on it, so it is destroyed after it.
    QPrinter own(QPrinter::PrinterResolution);
    own.setOutputFormat(QPrinter::PdfFormat);
    own.setOutputFileName(dir.filePath(QStringLiteral("own.pdf")));
    PrinterCanvas c(own);
    c.SetScaleMode(Canvas::ScaleMillimetres);
    drawPage(c, QStringLiteral("1/1"));
    QVERIFY(c.EndDoc());
    QCOMPARE(pdfPageCount(dir.filePath(QStringLiteral("own.pdf"))), 1);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("routed-1.pdf"))));
    QCOMPARE(PrintedJobCount(), 0);
}

QTEST_MAIN(TstPrinter)
#include "tst_printer.moc"
