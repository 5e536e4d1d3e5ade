// New, Open, Save and Save As with the dialogs answered by script, the
// window title, the samples, and the units with and without conversion.
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include "support_window.h"
#include "widgets/prompt.h"
#include "record/mdlmelko.h"
#include "record/evaluate.h"
#include "record/newrecord.h"
#include "record/testfile.h"
#include "record/textfile.h"

namespace {
using Prompt::Chosen;
// Start of the window title; the path of the file or 新規データ follows it.
const QString Title = QStringLiteral("透水試験（定常法） - ");
}  // namespace

// Each test queues the dialog answers, runs a command of the window and then compares the record,
// the boxes and the files. The record and the settings belong to MdlMelko() and not to the window,
// so a test can change a setting directly and the next click or command works with it. Text is
// often left in its box on purpose, since a command has to take it over before it looks at the
// record.
class TstFileCommands : public QObject {
    Q_OBJECT
    WindowFixture fx;
    // Belongs to the fixture and is valid from init() until cleanup() resets fx.w.
    FrmMelkoMa *w = nullptr;
    TestRecord &rec() { return MdlMelko().Record; }
    // The samples are read from the source tree by way of a compile-time macro. Tests that go on
    // to save work on a copy in the fixture's folder, so that the samples keep their contents.
    QString sample(const QString &name) { return QStringLiteral(MELKO_SOURCE_DIR "/resources/samples/") + name; }

    // Queues the answer of the file dialog alone. If the record counts as changed, the caller must
    // also script an answer to the question about saving, which comes before the dialog.
    void open(const QString &path)
    {
        Prompt::scriptFiles({Chosen(path)});
        w->OpenCommand();
    }
    // Enter goes from time to flow rate to water level and on to the next row. The six values thus
    // become row 1 (60, 10, -1.5) and row 2 (120, 10, -1.8), and the focus ends in the time of row
    // 3, where unitConversion goes on typing.
    void typeTwoReadings()
    {
        FocusOn(w->Grid->T0[0]);
        for (const char *s : {"60", "10", "-1.5", "120", "10", "-1.8"})
            TypeEnter(s);
    }

private slots:
    void init()
    {
        w = fx.startScripted();
    }
    void cleanup() { fx.w.reset(); }

    void firstStart()
    {
        QCOMPARE(w->windowTitle(), Title + "新規データ");
        QCOMPARE(w->TxbWName[0]->count(), 0);
        QCOMPARE(w->TxbSikensya->count(), 0);
        QCOMPARE(w->TxbSikenbi->text(), NewRecordDate(QDate::currentDate()));
        QCOMPARE(w->TxbPWL[1]->text(), QString("0.066"));
        QVERIFY(w->OptWR[1]->isChecked());
        QVERIFY(w->OptPackr[0]->isChecked());
        QVERIFY(w->OptTani[2]->isChecked());  // m3 and seconds by default
        QVERIFY(w->OptTani[3]->isChecked());
        QVERIFY(w->OptJGSver[0]->isChecked());
        QVERIFY(!w->Grid->CmdIns->isEnabled());
        QVERIFY(!w->Grid->VScroll1->isEnabled());
        QVERIFY(!w->User1->text().isEmpty());
        QVERIFY(!rec().DataChanged);
        // The replace turns the expected text into 経過時間(秒)(&T): this caption carries the time
        // unit, while ﾄﾝ, the caption for m3, belongs to the flow rate and the volume below.
        QCOMPARE(w->Grid->Label4->text(), QString("経過時間(ﾄﾝ)(&T)").replace("ﾄﾝ", "秒"));
        QCOMPARE(w->Grid->Label5->text(), QString("秒流量(ﾄﾝ/秒)"));
        QCOMPARE(w->Grid->Label8->text(), QString("全流量(ﾄﾝ)"));
        QCOMPARE(w->Label18->text(), QString("時間　ｔ (秒)"));
    }

    void openTheCurrentLayoutSample()
    {
        open(sample("SAMPLE1.CSE"));
        const Prompt::FileRequest &req = Prompt::recordedFileRequests().first();
        QVERIFY(!req.Save);
        QCOMPARE(req.Filter, QString("透水試験(定常法)ファイル (*.CS*)|*.CS*|簡易揚水試験ファイル (*.AQT)|*.AQT|"
                                     "すべてのファイル (*.*)|*.*|"));
        QCOMPARE(req.SelectedFilter, 0);
        QCOMPARE(w->windowTitle(), Title + sample("SAMPLE1.CSE"));
        // The path opened also becomes the path that a plain Save will write to.
        QCOMPARE(rec().SavePath, sample("SAMPLE1.CSE"));
        QCOMPARE(w->TxbWName[0]->currentText(), QString("○○川護岸改修に伴う地質調査業務"));
        QCOMPARE(w->TxbTdep[0]->text(), QString("5.00"));
        QCOMPARE(w->TxbTdep[1]->text(), QString("6.00"));
        QCOMPARE(w->TxbPWL[1]->text(), QString("0.066"));
        QCOMPARE(w->TxbPWL[2]->text(), QString("-3.250"));
        QCOMPARE(w->TxbKyoukai[1]->text(), QString("2.00"));
        QVERIFY(w->OptPackr[1]->isChecked());
        QVERIFY(w->OptTani[1]->isChecked());
        QVERIFY(w->OptTani[4]->isChecked());
        QCOMPARE(w->TxtKiji->toPlainText(), QString("パッカー：ダブル\n注水量はタンク水位から読み取り"));
        QCOMPARE(rec().ReadingCount, qint16(20));
        // T0 holds two columns of fifteen boxes: 0 to 14 are the elapsed times and 15 to 29 the
        // flow rates. The water levels are in R0. T0[16] is therefore the flow rate of the second
        // row shown.
        QCOMPARE(w->Grid->T0[1]->text(), QString("1.0"));
        QCOMPARE(w->Grid->T0[16]->text(), QString("8.2"));
        QCOMPARE(w->Grid->R0[14]->text(), QString("-1.020"));
        QVERIFY(w->Grid->VScroll1->isEnabled());
        QCOMPARE(w->Grid->VScroll1->maximum(), 20);
        QCOMPARE(w->TxbTkeisu[0]->text(), QString("2.08E-5"));
        QCOMPARE(w->TxbTkeisu[1]->text(), QString("2.230"));
        QCOMPARE(w->Grid->Label5->text(), QString("分流量(㍑/分)"));
        QCOMPARE(Focused(), static_cast<QWidget *>(w->TxbWName[1]));
        // Filling the boxes from a file must not count as typing, or each opened test would ask to
        // be saved.
        QVERIFY(!rec().DataChanged);

        // Scrolling shows the stored values ("5.13", not "5.1"): no edit,
        // nothing changed.
        w->Grid->VScroll1->setValue(20);
        // The bar's value is the row offset plus 14, the index of the last box. At 20 the offset
        // is 6, so Dno[13] shows 6 + 13 + 1 = 20 and T0[28], the fourteenth flow box, belongs to
        // the same row.
        QCOMPARE(w->Grid->RowOffset, 6);
        QCOMPARE(w->Grid->Dno[13]->text(), QString("20"));
        QCOMPARE(w->Grid->T0[28]->text(), QString("5.13"));
        QCOMPARE(rec().Readings[20].FlowRate, 5.13f);
        QVERIFY(!rec().DataChanged);
    }

    void scrollingKeepsTheStoredValues()
    {
        // Flow rates of rows 15 to 20 are shown with one decimal.
        open(sample("SAMPLE1.CSE"));
        const float flows[] = {5.14f, 5.14f, 5.13f, 5.13f, 5.13f, 5.13f};
        FocusOn(w->Grid->T0[29]);  // flow rate of row 15
        // From the last box each Down scrolls by one row and keeps the focus in place. Every step
        // leaves a flow rate shown as 5.1, which would overwrite the stored 5.14 or 5.13 if the
        // text shown were taken as an edit.
        for (int i = 0; i < 6; ++i)
            Press(Qt::Key_Down);
        QCOMPARE(w->Grid->RowOffset, 6);
        QCOMPARE(w->Grid->Dno[14]->text(), QString("21"));
        QCOMPARE(Focused(), w->Grid->T0[29]);
        w->Grid->VScroll1->setValue(14);
        QCOMPARE(w->Grid->RowOffset, 0);
        // Moving the bar puts the focus into the level box on the line where it was, here from
        // T0[29] to R0[14].
        QCOMPARE(Focused(), w->Grid->R0[14]);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(rec().Readings[15 + i].FlowRate, flows[i]);
        // The volume must follow the stored flow rate: 5.14 * 5 is 25.7, while the 5.1 on the
        // screen would give 25.5.
        QCOMPARE(rec().Readings[15].Volume, 5.14f * 5);
        QVERIFY(!rec().DataChanged);

        // What was typed in the box before the bar moved belongs to its row.
        FocusOn(w->Grid->T0[16]);  // flow rate of row 2
        Type("9");
        // A value of 19 means an offset of 5, so the box that held row 2 now shows row 7. The text
        // has to be taken before the rows move, or the 9 would end up in row 7.
        w->Grid->VScroll1->setValue(19);
        QCOMPARE(rec().Readings[2].FlowRate, 9.0f);
        QCOMPARE(rec().Readings[2].Volume, 9.0f);
        QCOMPARE(Focused(), w->Grid->R0[1]);
        QCOMPARE(rec().Readings[7].FlowRate, 5.55f);  // the row the box shows now
        QVERIFY(rec().DataChanged);
    }

    void openWhileInTheGridKeepsTheFileValues()
    {
        // The grid is still empty here, but after the load this box shows row 5 (19 - 15 + 1).
        // Opening then moves the focus out of it, and leaving the box must not write the rounded
        // text back over 5.95.
        FocusOn(w->Grid->T0[19]);  // flow rate of row 5: 5.95 in the file, shown with one decimal
        open(sample("SAMPLE1.CSE"));
        QCOMPARE(Focused(), static_cast<QWidget *>(w->TxbWName[1]));
        QCOMPARE(rec().Readings[5].FlowRate, 5.95f);
        QCOMPARE(rec().Readings[5].Volume, 5.95f);
        QVERIFY(!rec().DataChanged);
    }

    void openTheOlderLayoutSample()
    {
        open(sample("SAMPLE2.CSE"));
        QCOMPARE(rec().ReadingCount, qint16(10));
        QCOMPARE(w->TxbTdep[0]->text(), QString("5.00"));
        QCOMPARE(w->TxbPWL[1]->text(), QString("0.066"));
        QCOMPARE(w->TxbPWL[2]->text(), QString("-2.500"));
        QCOMPARE(w->Grid->R0[9]->text(), QString("-2.910"));
        QVERIFY(w->OptTani[0]->isChecked());
        QVERIFY(w->OptTani[3]->isChecked());
        QVERIFY(!w->TxbTkeisu[0]->text().isEmpty());
        QVERIFY(!rec().DataChanged);
    }

    void pumpingTestFileCountsAsChangedAndSavesAsCse()
    {
        const QString aqt = fx.path("site.AQT");
        // A copy, because Save is tried on it below and its bytes are compared before and after.
        QFile::copy(sample("SAMPLE3.AQT"), aqt);
        open(aqt);
        QCOMPARE(w->windowTitle(), Title + aqt);
        // The readings are not in any .CSE file yet, so the record counts as changed from the
        // start and an exit would offer to save it.
        QVERIFY(rec().DataChanged);
        QCOMPARE(rec().QuantityUnit, qint16(1));
        QCOMPARE(rec().TimeUnit, qint16(1));
        QCOMPARE(rec().ReadingCount, qint16(7));
        QCOMPARE(w->Grid->T0[16]->text(), QString("9.8"));  // row 2: 9.8 l in one minute
        QCOMPARE(w->Grid->R0[0]->text(), QString("-2.000"));  // the first reading is h0
        QCOMPARE(w->Grid->R0[1]->text(), QString("-3.500"));  // every row shows its level
        QCOMPARE(w->Grid->R0[6]->text(), QString("-3.500"));
        QCOMPARE(w->Grid->R0[7]->text(), QString());
        const QByteArray before = fx.readFile("site.AQT");

        // Save does not write the test layout over the other program's file.
        w->SaveCommand();
        // The open dialog was the first request. Save adds a second one although the record has a
        // path, because that path ends in .AQT.
        QCOMPARE(Prompt::recordedFileRequests().size(), 2);
        const Prompt::FileRequest &req = Prompt::recordedFileRequests().last();
        QVERIFY(req.Save);
        // The name proposed keeps folder and base name and changes the extension, from site.AQT to
        // site.CSE.
        QCOMPARE(req.ProposedName, fx.path("site.CSE"));
        QCOMPARE(req.Filter, QString("透水試験(定常法)ファイル (*.CSE)|*.CSE|"));
        QCOMPARE(fx.readFile("site.AQT"), before);
        QVERIFY(rec().DataChanged);  // cancelled
        // Cancelling keeps the .AQT path in the record.
        QCOMPARE(rec().SavePath, aqt);
    }

    // A file that cannot be read leaves the test on screen as it was and
    // says what is wrong with the file.
    void unreadableFileKeepsTheShownRecord_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // Seven header lines of the CST002 layout. The readings follow from the eighth line on,
        // one per line as time, flow rate and water level.
        const QStringList head = {"\"CST002\",\"別の件名\"", "\"No.9\",\"2024/1/1\",\"\",\"\"", "5,6,0,.066,.5",
                                  "-1,0,\"\",1,0,0", "\"\",\"\"", "\"\",\"\",\"\",\"rese\",\"rve\"", "\"\""};
        // A complete header with 21 readings, one more than the limit of 20 that the test sets.
        // The file is well formed, so the reason given must be the limit and not the format.
        QStringList tooMany = head;
        for (int i = 0; i < 21; ++i)
            tooMany << QString("%1,1,-2").arg(i * 10);
        QTest::newRow("empty") << QByteArray() << "ファイルの形式が正しくありません。";
        QTest::newRow("truncated") << Cp932Lines(head.mid(0, 3)) << "ファイルの形式が正しくありません。";
        // The first reading is valid and the second is not, so the error comes when part of the
        // file has already been read. None of that part may reach the record on screen.
        QTest::newRow("text for a number")
            << Cp932Lines(QStringList(head) << "0,1,-2" << "60,abc,-2") << "ファイルの形式が正しくありません。";
        QTest::newRow("more readings than MaxData")
            << Cp932Lines(tooMany)
            << "データ数が最大データ数を超えています。\r\n最大データ数（20）はオプションで変更できます。";
        // A content of "-" means that the file must not exist. Its reason is left empty, which
        // skips the check of the message's ending.
        QTest::newRow("gone") << QByteArray("-") << "";
    }
    void unreadableFileKeepsTheShownRecord()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        // SAMPLE1.CSE has exactly 20 readings, so it still opens under this limit while the file
        // with 21 does not.
        MdlMelko().Settings.MaxData = 20;
        open(sample("SAMPLE1.CSE"));
        const QString bad = fx.path("bad.CSE");
        if (content == "-")
            QFile::remove(bad);
        else
            fx.writeFile("bad.CSE", content);
        // Forgets what the first open recorded, so that the one message counted below belongs to
        // the bad file.
        Prompt::clearRecorded();
        open(bad);

        QCOMPARE(Prompt::recordedMessages().size(), 1);
        const Prompt::MessageRequest &m = Prompt::recordedMessages()[0];
        QVERIFY2(m.Text.startsWith("ファイル " + bad + " を開けません。\r\n\r\n"), qPrintable(m.Text));
        if (!reason.isEmpty())
            QVERIFY2(m.Text.endsWith("\r\n\r\n" + reason), qPrintable(m.Text));
        QCOMPARE(m.Title, QString("透水試験（定常法）"));
        // The record and the window are those of the file opened before.
        QCOMPARE(rec().SavePath, sample("SAMPLE1.CSE"));
        QCOMPARE(rec().OpenPath, sample("SAMPLE1.CSE"));
        QCOMPARE(w->windowTitle(), Title + sample("SAMPLE1.CSE"));
        QCOMPARE(rec().SurveyName, QString("○○川護岸改修に伴う地質調査業務"));
        QCOMPARE(rec().ReadingCount, qint16(20));
        QCOMPARE(rec().Readings[2].FlowRate, 8.2f);
        QCOMPARE(w->Grid->T0[16]->text(), QString("8.2"));
        QCOMPARE(w->TxbTkeisu[0]->text(), QString("2.08E-5"));
        QVERIFY(!rec().DataChanged);
    }

    void unknownFirstFieldKeepsTheShownRecord()
    {
        // A copy again, since the end of this test saves to the file that stayed open.
        const QString own = fx.path("own.CSE");
        QFile::copy(sample("SAMPLE1.CSE"), own);
        open(own);
        // Readable text with a foreign mark in its first field. It gets a message of its own,
        // different from the one for a damaged file of the right kind.
        fx.writeFile("other.CSE", Cp932Lines({"\"XYZ999\",\"何か\""}));
        Prompt::clearRecorded();
        open(fx.path("other.CSE"));
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages()[0].Text,
                 "このファイルは透水試験（定常法）のデータファイルではありません。\r\n" + fx.path("other.CSE"));
        QCOMPARE(rec().SavePath, own);
        QCOMPARE(w->windowTitle(), Title + own);
        QCOMPARE(rec().ReadingCount, qint16(20));
        QVERIFY(!rec().DataChanged);
        // A later Save writes the record's own file, never that one.
        FocusOn(w->TxbJikoku);
        Type("9");
        w->SaveCommand();
        QCOMPARE(fx.readFile("other.CSE"), Cp932Lines({"\"XYZ999\",\"何か\""}));
        QStringList lines;
        QVERIFY(ReadTextLines(own, &lines));
        // Compared with what the box shows after the save, not with the typed 9, so the file and
        // the screen must agree.
        QVERIFY(lines[1].contains("\"" + w->TxbJikoku->text() + "\""));
        QVERIFY(!rec().DataChanged);
    }

    // New and Open ask the exit's question about a changed record first.
    void newAndOpenAskAboutUnsavedChanges_data()
    {
        QTest::addColumn<bool>("openFile");
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("saved");
        const int yes = int(Prompt::Answer::Yes), no = int(Prompt::Answer::No), cancel = int(Prompt::Answer::Cancel);
        QTest::newRow("new, cancel") << false << true << cancel << false << false;
        QTest::newRow("new, no") << false << true << no << true << false;
        QTest::newRow("new, yes saves in place") << false << true << yes << true << true;
        // Without a file, Yes needs the Save As dialog. Cancelling it stops the whole command, as
        // otherwise New would throw away what the user wanted to save.
        QTest::newRow("new, yes, save as cancelled") << false << false << yes << false << false;
        QTest::newRow("open, cancel") << true << true << cancel << false << false;
        QTest::newRow("open, no") << true << true << no << true << false;
        QTest::newRow("open, yes saves in place") << true << true << yes << true << true;
        QTest::newRow("open, yes, save as cancelled") << true << false << yes << false << false;
    }
    void newAndOpenAskAboutUnsavedChanges()
    {
        QFETCH(bool, openFile);
        QFETCH(bool, hasFile);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        QFETCH(bool, saved);
        const QString own = fx.path("ask.CSE");
        // The folder is shared by the data rows. Without this, the file of the row before would
        // still be there when Save As runs and would raise the question about replacing it.
        QFile::remove(own);
        if (hasFile) {
            Prompt::scriptFiles({Chosen(own)});
            w->SaveAsCommand();
        }
        // Empty for a record without a file; as the cancelled Save As creates none, the comparison
        // below finds no difference there either.
        const QByteArray before = fx.readFile("ask.CSE");
        FocusOn(w->TxbJikoku);
        Type("10:00");  // still in the box when the command runs
        Prompt::clearRecorded();
        Prompt::scriptMessages({Prompt::Answer(answer)});
        // Save As, when asked for, is cancelled; the open dialog chooses the sample.
        Prompt::scriptFiles(hasFile ? QList<Prompt::FileAnswer>{Chosen(sample("SAMPLE1.CSE"))}
                                    : QList<Prompt::FileAnswer>{Prompt::FileAnswer()});
        // Any row sees one file dialog at most: the open dialog when Open goes on, or Save As when
        // the record has no file. A cancelled Open and a New on a record with a file show none.
        openFile ? w->OpenCommand() : w->NewCommand();

        QCOMPARE(Prompt::recordedMessages().size(), 1);
        const Prompt::MessageRequest &m = Prompt::recordedMessages()[0];
        QCOMPARE(m.Text, "ファイル " + (hasFile ? own : QString("新規データ")) +
                             " の内容が変更されています。\r\n\r\n変更を保存しますか。");
        QCOMPARE(m.Kind, Prompt::Buttons::YesNoCancel);
        QCOMPARE(m.Symbol, Prompt::Icon::Warning);
        // The open dialog comes only after the question was answered.
        QCOMPARE(Prompt::recordedFileRequests().size(), openFile && goesOn ? 1 : (hasFile ? 0 : 1));
        QCOMPARE(fx.readFile("ask.CSE") != before, saved);
        if (saved)
            QVERIFY(fx.readFile("ask.CSE").contains("\"10:00\""));
        if (!goesOn) {
            // The text was taken into the record before the question was asked, so a stopped
            // command leaves it in both the record and the box.
            QCOMPARE(rec().TestTime, QString("10:00"));
            QCOMPARE(w->TxbJikoku->text(), QString("10:00"));
            QVERIFY(rec().DataChanged);
        } else if (openFile) {
            QCOMPARE(rec().SavePath, sample("SAMPLE1.CSE"));
            // The sample's own time, which shows that the typed 10:00 did not survive the load.
            QCOMPARE(rec().TestTime, QString("10:20"));
        } else {
            QCOMPARE(w->windowTitle(), Title + "新規データ");
            QCOMPARE(rec().TestTime, QString());
            QVERIFY(!rec().DataChanged);
        }
    }

    void cancelledOpenChangesNothing()
    {
        FocusOn(w->TxbJikoku);
        Type("9:00");
        w->OpenCommand();
        // No file is chosen, yet the time that was still in the box has reached the record and
        // marked it as changed.
        QCOMPARE(rec().TestTime, QString("9:00"));
        QVERIFY(rec().DataChanged);
    }

    void saveAsThenSaveInPlace()
    {
        typeTwoReadings();
        FocusOn(w->TxbPWL[5]);
        Type("雨");  // still in the box when the command runs
        // The name comes without an extension; the save adds .CSE, and the record and the title
        // must carry the completed name.
        Prompt::scriptFiles({Chosen(fx.path("test1"))});
        w->SaveAsCommand();
        const QString path = fx.path("test1.CSE");
        QCOMPARE(rec().SavePath, path);
        QCOMPARE(w->windowTitle(), Title + path);
        QVERIFY(!rec().DataChanged);
        QStringList lines;
        QVERIFY(ReadTextLines(path, &lines));
        // Seven header lines and one line per reading, so reading n stands at index 6 + n and
        // lines[8] is the second. The volume is not stored: a line holds time, flow rate and
        // level.
        QCOMPARE(lines.size(), 7 + 2);
        QVERIFY(lines[3].contains("\"雨\""));
        QCOMPARE(lines[8], QString("120,10,-1.8"));

        // Save writes in place, also with a lower-case extension, without a dialog.
        QFile::rename(path, fx.path("test1.cse"));
        // The file was renamed behind the window's back, so the record is given the new path by
        // hand.
        rec().SavePath = fx.path("test1.cse");
        FocusOn(w->Grid->R0[1]);
        TypeEnter("-1.9");
        QVERIFY(rec().DataChanged);
        // The number of dialogs so far. Comparing against it shows that Save asked for no name,
        // whatever the steps before had recorded.
        const int dialogs = int(Prompt::recordedFileRequests().size());
        w->SaveCommand();
        QCOMPARE(int(Prompt::recordedFileRequests().size()), dialogs);
        QVERIFY(ReadTextLines(fx.path("test1.cse"), &lines));
        QCOMPARE(lines[8], QString("120,10,-1.9"));
        QVERIFY(!rec().DataChanged);
    }

    // Save As asks before it replaces another existing file; "No" goes back
    // to the dialog.
    void saveAsAsksBeforeReplacingAnotherFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("secondName");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("other");
        QTest::newRow("yes replaces") << int(Prompt::Answer::Yes) << false << true << false;
        QTest::newRow("no, another name") << int(Prompt::Answer::No) << true << false << true;
        QTest::newRow("no, then cancel") << int(Prompt::Answer::No) << false << false << false;
    }
    void saveAsAsksBeforeReplacingAnotherFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, secondName);
        QFETCH(bool, replaced);
        QFETCH(bool, other);
        const QByteArray old = Cp932Lines({"\"CST002\",\"別の試験\""});
        fx.writeFile("taken.CSE", old);
        // A free.CSE left by an earlier row would bring a second question about replacing it and
        // spoil the check that the file appears in one row only.
        QFile::remove(fx.path("free.CSE"));
        typeTwoReadings();
        Prompt::scriptMessages({Prompt::Answer(answer)});
        // No file is called just "taken". The check for an existing file must come after .CSE has
        // been added, or taken.CSE would be overwritten without a question.
        QList<Prompt::FileAnswer> files{Chosen(fx.path("taken"))};
        if (secondName)
            files << Chosen(fx.path("free.CSE"));
        Prompt::scriptFiles(files);
        w->SaveAsCommand();

        QCOMPARE(Prompt::recordedMessages().size(), 1);
        const Prompt::MessageRequest &m = Prompt::recordedMessages()[0];
        QCOMPARE(m.Text, "ファイル " + fx.path("taken.CSE") + " は既に存在します。\r\n\r\n上書きしますか。");
        QCOMPARE(m.Kind, Prompt::Buttons::YesNo);
        QCOMPARE(m.DefaultButton, 1);
        QCOMPARE(fx.readFile("taken.CSE") != old, replaced);
        QCOMPARE(QFile::exists(fx.path("free.CSE")), other);
        if (replaced || other) {
            QVERIFY(!rec().DataChanged);
            QCOMPARE(rec().SavePath, fx.path(replaced ? "taken.CSE" : "free.CSE"));
        } else {
            QCOMPARE(Prompt::recordedFileRequests().size(), 2);
            // After No the dialog comes back with the refused name, extension included, so the
            // user can change it and need not type it again.
            QCOMPARE(Prompt::recordedFileRequests()[1].ProposedName, fx.path("taken.CSE"));
            QVERIFY(rec().DataChanged);
            QCOMPARE(rec().SavePath, QString());
        }

        // The record's own file is written again without a question.
        if (!replaced && !other)
            return;
        // The file now exists on disk, but it is the record's own, so choosing it again must raise
        // no question.
        Prompt::clearRecorded();
        Prompt::scriptFiles({Chosen(rec().SavePath)});
        w->SaveAsCommand();
        QVERIFY(Prompt::recordedMessages().isEmpty());
    }

    // A time that is refused ends the readings the file holds: the rows with
    // values below it are named before any save, and "No" goes back to them.
    void rowsBelowAnEmptyTimeAreNamedBeforeSaving_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::newRow("save as, no") << "save as" << int(Prompt::Answer::No);
        QTest::newRow("save as, yes") << "save as" << int(Prompt::Answer::Yes);
        QTest::newRow("save in place, no") << "save" << int(Prompt::Answer::No);
        QTest::newRow("save in place, yes") << "save" << int(Prompt::Answer::Yes);
        QTest::newRow("exit, no") << "exit" << int(Prompt::Answer::No);
        QTest::newRow("exit, yes") << "exit" << int(Prompt::Answer::Yes);
        QTest::newRow("new, no") << "new" << int(Prompt::Answer::No);
    }
    void rowsBelowAnEmptyTimeAreNamedBeforeSaving()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        const QString file = fx.path("rows.CSE");
        QFile::remove(file);
        // Save needs a path to write in place. For exit and new it also keeps the Save As dialog
        // out of the sequence. The "save as" rows start without a path.
        if (command != "save as") {
            Prompt::scriptFiles({Chosen(file)});
            w->SaveAsCommand();
        }
        const QByteArray before = fx.readFile("rows.CSE");
        FocusOn(w->Grid->T0[0]);
        // Five rows with the times 0, 60, 120, 180 and 240 and levels from -1.5 down to -1.9, so
        // row 5 can be recognised by its -1.9 later on.
        for (int i = 0; i < 5; ++i)
            for (const QString &s : {QString::number(i * 60), QString("10"), QString::number(-1.5 - 0.1 * i)})
                TypeEnter(s);
        FocusOn(w->Grid->T0[2]);
        Press(Qt::Key_Backspace);  // row 3's time emptied, taken when the command runs
        Prompt::clearRecorded();
        const bool exits = command == "exit" || command == "new";
        QList<Prompt::Answer> script;
        // Exit and New ask two questions: whether to save the changes, answered Yes here, and then
        // the one about the rows. The answers are used in the order queued.
        if (exits)
            script << Prompt::Answer::Yes;  // save the changes
        script << Prompt::Answer(answer);
        Prompt::scriptMessages(script);
        Prompt::scriptFiles({Chosen(file)});
        bool ended = false;
        if (command == "save as")
            w->SaveAsCommand();
        else if (command == "save")
            w->SaveCommand();
        else if (command == "exit")
            ended = w->ConfirmExit();
        else
            w->NewCommand();

        QCOMPARE(w->Grid->T0[2]->text(), QString());
        const QList<Prompt::MessageRequest> &asked = Prompt::recordedMessages();
        QCOMPARE(asked.size(), exits ? 2 : 1);
        const Prompt::MessageRequest &m = asked.last();
        // The time of row 3 is missing while rows 4 and 5 are still filled. The range runs from
        // the row with the empty time to the last row with values.
        QCOMPARE(m.Text, QString("No.3 の経過時間が空欄のため、次の行は保存されません。\r\nNo.3～No.5\r\n\r\n"
                                 "このまま保存しますか。\r\n「いいえ」を選ぶと No.3 の行に戻ります。"));
        QCOMPARE(m.Kind, Prompt::Buttons::YesNo);
        QCOMPARE(m.DefaultButton, 1);
        if (answer == int(Prompt::Answer::No)) {
            QCOMPARE(fx.readFile("rows.CSE"), before);
            QVERIFY(rec().DataChanged);
            QVERIFY(!ended);
            QCOMPARE(Focused(), w->Grid->T0[2]);
            // The rows below the gap are left out of a save but not deleted; the record and the
            // grid still hold them.
            QCOMPARE(rec().Readings[5].WaterLevel, -1.9f);
            QCOMPARE(w->Grid->R0[4]->text(), QString("-1.900"));
            // The question about the rows comes before the dialog, so No ends the command before a
            // name has to be chosen.
            if (command == "save as")
                QVERIFY(Prompt::recordedFileRequests().isEmpty());
            // The time typed there now counts, and the rows below it with it.
            TypeEnter("130");
            QCOMPARE(w->Grid->T0[2]->text(), QString("130.0"));
            QCOMPARE(rec().Readings[3].ElapsedTime, 130.0f);
            QCOMPARE(rec().ReadingCount, qint16(5));
        } else {
            QStringList lines;
            QVERIFY(ReadTextLines(file, &lines));
            // After Yes the file holds the header and rows 1 and 2, the readings above the empty
            // time.
            QCOMPARE(lines.size(), 7 + 2);
            QCOMPARE(ended, command == "exit");
        }
    }

    void cancelledSaveAsKeepsTheChanges()
    {
        typeTwoReadings();
        // No file answer is queued, which stands for a cancelled dialog.
        w->SaveAsCommand();
        QCOMPARE(rec().SavePath, QString());
        QVERIFY(rec().DataChanged);
        Prompt::scriptMessages({Prompt::Answer::Cancel});
        QVERIFY(!w->ConfirmExit());
        // The question with Yes, No and Cancel shows that the record still counts as changed; an
        // unchanged one gets the plain OK/Cancel prompt.
        QCOMPARE(Prompt::recordedMessages().last().Kind, Prompt::Buttons::YesNoCancel);
    }

    void writeErrorIsShownAndNothingIsCleared()
    {
        typeTwoReadings();
        const QString bad = fx.path("missing/dir/x.CSE");
        Prompt::scriptFiles({Chosen(bad)});
        w->SaveAsCommand();
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages()[0].Text, QStringLiteral("保存先のフォルダがありません。\r\n\r\n") + QDir::toNativeSeparators(bad));
        QCOMPARE(Prompt::recordedMessages()[0].Title, QStringLiteral("保存できませんでした"));
        QVERIFY(rec().DataChanged);
        // The new path may enter the record only after a successful write. Otherwise the next Save
        // would go to a place where nothing was ever stored.
        QCOMPARE(rec().SavePath, QString());
        QCOMPARE(w->windowTitle(), Title + "新規データ");
    }

    void charactersTheFileCannotHoldAreNamed()
    {
        FocusOn(w->TxbPWL[5]);
        Type("café");
        Prompt::scriptFiles({Chosen(fx.path("lost.CSE"))});
        w->SaveAsCommand();
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        // CP932 has no é, so the character cannot be stored. The message names it, and the file is
        // written all the same.
        QVERIFY(Prompt::recordedMessages()[0].Text.contains(QString("é")));
        QVERIFY(QFile::exists(fx.path("lost.CSE")));
    }

    void sheetPdfOfTheOpenedTest()
    {
        // Too few readings for a sheet: nothing is asked, as for the sheet itself.
        w->mnuSavePdf->trigger();
        QVERIFY(Prompt::recordedFileRequests().isEmpty());

        // The copy sits in the fixture's folder because the name proposed for the PDF comes from
        // the test file: SAMPLE.CSE gives SAMPLE.PDF beside it.
        const QString copy = fx.path(QStringLiteral("SAMPLE.CSE"));
        QVERIFY(QFile::copy(sample(QStringLiteral("SAMPLE1.CSE")), copy));
        open(copy);
        QVERIFY(rec().ReadingCount > 1);
        const QString pdf = fx.path(QStringLiteral("SAMPLE.PDF"));
        Prompt::clearRecorded();
        Prompt::scriptFiles({Chosen(pdf)});
        w->mnuSavePdf->trigger();
        QCOMPARE(Prompt::recordedFileRequests().size(), 1);
        QCOMPARE(Prompt::recordedFileRequests().first().ProposedName, pdf);
        QCOMPARE(Prompt::recordedFileRequests().first().Title, QStringLiteral("データシートのPDF保存"));
        QVERIFY(Prompt::recordedMessages().isEmpty());
        // Checks the signature at the start of the file, not what is drawn on the sheet.
        QVERIFY(fx.readFile(QStringLiteral("SAMPLE.PDF")).startsWith("%PDF"));
        // Exporting the sheet is not an edit and must not bring up the question about saving.
        QVERIFY(!rec().DataChanged);
    }

    void newAfterASavedRecord()
    {
        open(sample("SAMPLE1.CSE"));
        // The focus stands in a time box that shows a value of the old test. New must clear the
        // grid without that text finding its way into the new record.
        FocusOn(w->Grid->T0[3]);
        w->NewCommand();
        QCOMPARE(w->windowTitle(), Title + "新規データ");
        // New keeps what tends to stay the same on a site, such as the survey name and the pipe
        // dimensions, and clears the time, the readings, the results and the path.
        QCOMPARE(w->TxbWName[0]->currentText(), QString("○○川護岸改修に伴う地質調査業務"));
        QCOMPARE(rec().SurveyName, QString("○○川護岸改修に伴う地質調査業務"));
        QCOMPARE(w->TxbSikenbi->text(), NewRecordDate(QDate::currentDate()));
        QCOMPARE(w->TxbPWL[1]->text(), QString("0.066"));
        QCOMPARE(w->TxbPWL[3]->text(), QString("0.50"));  // pipe-top height kept
        QCOMPARE(w->Grid->T0[1]->text(), QString());
        QCOMPARE(w->Grid->R0[0]->text(), QString());
        QCOMPARE(w->Grid->Dno[14]->text(), QString("15"));
        QCOMPARE(w->TxbTkeisu[0]->text(), QString());
        QCOMPARE(w->TxbTkeisu[1]->text(), QString());
        QVERIFY(!w->Grid->VScroll1->isEnabled());
        // A new record counts one reading, not none, although its grid is empty.
        QCOMPARE(rec().ReadingCount, qint16(1));
        QCOMPARE(rec().SavePath, QString());
        QVERIFY(!rec().DataChanged);
        QCOMPARE(Focused(), static_cast<QWidget *>(w->TxbWName[1]));
    }

    void unitConversion_data()
    {
        QTest::addColumn<int>("conversion");
        QTest::newRow("converting") << 1;
        QTest::newRow("captions only") << 0;
    }
    void unitConversion()
    {
        QFETCH(int, conversion);
        // Set after the window has started: the setting has to be read at the moment of the click.
        MdlMelko().Settings.UnitConversion = qint16(conversion);
        QTest::mouseClick(w->OptTani[0], Qt::LeftButton);  // cc
        typeTwoReadings();
        // Row 3 typed up to its flow rate: not yet evaluated, converted all the same.
        TypeEnter("180");
        Type("10");
        QTest::mouseClick(w->OptTani[4], Qt::LeftButton);  // minutes
        QCOMPARE(w->Grid->Label5->text(), QString("分流量(cc/分)"));
        QCOMPARE(w->Grid->Label4->text(), QString("経過時間(分)(&T)"));
        QCOMPARE(w->Label18->text(), QString("時間　ｔ (分)"));
        if (conversion) {
            // 60 seconds become 1.0 minute, and a flow of 10 cc per second becomes 10 * 60 = 600
            // cc per minute.
            QCOMPARE(w->Grid->T0[0]->text(), QString("1.0"));
            QCOMPARE(w->Grid->T0[1]->text(), QString("2.0"));
            QCOMPARE(w->Grid->T0[15]->text(), QString("600.0"));
            QCOMPARE(w->Grid->T0[16]->text(), QString("600.0"));
            // Row 3 has no water level yet. It must be converted along with the others, or the
            // grid would mix seconds and minutes.
            QCOMPARE(w->Grid->T0[2]->text(), QString("3.0"));
            QCOMPARE(w->Grid->T0[17]->text(), QString("600.0"));
        } else {
            QCOMPARE(w->Grid->T0[0]->text(), QString("60.0"));
            QCOMPARE(w->Grid->T0[16]->text(), QString("10.0"));
            QCOMPARE(w->Grid->T0[2]->text(), QString("180.0"));
        }
        QTest::mouseClick(w->OptTani[1], Qt::LeftButton);  // litre
        QCOMPARE(w->Grid->Label8->text(), QString("全流量(㍑)"));
        // 600 cc per minute are 0.6 litres per minute. Without conversion the 10.0 stays and the
        // captions alone change.
        QCOMPARE(w->Grid->T0[16]->text(), conversion ? QString("0.6") : QString("10.0"));
        QCOMPARE(w->Grid->R0[1]->text(), QString("-1.800"));  // levels are never converted
        QVERIFY(rec().DataChanged);
        // The units chosen go into the settings in both modes, so the next start offers them
        // again.
        QCOMPARE(MdlMelko().Settings.QuantityUnit, qint16(1));
        QCOMPARE(MdlMelko().Settings.TimeUnit, qint16(1));
    }

    // A test opened is in the units of its file: a unit change made before
    // without conversion is no change to convert its readings by.
    void openedTestKeepsItsUnits()
    {
        // With conversion off, the two clicks change the captions but no values. They leave behind
        // a switch from seconds to minutes that the file opened later must not be converted by.
        MdlMelko().Settings.UnitConversion = 0;
        QTest::mouseClick(w->OptTani[0], Qt::LeftButton);  // cc
        QTest::mouseClick(w->OptTani[4], Qt::LeftButton);  // minutes, not converted
        TestRecord file;
        file.TimeUnit = 1;
        file.QuantityUnit = 0;
        // Readings are counted from 1. The times are already in minutes, to match the TimeUnit of
        // 1 set above.
        file.Readings[1] = {1, 10, 0, -1.5f, 0};
        file.Readings[2] = {2, 12, 0, -1.8f, 0};
        file.SavePath = fx.path("minutes.CSE");
        EvaluateTest(file, MdlMelko().Settings);
        QVERIFY(WriteTestFile(file));

        // Conversion goes on before the file is opened. If the earlier switch to minutes were
        // applied now, the 2.0 minutes of the second reading would be divided by 60 and show as
        // 0.0.
        MdlMelko().Settings.UnitConversion = 1;
        Prompt::scriptMessages({Prompt::Answer::No});  // the unit clicks are not kept
        open(file.SavePath);
        QCOMPARE(w->Grid->Label5->text(), QString("分流量(cc/分)"));
        QCOMPARE(w->Grid->T0[0]->text(), QString("1.0"));
        QCOMPARE(w->Grid->T0[1]->text(), QString("2.0"));
        QCOMPARE(w->Grid->T0[16]->text(), QString("12.0"));
        QCOMPARE(rec().Readings[2].ElapsedTime, 2.0f);
        QVERIFY(!rec().DataChanged);

        // The next click converts from the file's units.
        QTest::mouseClick(w->OptTani[3], Qt::LeftButton);  // seconds
        // 2 minutes become 120 seconds, and 12 cc per minute become 12 / 60 = 0.2 cc per second.
        QCOMPARE(w->Grid->T0[1]->text(), QString("120.0"));
        QCOMPARE(w->Grid->T0[16]->text(), QString("0.2"));
    }
};

QTEST_MAIN(TstFileCommands)
#include "tst_filecommands.moc"
