// Printing all pages of a long test through a real print server (a private
// CUPS scheduler, tools/cups-test-server.sh) beside writing the same pages
// into one PDF file. One job a page costs, for every job, Qt's embedding the
// fonts again and libcups's own questions to the scheduler. The queue takes
// the jobs but is stopped, so that the scheduler spools them and no filter
// runs beside the benchmark; the jobs are cancelled after each run. Needs
// root and cupsd; skips otherwise.
#include <QtTest>
#include <QPrinter>

#include "support/support_cups.h"
#include "support/support_record.h"

#include "printing/printer.h"
#include "printing/printjobs.h"
#include "sheet/sheetdraw.h"
#include "sheet/sheetpdf.h"
#include "sheet/sheetstate.h"

namespace {
CupsTestServer *g_cups = nullptr;
const QString Queue = QStringLiteral("MELKOBENCH");
const QString Organisation = QStringLiteral("株式会社　メルコ地質");
}  // namespace

class BenchPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!g_cups->running())
            QSKIP(qPrintable(QStringLiteral("no print server: ") + g_cups->reason()));
        QVERIFY(g_cups->addQueue(Queue));
        QVERIFY(g_cups->holdJobs(Queue));
        QPrinter &printer = ProgramPrinter();
        printer.setPrinterName(Queue);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }

    void sheet_data()
    {
        QTest::addColumn<int>("readings");
        QTest::addColumn<bool>("paper");
        for (int n : {1000, 9999}) {
            QTest::addRow("%d readings, PDF file", n) << n << false;
            QTest::addRow("%d readings, print all", n) << n << true;
        }
    }
    void sheet()
    {
        QFETCH(int, readings);
        QFETCH(bool, paper);
        AppSettings set;
        InitSettings(set);
        set.SheetVersion = 0;
        set.MaxData = qint16(qMax(readings, 100));
        TestRecord rec = SampleRecord(readings, set);
        if (!paper) {
            QBENCHMARK {
                QVERIFY(!SheetPdfBytes(rec, set, 0, Organisation).isEmpty());
            }
            return;
        }
        // As the preview's print-all command runs it on its worker.
        Canvas &printer = PrinterTarget();
        SheetState s;
        PrepareDataSheet(s, rec, set, PaperOf(printer), 1);
        QBENCHMARK {
            const PrintOutcome out = PrintPages(printer, s.PageCount, [&](Canvas &c, int page) {
                s.PageNo = qint16(page);
                SetPageLabel(s);
                DrawPrintedPage(c, s, rec, set, Organisation);
            });
            QVERIFY2(out.Complete(), qPrintable(out.Error));
        }
        QVERIFY(g_cups->cancelJobs(Queue));
    }

    void cleanupTestCase()
    {
        if (g_cups->running())
            g_cups->removeQueue(Queue);
    }
};

int main(int argc, char **argv)
{
    return RunPrintingTests<BenchPrint>(argc, argv, g_cups);
}

#include "bench_print.moc"
