// The data-sheet preview: opening, size and buttons, paging, printing the
// page shown and all pages (one job a page, counted through PDF output),
// the paper message, a printer that cannot be reached, and the second
// command bringing the open window forward.
#include <QtTest>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

#include "support/support_pdf.h"
#include "support/support_record.h"
#include "canvas/canvas.h"
#include "printing/printer.h"
#include "printing/printjobs.h"
#include "support/recordingcanvas.h"
#include "widgets/prompt.h"
#include "record/mdlmelko.h"
#include "sheetpreview/datasheet.h"
#include "sheetpreview/melsheet.h"

namespace {

// The main window's grid redisplays the preview asked for.
int g_gridRefreshes = 0;

const QString PaperText = QStringLiteral("用紙設定をしてください(Ａ４縦)。");
const QString MessageTitle = QStringLiteral("データシート印刷メッセージ");

// Closing leaves the deletion to a posted event, which would otherwise wait for the event loop.
// Sending the deferred deletions at once makes instance() null before the next step. Nothing
// happens to a preview that is not open, so the helper can be called after any test.
void closePreview()
{
    if (MelDSheet *w = MelDSheet::instance()) {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(!MelDSheet::instance());
}

// Settings and record are set before the command because the preview takes its data from them when
// it opens. The result is null when no window was opened, so a test that expects one has to check
// it.
MelDSheet *openWith(int readings, qint16 version = 0)
{
    MdlMelko().Settings = SampleSettings(version);
    MdlMelko().Record = SampleRecord(readings, version);
    OpenDataSheet(nullptr, [] { ++g_gridRefreshes; });
    return MelDSheet::instance();
}

}  // namespace

class TstMelDSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void fewerThanTwoReadingsOpenNothing();
    void windowSizeAndButtons();
    void pagingStopsAtTheEnds();
    void printAllFromPageTwo();
    void landscapePreviewFitsTheScreen();
    void printedPagesCarryTheirLabels();
    void printShownPageThenPreviousRestoresPreview();
    void paging1995();
    void secondCommandOnlyBringsForward();
    void paperOtherThanA4PortraitIsTold();
    void unreachablePrinterIsTold();
    void pdfOfAllPages();

private:
    // Lives as long as the test object, so the PDF files written by one test are still there when
    // the next one runs. The folder goes when the object is destroyed.
    QTemporaryDir m_tmp;
};

void TstMelDSheet::initTestCase()
{
    // Answers each message box with Ok, as nobody is there to click and an open box would hold up
    // the run.
    Prompt::setMessageResponder([](const Prompt::MessageRequest &) { return Prompt::Answer::Ok; });
    MdlMelko().OrganisationName = QStringLiteral("株式会社　メルコ地質");
}

// Runs before each test. Job counts, recorded messages and grid refreshes start again from zero,
// so the numbers a test compares are its own. Setting the output file here also undoes the
// unreachable folder that one of the tests chooses.
void TstMelDSheet::init()
{
    Prompt::clearRecorded();
    SetPrinterOutputFile(m_tmp.filePath(QStringLiteral("job%1.pdf")));
    ResetPrintedJobs();
    g_gridRefreshes = 0;
}

// Runs after a failed test as well, so neither an open preview nor a substituted printer target is
// carried into the next one.
void TstMelDSheet::cleanup()
{
    closePreview();
    SetPrinterTargetForTests(nullptr);
}

void TstMelDSheet::cleanupTestCase()
{
    SetPrinterOutputFile(QString());
    Prompt::clearResponders();
}

// One reading is refused silently: no window, no grid refresh and no message.
void TstMelDSheet::fewerThanTwoReadingsOpenNothing()
{
    QVERIFY(!openWith(1));
    QCOMPARE(g_gridRefreshes, 0);
    QVERIFY(Prompt::recordedMessages().isEmpty());
}

void TstMelDSheet::windowSizeAndButtons()
{
    MelDSheet *w = openWith(20);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("プレビュー (データシート)"));
    QCOMPARE(g_gridRefreshes, 1);
    QVERIFY(Prompt::recordedMessages().isEmpty());  // A4 portrait: no message

    const int screenH = QGuiApplication::primaryScreen()->geometry().height();
    // The height leads and the width follows from the A4 proportions. On a screen 1024 pixels high
    // that is 922 by 652 pixels. One pixel is allowed for rounding.
    QVERIFY(qAbs(w->height() - qRound(0.9 * screenH)) <= 1);
    QVERIFY(qAbs(w->width() - qRound(w->height() * 210.0 / 297.0)) <= 1);
    QCOMPARE(w->canvas().Image().size(), w->size());
    // One unit of the preview is a millimetre of paper.
    QVERIFY(qAbs(w->canvas().ScaleWidth() - 210) < 0.5f);
    QVERIFY(qAbs(w->canvas().ScaleHeight() - 297) < 0.5f);
    // The scale is the window width times 15 against the paper width in inches times 1440. For 652
    // pixels that is 9780 / 11905.5, about 0.821.
    QVERIFY(qAbs(w->sheet().FontScale - float(w->width() * 15.0 / (210 / 25.4 * 1440))) < 1e-3f);

    const QStringList captions = {"前ページ(&B)", "次ページ(&N)", "表示頁印刷(&P)", "全頁印刷(&A)", "閉じる(&C)"};
    // The order is that of the button numbers, which the other tests use for their clicks: 0
    // previous, 1 next, 2 print the page shown, 3 print all, 4 close. Close has the number 4 but
    // stands at the left edge. Each button starts where its neighbour ends, as 68 + 77 = 145.
    const QRect places[5] = {{68, 0, 77, 22}, {145, 0, 77, 22}, {222, 0, 90, 22}, {312, 0, 77, 22}, {0, 0, 68, 22}};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(w->button(i)->text(), captions[i]);
        QCOMPARE(w->button(i)->geometry(), places[i]);
    }
    // MELKO_SHEET_OUT: keep a picture of the preview to look at.
    const QString out = qEnvironmentVariable("MELKO_SHEET_OUT");
    if (!out.isEmpty())
        w->grab().save(out + QStringLiteral("/preview.png"));
    w->button(4)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!MelDSheet::instance());
}

void TstMelDSheet::pagingStopsAtTheEnds()
{
    MelDSheet *w = openWith(60);
    QCOMPARE(w->sheet().PageLabel, QStringLiteral("1/3"));
    // QImage shares its data until one side is written to, so this keeps page 1 while the canvas
    // goes on to draw other pages.
    const QImage first = w->canvas().Image();
    w->button(0)->click();  // already on page 1
    QCOMPARE(int(w->sheet().PageNo), 1);
    w->button(1)->click();
    w->button(1)->click();
    QCOMPARE(w->sheet().PageLabel, QStringLiteral("3/3"));
    const QImage third = w->canvas().Image();
    QVERIFY(third != first);
    // Next on the last page must change neither the page number nor the picture.
    w->button(1)->click();
    QCOMPARE(int(w->sheet().PageNo), 3);
    QCOMPARE(w->canvas().Image(), third);
    w->button(0)->click();
    w->button(0)->click();
    QCOMPARE(w->canvas().Image(), first);  // the same page drawn again is the same picture
    QCOMPARE(PrintedJobCount(), 0);
}

void TstMelDSheet::printAllFromPageTwo()
{
    MelDSheet *w = openWith(60);
    w->button(1)->click();
    const QImage shown = w->canvas().Image();
    w->button(3)->click();
    // QTRY_VERIFY keeps the event loop running while it waits. A plain check would look before the
    // worker is done, and the job count below would be too low.
    QTRY_VERIFY(!PrintRun::Active());  // the pages are printed on a worker
    QCOMPARE(PrintedJobCount(), 3);
    const QStringList files = PrintedJobFiles();
    QCOMPARE(files.size(), 3);
    for (const QString &f : files)
        QVERIFY2(QFileInfo(f).size() > 1000, qPrintable(f));
    // Printing all pages must leave the state of the preview alone: still page 2, with the frame
    // widths 1 and 2 of the screen and not those of the printer.
    QCOMPARE(int(w->sheet().PageNo), 2);
    QCOMPARE(w->sheet().PageLabel, QStringLiteral("2/3"));
    QCOMPARE(int(w->sheet().ThinFrameWidth), 1);
    QCOMPARE(int(w->sheet().ThickFrameWidth), 2);
    QCOMPARE(w->canvas().Image(), shown);  // the preview is not redrawn
    w->button(1)->click();
    QCOMPARE(w->sheet().PageLabel, QStringLiteral("3/3"));
}

void TstMelDSheet::landscapePreviewFitsTheScreen()
{
    // A4 on its side: 0.9 of a 1280 x 1024 screen's height in these
    // proportions would be 1303 pixels wide.
    RecordingCanvas paper(QSizeF(297, 210), QMarginsF(4, 4, 4, 4));
    // Has to be set before the preview opens, because the window takes its proportions from the
    // paper of this target.
    SetPrinterTargetForTests(&paper);
    MelDSheet *w = openWith(20);
    QVERIFY(w);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY2(w->frameGeometry().width() <= screen.width(), qPrintable(QString::number(w->width())));
    // Here the width leads instead. On a screen 1280 pixels wide the window is 1152 wide, and the
    // height follows as 1152 * 210 / 297, about 815.
    QVERIFY(qAbs(w->width() - qRound(0.9 * screen.width())) <= 1);
    QVERIFY(qAbs(w->height() - qRound(w->width() * 210.0 / 297.0)) <= 1);
    QVERIFY(screen.contains(w->frameGeometry()));
    QCOMPARE(w->canvas().Image().size(), w->size());
    QVERIFY(qAbs(w->canvas().ScaleWidth() - 297) < 0.5f);
    QVERIFY(qAbs(w->sheet().FontScale - float(w->width() * 15.0 / (297 / 25.4 * 1440))) < 1e-3f);
}

void TstMelDSheet::printedPagesCarryTheirLabels()
{
    RecordingCanvas paper;
    SetPrinterTargetForTests(&paper);
    MelDSheet *w = openWith(60);
    // The preview stands on page 2 when printing starts, yet the first page printed must be 1/3.
    w->button(1)->click();
    w->button(3)->click();
    QTRY_VERIFY(!PrintRun::Active());
    QCOMPARE(paper.EndDocCount(), 3);
    const QStringList labels = {"1/3", "2/3", "3/3"};
    // Pages are counted from 0 in the recording, so page p must carry the label for p + 1
    // somewhere among its texts.
    for (int p = 0; p < 3; ++p) {
        bool found = false;
        for (const DrawnItem &it : paper.Pages()[p])
            found = found || it.text == labels[p];
        QVERIFY2(found, qPrintable(labels[p]));
    }
    // Printed at the printer's widths: thick rules of WakuWidth2 dots.
    bool thick = false;
    for (const DrawnItem &it : paper.Pages()[0])
        thick = thick || (it.kind == DrawnItem::LineItem && it.drawWidth == 4);
    QVERIFY(thick);
}

void TstMelDSheet::printShownPageThenPreviousRestoresPreview()
{
    MelDSheet *w = openWith(60);
    const SheetState before = w->sheet();
    const QImage pageOne = w->canvas().Image().copy();
    w->button(1)->click();
    w->button(2)->click();
    // Counted without waiting, unlike after printing all pages: the single page is finished when
    // the click returns.
    QCOMPARE(PrintedJobCount(), 1);
    QCOMPARE(w->sheet().FontScale, 1.0f);  // the printer's values stay until a page command
    QCOMPARE(w->sheet().PageTop, 13.0f);
    // Goes from page 2 back to 1 and must also bring back the screen's scale, margins and line
    // widths. With the printer's values left in place, the picture would differ from the first
    // one.
    w->button(0)->click();
    QCOMPARE(int(w->sheet().PageNo), 1);
    QCOMPARE(w->sheet().FontScale, before.FontScale);
    QCOMPARE(w->sheet().PageTop, before.PageTop);
    QCOMPARE(w->sheet().PageLeft, before.PageLeft);
    QCOMPARE(int(w->sheet().CurveWidth), 1);
    QCOMPARE(int(w->sheet().ThickFrameWidth), 2);
    // The page command draws on the preview again, as it first showed.
    QCOMPARE(w->canvas().Image(), pageOne);
}

void TstMelDSheet::paging1995()
{
    MelDSheet *w = openWith(60, 1);
    QCOMPARE(w->sheet().PageLabel, QStringLiteral("1/3"));
    // Sheet form 1 starts its third page at reading 49. This fits pages of 24 readings, starting
    // at 1, 25 and 49, with the last 12 of the 60 on page 3.
    QCOMPARE(w->sheet().pageRange(3).first, 49);
    w->button(1)->click();
    w->button(1)->click();
    QCOMPARE(w->sheet().PageLabel, QStringLiteral("3/3"));
    w->button(3)->click();
    QTRY_VERIFY(!PrintRun::Active());
    QCOMPARE(PrintedJobCount(), 3);
}

void TstMelDSheet::secondCommandOnlyBringsForward()
{
    MelDSheet *w = openWith(60);
    w->button(1)->click();
    // The second command must not build a new window or go back to page 1, but it still refreshes
    // the grid: one refresh from opening and one from here make 2.
    OpenDataSheet(nullptr, [] { ++g_gridRefreshes; });
    QCOMPARE(MelDSheet::instance(), w);
    QCOMPARE(int(w->sheet().PageNo), 2);
    QCOMPARE(g_gridRefreshes, 2);
    // A minimised preview comes back with the page it showed.
    const QImage shown = w->canvas().Image();
    w->showMinimized();
    OpenDataSheet(nullptr, [] { ++g_gridRefreshes; });
    QCOMPARE(MelDSheet::instance(), w);
    QVERIFY(!w->isMinimized());
    QVERIFY(w->isVisible());
    QCOMPARE(w->canvas().Image(), shown);
}

void TstMelDSheet::paperOtherThanA4PortraitIsTold()
{
    QPrinter &printer = ProgramPrinter();
    printer.setPageOrientation(QPageLayout::Landscape);
    MelDSheet *w = openWith(20);
    // The printer is shared by the whole program, so it is turned back before the first check. A
    // failing check leaves the function at once and would otherwise leave later tests with
    // landscape paper.
    printer.setPageOrientation(QPageLayout::Portrait);
    QVERIFY(w);  // the preview opens all the same
    QCOMPARE(Prompt::recordedMessages().size(), 1);
    QCOMPARE(Prompt::recordedMessages()[0].Text, PaperText);
    QCOMPARE(Prompt::recordedMessages()[0].Title, MessageTitle);
    QVERIFY(Prompt::recordedMessages()[0].Kind == Prompt::Buttons::Ok);
}

void TstMelDSheet::unreachablePrinterIsTold()
{
    MelDSheet *w = openWith(60);
    // The folder does not exist, so no output file can be created there. It is set after opening,
    // which leaves the preview itself unaffected.
    SetPrinterOutputFile(QStringLiteral("/nonexistent-folder/job%1.pdf"));
    w->button(1)->click();
    w->button(3)->click();
    QTRY_VERIFY(!PrintRun::Active());
    QCOMPARE(PrintedJobCount(), 0);
    QCOMPARE(Prompt::recordedMessages().size(), 1);  // told once, not once a page
    QCOMPARE(Prompt::recordedMessages()[0].Title, MessageTitle);
    QCOMPARE(int(w->sheet().PageNo), 2);
    // Printing the single page reports its own failure, so a second message joins the first.
    w->button(2)->click();
    QCOMPARE(Prompt::recordedMessages().size(), 2);
    // The preview goes on working, and printing works again once the printer does.
    w->button(1)->click();
    QCOMPARE(w->sheet().PageLabel, QStringLiteral("3/3"));
    SetPrinterOutputFile(m_tmp.filePath(QStringLiteral("again%1.pdf")));
    w->button(2)->click();
    // The failed attempts were not counted, so this is job 1.
    QCOMPARE(PrintedJobCount(), 1);
}

void TstMelDSheet::pdfOfAllPages()
{
    MdlMelko().Settings = SampleSettings(1);
    MdlMelko().Record = SampleRecord(60, 1);
    // The proposed PDF name is taken from this path: same folder and base name, with .PDF in place
    // of .CSE.
    MdlMelko().Record.SavePath = m_tmp.filePath(QStringLiteral("No3.CSE"));
    OpenDataSheet(nullptr);
    MelDSheet *w = MelDSheet::instance();
    QVERIFY(w);
    QCOMPARE(w->button(5)->text(), QStringLiteral("ＰＤＦ保存(&F)"));
    QCOMPARE(w->button(5)->geometry(), QRect(389, 0, 90, 22));
    // The form the preview shows, whatever the options say now.
    MdlMelko().Settings.SheetVersion = 0;
    w->button(1)->click();
    const QImage shown = w->canvas().Image();

    const QString path = m_tmp.filePath(QStringLiteral("No3.PDF"));
    Prompt::clearRecorded();
    // Puts the answer to the file dialog in place before the click, so no real dialog has to be
    // operated.
    Prompt::scriptFiles({Prompt::FileAnswer{false, path, 0}});
    w->button(5)->click();
    QCOMPARE(Prompt::recordedFileRequests().size(), 1);
    QCOMPARE(Prompt::recordedFileRequests().first().ProposedName, path);
    QVERIFY(Prompt::recordedMessages().isEmpty());
    const QString text = PdfInfo(path);
    // All three pages go into one file here, whereas printing makes one job a page. Saving is also
    // not counted as a print job.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("ボーリング孔を利用した透水試験(定常法)")));
    QCOMPARE(PrintedJobCount(), 0);
    // The preview stays on its page.
    QCOMPARE(w->sheet().PageLabel, QStringLiteral("2/3"));
    QCOMPARE(w->canvas().Image(), shown);
    Prompt::scriptFiles({});
}

// Creates a full application object, which the preview window and its buttons need.
QTEST_MAIN(TstMelDSheet)
#include "tst_melsheet.moc"
