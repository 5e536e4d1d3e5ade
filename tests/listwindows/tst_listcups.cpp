// The results list printed through a real print server (the private CUPS
// scheduler of tools/cups-test-server.sh): a page that the queue takes
// arrives, and a queue that refuses jobs or has been removed is named to the
// user. Where the scheduler cannot run (not root, no cupsd), the tests skip.
#include <QtTest>
#include <QPrinter>

#include "support/support_cups.h"
#include "support_printall.h"
#include "printing/printer.h"
#include "printing/printjobs.h"
#include "widgets/prompt.h"
#include "record/listtable.h"
#include "record/mdlmelko.h"
#include "listwindows/resultlist.h"

namespace {
CupsTestServer *g_cups = nullptr;
}  // namespace

class TstListCups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Prompt::setMessageResponder([](const Prompt::MessageRequest &) { return Prompt::Answer::Ok; });
    }

    void printedPageOrRefusal_data()
    {
        QTest::addColumn<int>("fault");  // 0 none, 1 the queue refuses jobs, 2 it was removed
        QTest::addColumn<QString>("message");
        QTest::newRow("queue takes the job") << 0 << QString();
        QTest::newRow("queue refuses jobs") << 1 << QStringLiteral("プリンタが印刷を受け付けていません。\nMELKOLIST");
        QTest::newRow("queue removed") << 2 << QStringLiteral("プリンタが見つかりません。\nMELKOLIST");
    }
    void printedPageOrRefusal()
    {
        if (!g_cups->running())
            QSKIP(qPrintable(QStringLiteral("no print server for this test: ") + g_cups->reason()));
        QFETCH(int, fault);
        QFETCH(QString, message);
        const QString queue = QStringLiteral("MELKOLIST");
        QVERIFY(g_cups->addQueue(queue));
        QPrinter &printer = ProgramPrinter();
        printer.setPrinterName(queue);
        QCOMPARE(printer.printerName(), queue);
        const QString token = QStringLiteral("melkolist%1f%2").arg(QCoreApplication::applicationPid()).arg(fault);
        printer.setDocName(token);
        const auto restore = qScopeGuard([&] {
            g_cups->removeQueue(queue);
            printer.setPrinterName(QStringLiteral("PDF"));
            printer.setDocName(QStringLiteral("Melkova"));
        });
        if (fault == 1)
            QVERIFY(g_cups->rejectJobs(queue));
        if (fault == 2)
            QVERIFY(g_cups->removeQueue(queue));

        MdlMelko().Table = ListTable();
        ResultList w;
        w.LayOutList();
        Prompt::clearRecorded();
        QCOMPARE(w.PrintShownPage(), fault == 0);
        if (fault == 0) {
            QVERIFY(Prompt::recordedMessages().isEmpty());
            const QString pdf = g_cups->waitForPrintedFile(token);
            QVERIFY2(!pdf.isEmpty(), "the printed page did not arrive");
            QFile::remove(pdf);
            return;
        }
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages().first().Text, message);
        QCOMPARE(Prompt::recordedMessages().first().Title, QStringLiteral("一覧表印刷メッセージ"));
        // All pages stop at the first refusal: one message, not one a page.
        Prompt::clearRecorded();
        QVERIFY(!PrintAllAndWait(&w));
        QCOMPARE(Prompt::recordedMessages().size(), 1);
    }

    // All pages of a list of three, one job each, into a queue that holds
    // them to be counted; stopped by the user after the second; or the
    // queue removed as the last job went, which the check after the last
    // job finds.
    void printAllPagesOrCancel_data()
    {
        QTest::addColumn<int>("cancelAfter");  // 0: not cancelled
        QTest::addColumn<bool>("removeAfterLast");
        QTest::addColumn<int>("jobs");         // -1: not counted
        QTest::addColumn<QString>("message");
        QTest::newRow("all pages") << 0 << false << 3 << QString();
        QTest::newRow("cancelled after the second")
            << 2 << false << 2 << QStringLiteral("印刷を中止しました。\n全3頁のうち2頁を送りました。");
        QTest::newRow("queue removed after the last")
            << 0 << true << -1
            << QStringLiteral("プリンタが見つかりません。\nMELKOLISTHELD\n全3頁を送りましたが、印刷されないことがあります。");
    }
    void printAllPagesOrCancel()
    {
        if (!g_cups->running())
            QSKIP(qPrintable(QStringLiteral("no print server for this test: ") + g_cups->reason()));
        QFETCH(int, cancelAfter);
        QFETCH(bool, removeAfterLast);
        QFETCH(int, jobs);
        QFETCH(QString, message);
        const QString queue = QStringLiteral("MELKOLISTHELD");
        QVERIFY(g_cups->addQueue(queue));
        QVERIFY(g_cups->holdJobs(queue));
        QPrinter &printer = ProgramPrinter();
        printer.setPrinterName(queue);
        const auto restore = qScopeGuard([&] {
            PrintRun::SetStartHookForTests({});
            g_cups->cancelJobs(queue);
            g_cups->removeQueue(queue);
            printer.setPrinterName(QStringLiteral("PDF"));
        });
        ListTable &table = MdlMelko().Table;
        table = ListTable();
        for (int i = 1; i <= 100; ++i) {
            ListRow row;
            row.Cell[0] = QStringLiteral("B-%1").arg(i);
            table.Rows.append(row);
        }
        table.ListRowCount = 100;
        ResultList w;
        w.LayOutList();
        QCOMPARE(w.PText1(), QStringLiteral("(1/3)"));
        PrintRun::SetStartHookForTests([=](PrintRun &run) {
            QObject::connect(&run, &PrintRun::pageSent, &run, [&run, cancelAfter, removeAfterLast, queue](int page, int pages) {
                if (page == cancelAfter)
                    run.cancel();
                if (removeAfterLast && page == pages)
                    g_cups->removeQueue(queue);
            }, Qt::DirectConnection);
        });
        Prompt::clearRecorded();
        QCOMPARE(PrintAllAndWait(&w), message.isEmpty());
        if (jobs >= 0)
            QCOMPARE(g_cups->jobCount(queue), jobs);
        if (message.isEmpty()) {
            QVERIFY(Prompt::recordedMessages().isEmpty());
            return;
        }
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages().first().Text, message);
        QCOMPARE(Prompt::recordedMessages().first().Title, QStringLiteral("一覧表印刷メッセージ"));
        QCOMPARE(w.PText1(), QStringLiteral("(1/3)"));
    }
};

int main(int argc, char **argv)
{
    return RunPrintingTests<TstListCups>(argc, argv, g_cups);
}

#include "tst_listcups.moc"
