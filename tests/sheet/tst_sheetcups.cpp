// A data sheet printed from the preview through a real print server: a
// private CUPS scheduler with a virtual PDF printer (tools/cups-test-server.sh).
// The page that arrives is one A4 portrait page per job, with the sheet on it.
// Where the scheduler cannot run (not root, no cupsd), the tests skip.
// With MELKO_SHEET_OUT set, the pages are kept in that folder to look at.
#include <QtTest>
#include <QDialog>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>

#include "support/support_cups.h"
#include "support/support_record.h"
#include "printing/printer.h"
#include "printing/printjobs.h"
#include "printing/pageprint.h"
#include "widgets/prompt.h"
#include "record/mdlmelko.h"
#include "sheetpreview/datasheet.h"
#include "sheetpreview/melsheet.h"

namespace {
CupsTestServer *g_cups = nullptr;

// Darkness of a band of the page given in fractions of its width and height.
double Darkness(const QImage &page, QRectF band)
{
    return PageDarkness(page, QRect(int(band.x() * page.width()), int(band.y() * page.height()),
                                    int(band.width() * page.width()), int(band.height() * page.height())));
}

const QString HeldQueue = QStringLiteral("MELKOHELD");
const QString Caption = QStringLiteral("データシート印刷メッセージ");

// The preview of a sheet of `readings` readings, printing to a queue that
// holds its jobs so that the test can count them.
MelDSheet *openOnHeldQueue(int readings)
{
    if (!g_cups->addQueue(HeldQueue) || !g_cups->holdJobs(HeldQueue))
        return nullptr;
    ProgramPrinter().setPrinterName(HeldQueue);
    MdlMelko().Settings = SampleSettings(0);
    MdlMelko().Settings.MaxData = qint16(qMax(readings, 100));
    MdlMelko().Record = SampleRecord(readings, 0);
    OpenDataSheet(nullptr);
    return MelDSheet::instance();
}

// What a run's worker does after each job handed over, exactly between two jobs.
void AfterEachJob(std::function<void(PrintRun &, int page)> act)
{
    PrintRun::SetStartHookForTests([act](PrintRun &run) {
        QObject::connect(&run, &PrintRun::pageSent, &run, [&run, act](int page, int) { act(run, page); },
                         Qt::DirectConnection);
    });
}
}  // namespace

class TstSheetCups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Prompt::setMessageResponder([](const Prompt::MessageRequest &) { return Prompt::Answer::Ok; });
        MdlMelko().OrganisationName = QStringLiteral("株式会社　メルコ地質");
    }

    void shownPageArrivesAsOneA4Page_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("page");
        QTest::newRow("2003 form, page 1") << 0 << 1;
        QTest::newRow("2003 form, page 2") << 0 << 2;
        QTest::newRow("1995 form, page 1") << 1 << 1;
    }
    void shownPageArrivesAsOneA4Page()
    {
        if (!g_cups->running())
            QSKIP(qPrintable(QStringLiteral("no print server for this test: ") + g_cups->reason()));
        QFETCH(int, version);
        QFETCH(int, page);
        QPrinter &printer = ProgramPrinter();
        printer.setPrinterName(QStringLiteral("PDF"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setCopyCount(1);

        MdlMelko().Settings = SampleSettings(qint16(version));
        MdlMelko().Record = SampleRecord(30, qint16(version));
        OpenDataSheet(nullptr);
        MelDSheet *w = MelDSheet::instance();
        QVERIFY(w);
        QCOMPARE(int(w->sheet().PageCount), 2);
        for (int p = 1; p < page; ++p)
            w->Command1Click(1);
        const QString token = QStringLiteral("melkosheet%1v%2p%3").arg(QCoreApplication::applicationPid()).arg(version).arg(page);
        printer.setDocName(token);
        Prompt::clearRecorded();
        w->Command1Click(2);
        printer.setDocName(QStringLiteral("Melkova"));
        QVERIFY2(Prompt::recordedMessages().isEmpty(),
                 qPrintable(Prompt::recordedMessages().isEmpty() ? QString() : Prompt::recordedMessages().first().Text));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QString pdf = g_cups->waitForPrintedFile(token);
        QVERIFY2(!pdf.isEmpty(), "the printed page did not arrive");
        const PdfFacts facts = ReadPdfFacts(pdf);
        QCOMPARE(facts.Pages, 1);
        QVERIFY2(qAbs(facts.WidthPt - 595.3) < 2 && qAbs(facts.HeightPt - 841.9) < 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(facts.WidthPt).arg(facts.HeightPt)));

        const QImage image = RenderPdfPage(pdf, 30);
        QVERIFY(!image.isNull());
        // The sheet fills the paper from the top to the bottom margin: its
        // frames and readings are on the upper and the lower half alike,
        // and the margins stay white.
        QVERIFY(Darkness(image, {0.1, 0.1, 0.8, 0.4}) > 5);
        QVERIFY(Darkness(image, {0.1, 0.5, 0.8, 0.4}) > 5);
        QVERIFY(Darkness(image, {0.0, 0.0, 0.03, 1.0}) < 1);
        // With MELKO_SHEET_OUT set, the page is kept there to look at.
        const QString keep = qEnvironmentVariable("MELKO_SHEET_OUT");
        if (!keep.isEmpty())
            QFile::copy(pdf, keep + QLatin1Char('/') + token + QStringLiteral(".pdf"));
        QFile::remove(pdf);
    }

    // A queue that refuses jobs, or one removed while the program runs:
    // nothing can print, and the user is told so instead of waiting for a
    // page that never comes.
    void refusedJobIsReported_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("message");
        QTest::newRow("queue refuses jobs") << false << QStringLiteral("プリンタが印刷を受け付けていません。\nMELKOREFUSED");
        QTest::newRow("queue removed") << true << QStringLiteral("プリンタが見つかりません。\nMELKOREFUSED");
    }
    void refusedJobIsReported()
    {
        if (!g_cups->running())
            QSKIP(qPrintable(QStringLiteral("no print server for this test: ") + g_cups->reason()));
        QFETCH(bool, removed);
        QFETCH(QString, message);
        const QString queue = QStringLiteral("MELKOREFUSED");
        QVERIFY(g_cups->addQueue(queue));
        QPrinter &printer = ProgramPrinter();
        printer.setPrinterName(queue);
        QCOMPARE(printer.printerName(), queue);
        const auto restore = qScopeGuard([&] {
            g_cups->removeQueue(queue);
            printer.setPrinterName(QStringLiteral("PDF"));
        });
        QVERIFY(removed ? g_cups->removeQueue(queue) : g_cups->rejectJobs(queue));

        MdlMelko().Settings = SampleSettings(0);
        MdlMelko().Record = SampleRecord(30, 0);
        OpenDataSheet(nullptr);
        MelDSheet *w = MelDSheet::instance();
        QVERIFY(w);
        Prompt::clearRecorded();
        w->Command1Click(2);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages().first().Text, message);
        QCOMPARE(Prompt::recordedMessages().first().Title, QStringLiteral("データシート印刷メッセージ"));
    }

    // Printing all pages runs on a worker; the user stops it between two
    // jobs. The jobs already handed over stay in the queue, no further one
    // begins, and the user is told how many went.
    void cancelAfterTheSecondPage()
    {
        if (!g_cups->running())
            QSKIP(qPrintable(QStringLiteral("no print server for this test: ") + g_cups->reason()));
        const auto restore = qScopeGuard([] { heldQueueDone(); });
        MelDSheet *w = openOnHeldQueue(150);
        QVERIFY(w);
        const int pages = w->sheet().PageCount;
        QVERIFY(pages >= 6);
        AfterEachJob([](PrintRun &run, int page) {
            if (page == 2)
                run.cancel();
        });
        Prompt::clearRecorded();
        w->button(3)->click();
        QTRY_VERIFY(!PrintRun::Active());
        QCOMPARE(g_cups->jobCount(HeldQueue), 2);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages().first().Text,
                 QStringLiteral("印刷を中止しました。\n全%1頁のうち2頁を送りました。").arg(pages));
        QCOMPARE(Prompt::recordedMessages().first().Title, Caption);
        QCOMPARE(int(w->sheet().PageNo), 1);
    }

    // The queue stops taking jobs after the fourth: the fifth job is refused
    // by the scheduler, and the user learns which page and how many went.
    void refusedFifthJobIsReportedWithItsPage()
    {
        if (!g_cups->running())
            QSKIP(qPrintable(QStringLiteral("no print server for this test: ") + g_cups->reason()));
        const auto restore = qScopeGuard([] { heldQueueDone(); });
        MelDSheet *w = openOnHeldQueue(150);
        QVERIFY(w);
        const int pages = w->sheet().PageCount;
        AfterEachJob([](PrintRun &, int page) {
            if (page == 4)
                g_cups->rejectJobs(HeldQueue);
        });
        Prompt::clearRecorded();
        w->button(3)->click();
        QTRY_VERIFY(!PrintRun::Active());
        QCOMPARE(g_cups->jobCount(HeldQueue), 4);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages().first().Text,
                 QStringLiteral("5頁目（全%1頁）を印刷できませんでした。1～4頁目は送りました。\n印刷できませんでした。\n%2")
                     .arg(pages)
                     .arg(HeldQueue));
        QCOMPARE(Prompt::recordedMessages().first().Title, Caption);
    }

    // A slow print server: after half a second the progress window shows the
    // page and the queue; the other windows take no input meanwhile; its
    // cancel button stops the run.
    void progressWindowShowsAndCancels()
    {
        if (!g_cups->running())
            QSKIP(qPrintable(QStringLiteral("no print server for this test: ") + g_cups->reason()));
        const auto restore = qScopeGuard([] { heldQueueDone(); });
        MelDSheet *w = openOnHeldQueue(150);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const int pages = w->sheet().PageCount;
        AfterEachJob([](PrintRun &, int) { QThread::msleep(300); });
        Prompt::clearRecorded();
        QElapsedTimer clock;
        clock.start();
        w->button(3)->click();
        QVERIFY(PrintRun::Active());
        QVERIFY(!PrintProgressWindow());
        QTRY_VERIFY(PrintProgressWindow());
        QVERIFY(clock.elapsed() >= PrintProgressDelayMs - 50);
        QDialog *progress = PrintProgressWindow();
        QCOMPARE(progress->windowTitle(), QStringLiteral("データシート印刷"));
        const QString label = progress->findChild<QLabel *>()->text();
        QVERIFY2(label.contains(QStringLiteral(" / %1 頁を印刷しています。").arg(pages)), qPrintable(label));
        QVERIFY2(label.contains(QStringLiteral("プリンタ: ") + HeldQueue), qPrintable(label));

        // The preview takes no click while it prints, and does not close.
        QTest::mouseClick(w->button(1), Qt::LeftButton);
        QCOMPARE(int(w->sheet().PageNo), 1);
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());

        QPushButton *cancel = progress->findChild<QPushButton *>();
        QCOMPARE(cancel->text(), QStringLiteral("キャンセル(&Q)"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!PrintRun::Active());
        QVERIFY(!PrintProgressWindow());
        const int sent = g_cups->jobCount(HeldQueue);
        QVERIFY2(sent >= 1 && sent < pages, qPrintable(QString::number(sent)));
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages().first().Text,
                 QStringLiteral("印刷を中止しました。\n全%1頁のうち%2頁を送りました。").arg(pages).arg(sent));
        // The preview answers again.
        w->button(1)->click();
        QCOMPARE(int(w->sheet().PageNo), 2);
    }

private:
    static void heldQueueDone()
    {
        PrintRun::SetStartHookForTests({});
        if (MelDSheet *w = MelDSheet::instance())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_cups->cancelJobs(HeldQueue);
        g_cups->removeQueue(HeldQueue);
        ProgramPrinter().setPrinterName(QStringLiteral("PDF"));
    }
};

int main(int argc, char **argv)
{
    return RunPrintingTests<TstSheetCups>(argc, argv, g_cups);
}

#include "tst_sheetcups.moc"
