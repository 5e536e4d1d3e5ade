// Speed of the data sheet: one page drawn on the preview of a 1080-pixel
// screen (a page change should feel immediate, under 16 ms), and all pages
// of a test printed to PDF, for 100, 1,000 and 9,999 readings: the time
// should grow with the readings, not with their square (all pages of 9,999
// readings under 15 s).
#include <QtTest>

#include "support/support_record.h"
#include <cmath>

#include "canvas/canvas.h"
#include "printing/printer.h"
#include "record/evaluate.h"
#include "sheetpreview/datasheet.h"
#include "sheet/sheetdraw.h"
#include "sheet/sheetstate.h"

class BenchSheet : public QObject {
    Q_OBJECT
private slots:
    void previewPage_data();
    void previewPage();
    void printAllPages_data();
    void printAllPages();
};

void BenchSheet::previewPage_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("readings");
    for (int n : {20, 1000, 9999}) {
        QTest::addRow("2003, %d readings", n) << 0 << n;
        QTest::addRow("1995, %d readings", n) << 1 << n;
    }
}

void BenchSheet::previewPage()
{
    QFETCH(int, version);
    QFETCH(int, readings);
    AppSettings set;
    InitSettings(set);
    set.SheetVersion = qint16(version);
    set.MaxData = qint16(qMax(readings, 100));
    TestRecord rec = SampleRecord(readings, set);
    const int h = qRound(0.9 * 1080), w = qRound(h * 210.0 / 297.0);
    auto previewImage = MakePreviewCanvas(QSize(w, h), 96);
    ImageCanvas &preview = *previewImage;
    preview.SetScaleWidth(210);
    preview.SetScaleHeight(297);
    SheetPaper paper;
    paper.PrintableWidth = 201.6;
    paper.PrintableHeight = 288.6;
    SheetState s;
    PrepareDataSheet(s, rec, set, paper, float(w / 96.0 * 25.4 / 210));
    QBENCHMARK {
        preview.Cls();
        DrawDataSheet(SheetPage(preview, s), s, rec, set, QStringLiteral("株式会社　メルコ地質"));
        preview.Image();  // ends the painter: the page is complete
    }
}

void BenchSheet::printAllPages_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("readings");
    for (int n : {100, 1000, 9999}) {
        QTest::addRow("2003, %d readings", n) << 0 << n;
        QTest::addRow("1995, %d readings", n) << 1 << n;
    }
}

void BenchSheet::printAllPages()
{
    QFETCH(int, version);
    QFETCH(int, readings);
    AppSettings set;
    InitSettings(set);
    set.SheetVersion = qint16(version);
    set.MaxData = qint16(qMax(readings, 100));
    TestRecord rec = SampleRecord(readings, set);
    QTemporaryDir dir;
    SetPrinterOutputFile(dir.filePath(QStringLiteral("page%1.pdf")));
    Canvas &printer = PrinterTarget();
    SheetState s;
    PrepareDataSheet(s, rec, set, PaperOf(printer), 1);
    QBENCHMARK {
        DrawPrintedPages(printer, s, rec, set, QStringLiteral("株式会社　メルコ地質"));
    }
    SetPrinterOutputFile(QString());
}

QTEST_MAIN(BenchSheet)
#include "bench_sheet.moc"
