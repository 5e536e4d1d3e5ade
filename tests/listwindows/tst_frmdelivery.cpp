// "電子成果品作成(&M)..." of the set-up window: the dialog, its questions,
// the progress window's cancel and what the user is told.
#include <QtTest>

#include "printing/printer.h"
#include "support/recordingcanvas.h"
#include "widgets/prompt.h"
#include "delivery/delivery.h"
#include "record/mdlmelko.h"
#include "record/textfile.h"
#include "listwindows/frmdelivery.h"
#include "listwindows/ichiranhyo.h"
#include "listwindows/resultlistentry.h"
#include "support/support_pdf.h"
#include "support/support_fixtures.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Gives the files under the folder as sorted relative paths. The order of a directory walk is not
// fixed, so the sort is what lets a test compare with a literal list. Folders do not appear: an
// empty result can still mean that empty folders were made.
QStringList filesBelow(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

}  // namespace

// Drives the real dialog over a series of test files written afresh before each test. A click on
// the make button runs the whole job before it returns, so answers must be queued before the
// click, in the order the boxes come up.
class TestFrmDelivery : public QObject {
    Q_OBJECT
    QTemporaryDir m_program;
    // An A4 sheet, 210 by 297, that takes the place of the printer. It is registered by address,
    // so it must outlive the registration that cleanup() ends.
    RecordingCanvas m_printer{QSizeF(210, 297), QMarginsF(4, 4, 4, 4)};
    QString m_series;
    // Set without a closing slash, unlike m_series, so the tests add "/" before TEST but nothing
    // before a series file name.
    QString m_out;

    // The set-up window with B-1_ in row 0 and C- in row 3, and the delivery
    // dialog its command opens.
    FrmDelivery *openDialog()
    {
        // The caller must check for null, which comes back when the set-up window did not open or
        // the command made no dialog.
        OpenResultListSetup(nullptr);
        IchiranHyo *w = IchiranHyo::Opened();
        if (!w)
            return nullptr;
        w->Text1(0)->setText(m_series);
        w->Text2(0)->setText(QStringLiteral("B-1_"));
        // Rows 1 and 2 stay empty on purpose: the dialog has to pass over them, so its own index 1
        // is the set-up window's row 3.
        w->Text1(3)->setText(m_series);
        w->Text2(3)->setText(QStringLiteral("C-"));
        w->CmdDelivery()->click();
        return w->findChild<FrmDelivery *>();
    }

private slots:
    void init()
    {
        MdlMelko().ProgramFolder = m_program.path() + QLatin1Char('/');
        // These settings are shared by the whole program, so what one test changed would reach the
        // next without this reset.
        MdlMelko().List = ListSetup();
        MdlMelko().Settings = AppSettings();
        InitSettings(MdlMelko().Settings);
        SetPrinterTargetForTests(&m_printer);
        m_series = m_program.filePath(QStringLiteral("series/"));
        m_out = m_program.filePath(QStringLiteral("out"));
        // The temporary folder lasts as long as the test object, so files left by an earlier test
        // would upset the counts and lists taken of the output.
        QDir(m_series).removeRecursively();
        QDir(m_out).removeRecursively();
        QVERIFY(QDir().mkpath(m_series));
        QVERIFY(QDir().mkpath(m_out));
        WriteFixtureSeries(m_series);
        Prompt::clearResponders();
        Prompt::clearRecorded();
    }

    void cleanup()
    {
        // The dialog is a descendant of the set-up window and goes with it, so it must not be
        // deleted separately.
        if (IchiranHyo *w = IchiranHyo::Opened())
            delete w;
        Prompt::clearResponders();
        SetPrinterTargetForTests(nullptr);
    }

    void writesTheTreeAfterTheSummary()
    {
        FrmDelivery *d = openDialog();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QCOMPARE(d->Rows().size(), 2);
        QCOMPARE(d->BoringNumber(1)->value(), 2);
        // Number 5 with the box ticked is expected as folder BRG0005A, while row 0, left as
        // proposed, gives BRG0001.
        d->BoringNumber(1)->setValue(5);
        d->ExistingHole(1)->setChecked(true);
        Prompt::scriptFiles({Prompt::Chosen(m_out)});
        d->CmdBrowse()->click();
        QCOMPARE(Prompt::recordedFileRequests().last().ChooseFolder, true);
        // One Ok for the summary and one for the closing report. No question about an existing
        // folder comes between them, since the output folder starts empty.
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer::Ok});
        d->CmdMake()->click();

        // Nine files: a PDF and an XML for each of the four tests, and one TESTLIST.PDF.
        QCOMPARE(filesBelow(m_out),
                 (QStringList{"TEST/BRG0001/TS000001.PDF", "TEST/BRG0001/TS000001.XML", "TEST/BRG0001/TS000002.PDF",
                              "TEST/BRG0001/TS000002.XML", "TEST/BRG0001/TS000003.PDF", "TEST/BRG0001/TS000003.XML",
                              "TEST/BRG0005A/TS000001.PDF", "TEST/BRG0005A/TS000001.XML", "TEST/TESTLIST.PDF"}));
        // Each sheet is the test's own: its point name and its k.
        const QStringList sheets = {"TEST/BRG0001/TS000001.PDF", "TEST/BRG0001/TS000002.PDF",
                                    "TEST/BRG0001/TS000003.PDF", "TEST/BRG0005A/TS000001.PDF"};
        // Runs parallel to the sheets above. Sheet numbers count the tests within a boring, not
        // the number in the file name: B-1_03 is the third test and becomes TS000003, and C-07
        // starts again at TS000001.
        const QStringList files = {"B-1_00.CSE", "B-1_01.CSE", "B-1_03.CSE", "C-07.CSE"};
        for (int i = 0; i < sheets.size(); ++i) {
            TestRecord rec;
            QVERIFY(ReadDeliveryTest(m_series + files[i], MdlMelko().Settings, rec));
            const QString text = PdfText(m_out + QLatin1Char('/') + sheets[i]);
            // Spacing and line breaks in text taken from a PDF can differ from the record, so both
            // sides are simplified before the search.
            QVERIFY2(text.simplified().contains(rec.PointName.simplified()), qPrintable(sheets[i]));
            // B-1_03 has no water levels and so no k.
            QCOMPARE(text.contains(rec.KMantissaText + QStringLiteral("×10") + rec.KExponentText), i != 2);
        }
        const QString list = PdfText(m_out + QStringLiteral("/TEST/TESTLIST.PDF"));
        QVERIFY(list.contains(QStringLiteral("現場透水試験結果一覧")));
        const QList<Prompt::MessageRequest> &asked = Prompt::recordedMessages();
        QCOMPARE(asked.size(), 2);
        // The summary: borings, tests, the folder, and the files left out.
        QVERIFY2(asked.at(0).Text.startsWith(QStringLiteral("ボーリング 2 本、試験 4 件の電子成果品を次のフォルダに作成します。\n")
                                             + m_out + "/TEST"),
                 qPrintable(asked.at(0).Text));
        QVERIFY(asked.at(0).Text.contains(QStringLiteral("読み込めないため")));
        QVERIFY(asked.at(0).Text.contains(m_series + "B-1_04.CSE"));
        QVERIFY(asked.at(0).Text.contains(m_series + "B-1_05.CSE"));
        QVERIFY(asked.at(1).Text.startsWith(QStringLiteral("電子成果品を作成しました。")));
        QVERIFY(asked.at(1).Text.contains(QStringLiteral("作成したファイル 9 個（試験 4 / 4 件）")));
        // The dialog closes itself after a complete run, whereas a cancelled or refused one leaves
        // it open.
        QVERIFY(!d->isVisible());
    }

    // The file count tells the two answers apart. No leaves the one file put there beforehand. Yes
    // gives nine and not ten, because that file, TS000001.XML of BRG0001, is one of the nine and
    // is replaced.
    void anExistingTestFolderIsAskedAbout_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("files");
        QTest::newRow("no keeps the folder") << int(Prompt::Answer::No) << 1;
        QTest::newRow("yes writes into it") << int(Prompt::Answer::Yes) << 9;
    }

    void anExistingTestFolderIsAskedAbout()
    {
        QFETCH(int, answer);
        QFETCH(int, files);
        QVERIFY(QDir().mkpath(m_out + "/TEST/BRG0001"));
        QVERIFY(WriteFileAtomic(m_out + "/TEST/BRG0001/TS000001.XML", "earlier"));
        FrmDelivery *d = openDialog();
        QVERIFY(d);
        d->OutputFolder()->setText(m_out);
        // The question about the folder comes second, after the summary. The last Ok is for the
        // report, which follows when the answer is Yes.
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer(answer), Prompt::Answer::Ok});
        d->CmdMake()->click();
        const QList<Prompt::MessageRequest> &asked = Prompt::recordedMessages();
        QVERIFY(asked.size() >= 2);
        QCOMPARE(asked.at(1).Text, m_out + QStringLiteral(" には既に TEST フォルダがあります。\n同じ名前のファイルは置き換えます。続けますか"));
        QCOMPARE(asked.at(1).Kind, Prompt::Buttons::YesNo);
        QCOMPARE(asked.at(1).DefaultButton, 1);
        QCOMPARE(filesBelow(m_out).size(), files);
        QByteArray first;
        QVERIFY(ReadFileBytes(m_out + "/TEST/BRG0001/TS000001.XML", &first));
        // Checks both directions: the old bytes must survive a No and must be gone after a Yes.
        QCOMPARE(first == "earlier", answer == int(Prompt::Answer::No));
    }

    void cancelAfterTheFirstTest()
    {
        FrmDelivery *d = openDialog();
        QVERIFY(d);
        d->OutputFolder()->setText(m_out);
        // The make click does not return until the job ends, so cancelling has to happen from
        // inside it. This signal arrives during the run, when the progress window can be reached.
        connect(d, &FrmDelivery::testWritten, this, [d](int done) {
            QVERIFY(d->Progress());
            QVERIFY(d->Progress()->isVisible());
            if (done == 1)
                d->Progress()->cancel();
        });
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer::Ok});
        d->CmdMake()->click();
        // The sheets drawn ahead of the writing leave nothing behind.
        QCOMPARE(filesBelow(m_out), (QStringList{"TEST/BRG0001/TS000001.PDF", "TEST/BRG0001/TS000001.XML"}));
        QVERIFY(d->LastResult().Cancelled);
        // The last message is the report on the cancelled run: one test of four was finished,
        // hence two files, and the list is to end with its PDF.
        const Prompt::MessageRequest told = Prompt::recordedMessages().last();
        QVERIFY2(told.Text.startsWith(QStringLiteral("電子成果品の作成を中止しました。\n\n作成したファイル 2 個（試験 1 / 4 件）:\n")),
                 qPrintable(told.Text));
        QVERIFY(told.Text.endsWith(m_out + "/TEST/BRG0001/TS000001.PDF"));
        QVERIFY(d->isVisible());  // the user may try again
    }

    void anUnwritableFolderIsTold()
    {
        // A plain file named TEST makes it impossible to create a folder of that name, which
        // forces the failure without touching access rights.
        QVERIFY(WriteFileAtomic(m_out + "/TEST", "a file where the folder goes"));
        FrmDelivery *d = openDialog();
        QVERIFY(d);
        d->OutputFolder()->setText(m_out);
        // The Yes is there for the question about an existing TEST. The check below looks at the
        // last message, which must name the path that failed.
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer::Yes, Prompt::Answer::Ok});
        d->CmdMake()->click();
        QCOMPARE(filesBelow(m_out), QStringList{"TEST"});
        const Prompt::MessageRequest told = Prompt::recordedMessages().last();
        QVERIFY2(told.Text.startsWith(QStringLiteral("次のファイルを作成できないため、電子成果品の作成を中止しました。\n")
                                      + m_out + "/TEST\n"),
                 qPrintable(told.Text));
        QVERIFY(told.Text.endsWith(QStringLiteral("作成したファイル 0 個（試験 0 / 4 件）。")));
    }

    void badNumbersAndAMissingFolderAreRefused()
    {
        FrmDelivery *d = openDialog();
        QVERIFY(d);
        // Row 0 already proposes 1, so both borings would go to BRG0001, and the refusal must name
        // that folder.
        d->BoringNumber(1)->setValue(1);
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer::Ok});
        d->CmdMake()->click();
        QVERIFY(Prompt::recordedMessages().at(0).Text.contains("BRG0001"));
        // With the numbers distinct again, the next check is reached. The output folder was empty
        // at the first click too, so this also shows that numbers are checked before the folder.
        d->BoringNumber(1)->setValue(2);
        d->CmdMake()->click();
        // Being the second message recorded, it also proves that the summary was not shown before
        // either refusal.
        QCOMPARE(Prompt::recordedMessages().at(1).Text, QStringLiteral("出力フォルダを指定してください。"));
        QCOMPARE(filesBelow(m_out), QStringList{});
        QVERIFY(d->isVisible());
    }
};

QTEST_MAIN(TestFrmDelivery)
#include "tst_frmdelivery.moc"
