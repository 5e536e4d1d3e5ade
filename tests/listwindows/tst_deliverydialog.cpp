// "電子成果品作成(&M)..." of the set-up window: the boring table, the check,
// the questions, the progress window's cancel and what the user is told.
#include <QtTest>

#include "printing/printer.h"
#include "support/recordingcanvas.h"
#include "widgets/prompt.h"
#include "delivery/delivery.h"
#include "record/mdlmelko.h"
#include "record/cp932.h"
#include "record/textfile.h"
#include "listwindows/deliverydialog.h"
#include "listwindows/ichiranhyo.h"
#include "listwindows/resultlistentry.h"
#include "support/support_pdf.h"
#include "support/support_fixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Returns folders as well as files, hidden ones too, as paths relative to the given folder. A
// comparison of the whole list therefore also catches leftovers such as a lock or a half-built
// tree.
QStringList filesBelow(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // The iterator gives no fixed order, so the expected lists in the tests are written in this
    // sorted order.
    out.sort();
    return out;
}

}  // namespace

// The tests share one temporary program folder and the global MdlMelko(), so init() rebuilds both
// the settings and the two folders below it. Questions and file choosers are answered by Prompt
// scripts, which have to be set before the click that raises them.
class TstDeliveryDialog : public QObject {
    Q_OBJECT
    QTemporaryDir m_program;
    RecordingCanvas m_printer{QSizeF(210, 297), QMarginsF(4, 4, 4, 4)};
    QString m_series;
    QString m_out;

    // The set-up window with B-1_ in row 0 and C- in row 3, and the delivery
    // dialog its command opens.
    DeliveryDialog *openDialog()
    {
        // The window is fetched through IchiranHyo::Opened(). If none is open, or the click made
        // no dialog, the caller gets null, which is why each test verifies the pointer first.
        OpenResultListSetup(nullptr);
        IchiranHyo *w = IchiranHyo::Opened();
        if (!w)
            return nullptr;
        // The rows are filled before the command is clicked. Set-up rows 0 and 3 become rows 0 and
        // 1 of the dialog: the empty rows between them take no place, so B-1_ is row 0 and C- is
        // row 1.
        w->Text1(0)->setText(m_series);
        w->Text2(0)->setText(QStringLiteral("B-1_"));
        w->Text1(3)->setText(m_series);
        w->Text2(3)->setText(QStringLiteral("C-"));
        w->CmdDelivery()->click();
        return w->findChild<DeliveryDialog *>();
    }

    // Types a boring's position into its row of the table.
    static void typePosition(DeliveryDialog *d, int row, const QStringList &latLon, const QString &elevation)
    {
        // The order here is the order of latLon, which must hold at least six texts. With {"35",
        // "41", "22.1", "139", "45", "30"} index 2 puts 22.1 into the latitude seconds and index 3
        // puts 139 into the longitude degrees.
        const int fields[] = {HyodaiField::LatitudeDegrees, HyodaiField::LatitudeMinutes, HyodaiField::LatitudeSeconds,
                              HyodaiField::LongitudeDegrees, HyodaiField::LongitudeMinutes,
                              HyodaiField::LongitudeSeconds};
        for (int i = 0; i < 6; ++i)
            d->PositionField(row, fields[i])->setText(latLon.at(i));
        d->PositionField(row, HyodaiField::Elevation)->setText(elevation);
        d->CodeList(row, 2)->setCurrentIndex(1);  // 新測地系
    }

    // Runs "作成(&M)" and waits until the user has been told the outcome.
    static bool makeAndWait(DeliveryDialog *d)
    {
        // The spy is attached before the click so that an early end of the run cannot be missed.
        QSignalSpy ended(d, &DeliveryDialog::deliveryEnded);
        d->CmdMake()->click();
        // The scripted questions are answered inside click(). A run that is not going by now was
        // refused or declined, and waiting for its end would only use up the timeout.
        if (!d->Running())
            return false;
        // True means only that the run ended within 60 seconds: a cancelled or failed delivery
        // gives true as well, so the caller checks the outcome itself.
        return ended.wait(60000);
    }

    // Collects column 4 of the findings, the text of the rule. Column 0 holds the severity, as
    // errorsHoldTheDeliveryBack() reads it.
    static QStringList findingRules(DeliveryDialog *d)
    {
        QStringList out;
        for (int i = 0; i < d->Findings()->topLevelItemCount(); ++i)
            out << d->Findings()->topLevelItem(i)->text(4);
        return out;
    }

private slots:
    void init()
    {
        // The trailing slash matters because file names are appended to such folder texts
        // directly; m_series keeps one for the same reason.
        MdlMelko().ProgramFolder = m_program.path() + QLatin1Char('/');
        MdlMelko().List = ListSetup();
        MdlMelko().Settings = AppSettings();
        InitSettings(MdlMelko().Settings);
        SetPrinterTargetForTests(&m_printer);
        m_series = m_program.filePath(QStringLiteral("series/"));
        m_out = m_program.filePath(QStringLiteral("out"));
        // m_program outlives a single test, so the fixtures and the output of the test before are
        // still there and have to go first.
        QDir(m_series).removeRecursively();
        QDir(m_out).removeRecursively();
        QVERIFY(QDir().mkpath(m_series));
        QVERIFY(QDir().mkpath(m_out));
        WriteFixtureSeries(m_series);
        // The dialog restores its borings from this file. Left in place, the number 5 and the
        // existing-hole mark of one test would turn up in the next.
        QFile::remove(m_program.filePath(QStringLiteral("CNTBRG.DAT")));
        Prompt::clearResponders();
        Prompt::clearRecorded();
    }

    void cleanup()
    {
        // The delivery dialog is a child of the set-up window and goes with it. It is deleted
        // while the recording printer is still set, and before the next init() replaces the global
        // settings.
        if (IchiranHyo *w = IchiranHyo::Opened())
            delete w;
        Prompt::clearResponders();
        SetPrinterTargetForTests(nullptr);
    }

    // Follows a whole delivery of four tests: input in the table, the folder chooser, the written
    // tree, the content of the files, the messages, and last the borings shown on reopening.
    void writesEachBoringWithItsOwnPosition()
    {
        // The dialog closes itself after success and may be deleted then; QPointer turns null in
        // that case, so the check near the end can still ask about it.
        QPointer<DeliveryDialog> d = openDialog();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        // Nothing else of the program can print or change the set-up meanwhile.
        QCOMPARE(d->windowModality(), Qt::ApplicationModal);
        QCOMPARE(d->Rows().size(), 2);
        QCOMPARE(d->BoringNumber(1)->value(), 2);
        // The folder name is built from the number in four digits and an A for an existing hole,
        // so 5 with the box ticked gives BRG0005A.
        d->BoringNumber(1)->setValue(5);
        d->ExistingHole(1)->setChecked(true);
        QCOMPARE(d->Borings()->item(1, DeliveryDialog::ColFolder)->text(), QStringLiteral("BRG0005A"));
        typePosition(d, 0, {"35", "41", "22.1", "139", "45", "30"}, "12.5");
        typePosition(d, 1, {"34", "2", "3", "135", "4", "5"}, "3.1");
        // A number is shown through its pattern once it is left.
        d->PositionField(0, HyodaiField::LatitudeSeconds)->editingFinished();
        QCOMPARE(d->PositionField(0, HyodaiField::LatitudeSeconds)->text(), QStringLiteral("22.1000"));
        Prompt::scriptFiles({Prompt::Chosen(m_out)});
        d->CmdBrowse()->click();
        QCOMPARE(Prompt::recordedFileRequests().last().ChooseFolder, true);
        d->IgnoreErrors()->setChecked(true);  // the fixtures have no tester
        QString opened;
        // Stands in for opening the folder and records the path, which is compared with the TEST
        // folder below.
        d->OpenFolder = [&opened](const QString &folder) { opened = folder; };
        // Ok accepts the summary before writing, Yes answers the closing question whether to open
        // the folder.
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer::Yes});
        QVERIFY(makeAndWait(d));
        // The window closes itself after a whole delivery: what it listed is
        // read before anything else lets it go.
        const QStringList listed = findingRules(d);

        // The user is told before the replaced tree and the lock are gone.
        QTRY_COMPARE(filesBelow(m_out),
                 (QStringList{"TEST", "TEST/BRG0001", "TEST/BRG0001/B1314_02.DTD", "TEST/BRG0001/TS000001.PDF",
                              "TEST/BRG0001/TS000001.XML", "TEST/BRG0001/TS000002.PDF", "TEST/BRG0001/TS000002.XML",
                              "TEST/BRG0001/TS000003.PDF", "TEST/BRG0001/TS000003.XML", "TEST/BRG0005A",
                              "TEST/BRG0005A/B1314_02.DTD", "TEST/BRG0005A/TS000001.PDF",
                              "TEST/BRG0005A/TS000001.XML", "TEST/DELIVERY.TXT", "TEST/TESTLIST.PDF"}));
        // Each file carries its own boring's folder name and position.
        QByteArray xml;
        QVERIFY(ReadFileBytes(m_out + "/TEST/BRG0005A/TS000001.XML", &xml));
        QVERIFY(xml.contains(EncodeCp932(QStringLiteral("<フォルダ名>BRG0005A</フォルダ名>"))));
        QVERIFY(xml.contains(EncodeCp932(QStringLiteral("<緯度_度>34</緯度_度>"))));
        QVERIFY(xml.contains(EncodeCp932(QStringLiteral("<標高>3.1</標高>"))));
        // File numbers run on without a gap within a boring: B-1_00, B-1_01 and B-1_03 become 1, 2
        // and 3, so TS000003 belongs to B-1_03 although 02 is missing.
        QVERIFY(ReadFileBytes(m_out + "/TEST/BRG0001/TS000003.XML", &xml));
        QVERIFY(xml.contains(EncodeCp932(QStringLiteral("<緯度_秒>22.1000</緯度_秒>"))));
        QVERIFY(xml.contains(EncodeCp932(QStringLiteral("<測地系>1</測地系>"))));
        // Each sheet is the test's own: its point name and its k.
        const QStringList sheets = {"TEST/BRG0001/TS000001.PDF", "TEST/BRG0001/TS000002.PDF",
                                    "TEST/BRG0001/TS000003.PDF", "TEST/BRG0005A/TS000001.PDF"};
        // Pairs with the sheets above by index. C-07 starts at TS000001 again because the
        // numbering restarts for each boring.
        const QStringList files = {"B-1_00.CSE", "B-1_01.CSE", "B-1_03.CSE", "C-07.CSE"};
        for (int i = 0; i < sheets.size(); ++i) {
            TestRecord rec;
            // The expected texts come from reading the source test again, so a sheet filed under
            // another test's name would show up here.
            QVERIFY(ReadDeliveryTest(m_series + files[i], MdlMelko().Settings, rec));
            const QString text = PdfText(m_out + QLatin1Char('/') + sheets[i]);
            // simplified() folds runs of white space on both sides, as text taken from a PDF need
            // not keep the original spacing.
            QVERIFY2(text.simplified().contains(rec.PointName.simplified()), qPrintable(sheets[i]));
            // B-1_03 has no water levels and so no k.
            QCOMPARE(text.contains(rec.KMantissaText + QStringLiteral("×10") + rec.KExponentText), i != 2);
        }
        QVERIFY(PdfText(m_out + QStringLiteral("/TEST/TESTLIST.PDF")).contains(QStringLiteral("現場透水試験結果一覧")));

        // The check listed what is left out before anything was written.
        QVERIFY(listed.contains(QStringLiteral("番号が抜けています: B-1_02.CSE")));
        QVERIFY(listed.contains(QStringLiteral("試験ファイルとして読み込めないため、除きます: ") + m_series + "B-1_04.CSE"));
        QVERIFY(listed.contains(QStringLiteral("透水係数が求まりません")));
        const QList<Prompt::MessageRequest> &asked = Prompt::recordedMessages();
        // Just the summary and the closing message: the output folder was empty, so nothing was
        // asked about replacing a TEST folder.
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked.at(0).Text.startsWith(QStringLiteral("ボーリング 2 本、試験 4 件の電子成果品を次のフォルダに作成します。\n")
                                             + m_out + "/TEST"),
                 qPrintable(asked.at(0).Text));
        QVERIFY(asked.at(0).Text.contains(QStringLiteral("次のものは電子成果品に入りません。")));
        QVERIFY(asked.at(0).Text.contains(m_series + "B-1_05.CSE"));
        // The 12 files are a PDF and an XML for each of 4 tests (8), one DTD for each of 2 borings
        // (10), DELIVERY.TXT and TESTLIST.PDF. The three folders in the list above are not
        // counted.
        QVERIFY2(asked.at(1).Text.startsWith(QStringLiteral("電子成果品を作成しました。\n") + m_out + "/TEST\n\n作成したファイル 12 個（試験 4 件）"),
                 qPrintable(asked.at(1).Text));
        QVERIFY(asked.at(1).Text.endsWith(QStringLiteral("フォルダを開きますか")));
        QCOMPARE(opened, m_out + "/TEST");
        QTRY_VERIFY(!d || !d->isVisible());

        // The borings are kept beside CNTLIST.DAT: the next opening shows them.
        QVERIFY(QFileInfo::exists(m_program.filePath("CNTBRG.DAT")));
        DeliveryDialog *again = openDialog();
        QVERIFY(again);
        QCOMPARE(again->BoringNumber(1)->value(), 5);
        QVERIFY(again->ExistingHole(1)->isChecked());
        QCOMPARE(again->PositionField(1, HyodaiField::LongitudeDegrees)->text(), QStringLiteral("135"));
        QCOMPARE(again->CodeList(0, 2)->currentText(), QStringLiteral("1 新測地系"));
    }

    // No position is typed and IgnoreErrors stays off, so the missing latitude and longitude are
    // errors that stop the run inside click(), before anything is written.
    void errorsHoldTheDeliveryBack()
    {
        DeliveryDialog *d = openDialog();
        QVERIFY(d);
        d->OutputFolder()->setText(m_out);
        Prompt::scriptMessages({Prompt::Answer::Ok});
        d->CmdMake()->click();
        QVERIFY(!d->Running());
        QVERIFY(Prompt::recordedMessages().last().Text.startsWith(QStringLiteral("チェックでエラーが見つかったため")));
        QVERIFY(findingRules(d).contains(QStringLiteral("緯度・経度がありません")));
        // The first finding has to be an error, so that the reason for the refusal stands at the
        // top of the list.
        QCOMPARE(d->Findings()->topLevelItem(0)->text(0), QStringLiteral("エラー"));
        QCOMPARE(filesBelow(m_out), QStringList{});
    }

    void anExistingTestFolderIsReplacedWhole_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no keeps the folder") << int(Prompt::Answer::No);
        QTest::newRow("yes replaces it") << int(Prompt::Answer::Yes);
    }

    void anExistingTestFolderIsReplacedWhole()
    {
        QFETCH(int, answer);
        // BRG0009 is no boring of this delivery. It could survive a merge into the old folder, but
        // not a replacement, so its absence proves the whole tree was exchanged.
        QVERIFY(QDir().mkpath(m_out + "/TEST/BRG0009"));
        QVERIFY(WriteFileAtomic(m_out + "/TEST/BRG0009/TS000001.XML", "earlier"));
        DeliveryDialog *d = openDialog();
        QVERIFY(d);
        d->OutputFolder()->setText(m_out);
        d->IgnoreErrors()->setChecked(true);
        d->OpenFolder = [](const QString &) {};
        // In order: accept the summary, answer the replace question, decline to open the folder.
        // With No in the second place no run starts and the third answer is not reached.
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer(answer), Prompt::Answer::No});
        const bool ran = makeAndWait(d);
        // makeAndWait() returns false for a run that never started, which is the expected result
        // of the No row.
        QCOMPARE(ran, answer == int(Prompt::Answer::Yes));
        const QList<Prompt::MessageRequest> &asked = Prompt::recordedMessages();
        QVERIFY(asked.size() >= 2);
        QCOMPARE(asked.at(1).Text, m_out + QStringLiteral(" には既に TEST フォルダがあります。\n今の TEST フォルダは中のファイルごと"
                                                          "削除し、全体をこの電子成果品に置き換えます。続けますか"));
        QCOMPARE(asked.at(1).Kind, Prompt::Buttons::YesNo);
        QCOMPARE(asked.at(1).DefaultButton, 1);
        QCOMPARE(QFileInfo::exists(m_out + "/TEST/BRG0009"), !ran);
        QCOMPARE(QFileInfo::exists(m_out + "/TEST/BRG0001/TS000001.XML"), ran);
    }

    // Cancels after the first test is written and checks that the earlier TEST folder, with its
    // one small file, is still exactly what it was.
    void cancelMidwayLeavesThePreviousFolder()
    {
        QVERIFY(QDir().mkpath(m_out + "/TEST/BRG0001"));
        QVERIFY(WriteFileAtomic(m_out + "/TEST/BRG0001/TS000001.XML", "earlier"));
        DeliveryDialog *d = openDialog();
        QVERIFY(d);
        d->OutputFolder()->setText(m_out);
        d->IgnoreErrors()->setChecked(true);
        // Sheets that take a while to draw, one at a time: the cancel comes
        // while the second is drawn.
        const auto sheet = d->PdfHooks.SheetPdfBytes;
        // Wraps the original hook, captured by value because the member is overwritten here. With
        // four tests on one thread the pauses alone add up to 600 ms, so plenty is left to do when
        // the first test has been reported.
        d->PdfHooks.SheetPdfBytes = [sheet](const TestRecord &rec, QString *why) {
            QThread::msleep(150);
            return sheet(rec, why);
        };
        d->PdfHooks.Threads = 1;
        QElapsedTimer sinceCancel;
        // Stays -1 unless a cancel was really sent, so the later check for zero or more tells a
        // cancelled run from one that simply finished.
        qint64 tookMs = -1;
        connect(d, &DeliveryDialog::testWritten, this, [d, &sinceCancel](int done) {
            // A failing QVERIFY leaves only this lambda; the failure is recorded all the same and
            // the run goes on to its end.
            QVERIFY(d->Progress());
            QVERIFY(d->Progress()->isVisible());
            QCOMPARE(d->Progress()->windowModality(), Qt::ApplicationModal);
            // The timer's validity doubles as the flag that the cancel was sent, so it is sent
            // once.
            if (done == 1 && !sinceCancel.isValid()) {
                sinceCancel.start();
                d->Progress()->cancel();
            }
        });
        connect(d, &DeliveryDialog::deliveryEnded, this, [&] { tookMs = sinceCancel.isValid() ? sinceCancel.elapsed() : -1; });
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer::Yes, Prompt::Answer::Ok});
        // The end is signalled for a cancelled run too; LastResult() tells the two apart.
        QVERIFY(makeAndWait(d));
        QVERIFY(d->LastResult().Cancelled);
        QVERIFY(tookMs >= 0);
        qInfo("cancel took %lld ms", tookMs);
        // At most the sheet being drawn is waited for.
        QVERIFY2(tookMs < 1000, qPrintable(QString::number(tookMs)));
        // The previous TEST as it was, and nothing beside it once the
        // thrown-away tree is deleted.
        QTRY_COMPARE(filesBelow(m_out), (QStringList{"TEST", "TEST/BRG0001", "TEST/BRG0001/TS000001.XML"}));
        QByteArray kept;
        QVERIFY(ReadFileBytes(m_out + "/TEST/BRG0001/TS000001.XML", &kept));
        QCOMPARE(kept, QByteArray("earlier"));
        QCOMPARE(Prompt::recordedMessages().last().Text,
                 QStringLiteral("電子成果品の作成を中止しました。TEST フォルダは元のままです。"));
        QVERIFY(d->isVisible());  // the user may try again
    }

    void anUnwritableFolderIsTold()
    {
        // A plain file takes the name the folder needs, which makes the delivery fail
        // independently of access rights.
        QVERIFY(WriteFileAtomic(m_out + "/TEST", "a file where the folder goes"));
        DeliveryDialog *d = openDialog();
        QVERIFY(d);
        d->OutputFolder()->setText(m_out);
        d->IgnoreErrors()->setChecked(true);
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer::Yes, Prompt::Answer::Ok});
        QVERIFY(makeAndWait(d));
        // The blocking file is still the only entry: the failed run left neither a partial tree
        // nor a lock behind.
        QCOMPARE(filesBelow(m_out), QStringList{"TEST"});
        const Prompt::MessageRequest told = Prompt::recordedMessages().last();
        QCOMPARE(told.Text, QStringLiteral("電子成果品を作成できませんでした。\n") + m_out
                                + QStringLiteral("/TEST\nTEST という名前のファイルがあるため、フォルダを置けません\n\n"
                                                 "TEST フォルダは元のままです。"));
    }

    void badNumbersAndAMissingFolderAreRefused()
    {
        DeliveryDialog *d = openDialog();
        QVERIFY(d);
        // Row 0 already has number 1, so both borings would be written to BRG0001, the folder the
        // message has to name.
        d->BoringNumber(1)->setValue(1);
        d->OutputFolder()->setText(m_out);
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer::Ok});
        d->CmdMake()->click();
        QVERIFY(Prompt::recordedMessages().at(0).Text.contains("BRG0001"));
        // The clash is removed first so that the second click gets as far as the check of the
        // output folder.
        d->BoringNumber(1)->setValue(2);
        d->OutputFolder()->clear();
        d->CmdMake()->click();
        QCOMPARE(Prompt::recordedMessages().at(1).Text, QStringLiteral("出力フォルダを指定してください。"));
        QCOMPARE(filesBelow(m_out), QStringList{});
        QVERIFY(d->isVisible());
    }
};

QTEST_MAIN(TstDeliveryDialog)
#include "tst_deliverydialog.moc"
