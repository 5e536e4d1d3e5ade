// The results list printed through a real print server (the private CUPS
// scheduler of tools/cups-test-server.sh): a page that the queue takes
// arrives, and a queue that refuses jobs or has been removed is named to the
// user. Where the scheduler cannot run (not root, no cupsd), the tests skip.
#include <QtTest>
#include <QPrinter>

#include "support/support_cups.h"
#include "printing/printer.h"
#include "widgets/prompt.h"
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
        QVERIFY(!w.PrintAllPages());
        QCOMPARE(Prompt::recordedMessages().size(), 1);
    }
};

int main(int argc, char **argv)
{
    return RunPrintingTests<TstListCups>(argc, argv, g_cups);
}

#include "tst_listcups.moc"
