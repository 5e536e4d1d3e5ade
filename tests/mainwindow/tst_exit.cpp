/*
 * Drives a started FrmMelkoMa with scripted dialog answers and checks what ConfirmExit and
 * ResultListCommand return, ask and leave on disk. Answers are queued with Prompt::scriptMessages
 * and scriptFiles before the command that will ask; what was asked is read afterwards from the
 * recorded requests. The record is global state reached through MdlMelko(), so the tests and the
 * window look at the same data. init() clears the program-folder files and starts a window before
 * every test, so finding or missing CSTSET.INI tells what this test alone has caused.
 * updateHistoryList needs no window and works on a HistoryLists of its own.
 */
#include <QDir>
// The exit prompt: each answer, the saves it makes, and the program-folder
// files it writes ("CSTSET.INI", "PERMITEM.TXT"); the history lists.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include "support_window.h"
#include "widgets/prompt.h"
#include "mainwindow/history.h"
#include "record/mdlmelko.h"
#include "record/textfile.h"
#include "listwindows/ichiranhyo.h"

namespace {
using Prompt::Chosen;
// Drops the success flag of ReadTextLines, so a test that must tell a missing file from an empty
// one also asks QFile::exists.
QStringList Lines(const QString &path)
{
    QStringList l;
    ReadTextLines(path, &l);
    return l;
}
}  // namespace

class TstExit : public QObject {
    Q_OBJECT
    WindowFixture fx;
    // Borrowed from the fixture: the window goes away with fx.w.reset(), and w must then be taken
    // again from fx.start() before it is used.
    FrmMelkoMa *w = nullptr;
    TestRecord &rec() { return MdlMelko().Record; }
    QString ini() { return fx.path("CSTSET.INI"); }
    QString perm() { return fx.path("PERMITEM.TXT"); }
    // Leaves the text in the box without Enter or a change of focus. The command under test
    // therefore has to take it over itself before it decides whether the record has changed.
    void change()
    {
        FocusOn(w->TxbJikoku);
        Type("10:00");
    }

private slots:
    // The files are removed before the start because a starting window reads them; what an earlier
    // test stored would otherwise set the units and fill the lists here.
    void init()
    {
        QFile::remove(ini());
        QFile::remove(perm());
        w = fx.startScripted();
    }
    void cleanup() { fx.w.reset(); }

    void unchangedOk()
    {
        Prompt::scriptMessages({Prompt::Answer::Ok});
        QVERIFY(w->ConfirmExit());
        const Prompt::MessageRequest &m = Prompt::recordedMessages()[0];
        QCOMPARE(m.Text, QString("透水試験プログラムを終了します"));
        QCOMPARE(m.Title, QString("透水試験（定常法）"));
        QCOMPARE(m.Kind, Prompt::Buttons::OkCancel);
        // The count pins the layout of CSTSET.INI. A setting added or dropped changes it here and
        // in the two other tests that compare it with 18.
        QCOMPARE(Lines(ini()).size(), 18);
        QCOMPARE(Lines(ini())[0], QString("MaxData=100"));
        QVERIFY(!QFile::exists(perm()));  // no history entry yet
    }

    void unchangedCancelWritesNothing()
    {
        Prompt::scriptMessages({Prompt::Answer::Cancel});
        QVERIFY(!w->ConfirmExit());
        QVERIFY(!QFile::exists(ini()));
        // The close box runs the same prompt and the window stays.
        Prompt::scriptMessages({Prompt::Answer::Cancel});
        w->close();
        QVERIFY(w->isVisible());
    }

    void changedYesOnANewRecordAsksForAName()
    {
        change();
        Prompt::scriptMessages({Prompt::Answer::Yes});
        Prompt::scriptFiles({});  // the save dialog is cancelled
        // Yes on a record without a file leads to the save dialog, and cancelling that cancels the
        // exit too. If it returned true, the window would close on entries the user had asked to
        // keep.
        QVERIFY(!w->ConfirmExit());
        const Prompt::MessageRequest &m = Prompt::recordedMessages()[0];
        QCOMPARE(m.Text, QString("ファイル 新規データ の内容が変更されています。\r\n\r\n変更を保存しますか。"));
        QCOMPARE(m.Kind, Prompt::Buttons::YesNoCancel);
        QCOMPARE(m.Symbol, Prompt::Icon::Warning);
        QCOMPARE(Prompt::recordedFileRequests()[0].Filter,
                 QString("透水試験(定常法)ファイル (*.CSE)|*.CSE|すべてのファイル (*.*)|*.*|"));
        // The settings are written once the exit goes through, so a refused exit leaves no file
        // behind.
        QVERIFY(!QFile::exists(ini()));

        // The second try uses the same window. The record must still count as changed, or the
        // plain OK/Cancel prompt would come instead of the question this Yes answers.
        Prompt::scriptMessages({Prompt::Answer::Yes});
        Prompt::scriptFiles({Chosen(fx.path("exit.CSE"))});
        QVERIFY(w->ConfirmExit());
        // The test time is stored on the second line of a .CSE file, hence index 1.
        QVERIFY(Lines(fx.path("exit.CSE"))[1].contains("\"10:00\""));
        QCOMPARE(w->TitleName, fx.path("exit.CSE"));
        QCOMPARE(Lines(ini()).size(), 18);
    }

    void changedYesWithAFileSavesInPlace()
    {
        // Saving first gives the record a path and clears its changed mark, so the later Yes can
        // write without a dialog and the change is the only thing it has to save.
        Prompt::scriptFiles({Chosen(fx.path("a.CSE"))});
        w->SaveAsCommand();
        change();
        Prompt::scriptMessages({Prompt::Answer::Yes});
        QVERIFY(w->ConfirmExit());
        QCOMPARE(Prompt::recordedFileRequests().size(), 1);  // only the Save As before
        QVERIFY(Lines(fx.path("a.CSE"))[1].contains("\"10:00\""));
        QVERIFY(QFile::exists(ini()));
    }

    void changedYesWithAFailingWriteStaysOpen()
    {
        Prompt::scriptFiles({Chosen(fx.path("a.CSE"))});
        w->SaveAsCommand();
        change();
        // The folder "gone" is not created, so the save in place fails at a path the record
        // already holds and no dialog comes between.
        rec().SavePath = fx.path("gone/a.CSE");
        Prompt::scriptMessages({Prompt::Answer::Yes});
        QVERIFY(!w->ConfirmExit());
        // The exit question is recorded first and the write error after it, hence last() and not
        // [0].
        QVERIFY(Prompt::recordedMessages().last().Text.endsWith("\r\n" + QDir::toNativeSeparators(fx.path("gone/a.CSE"))));
        QVERIFY(rec().DataChanged);
        QVERIFY(!QFile::exists(ini()));
    }

    void changedNoDiscardsAndWritesTheLists()
    {
        FocusOn(w->TxbWName[0]);
        // Enter moves on to the next name box, so the "P-1" typed next lands in TxbWName[1]
        // without a FocusOn.
        TypeEnter("工区A");
        Type("P-1");
        FocusOn(w->TxbSikensya);
        Type("鈴木");
        Prompt::scriptMessages({Prompt::Answer::No});
        QVERIFY(w->ConfirmExit());  // leaves the tester box first
        QVERIFY(Prompt::recordedFileRequests().isEmpty());
        const QStringList p = Lines(perm());
        // Three lists of ten lines follow one another: survey names from 0, point names from 10,
        // testers from 20. Unused places are written as a pair of quotes, because a list is found
        // by its position and a skipped line would shift the ones after it.
        QCOMPARE(p.size(), 30);
        QCOMPARE(p[0], QString("\"工区A\""));
        QCOMPARE(p[1], QString("\"\""));
        QCOMPARE(p[10], QString("\"P-1\""));
        QCOMPARE(p[20], QString("\"鈴木\""));
        // Compares the bytes on disk as well, since the decoded lines no longer show the encoding
        // and the line ends.
        QVERIFY(fx.readFile("PERMITEM.TXT").startsWith(Cp932Lines({"\"工区A\"", "\"\""})));
        QCOMPARE(Lines(ini()).size(), 18);
    }

    void changedCancelStays()
    {
        change();
        Prompt::scriptMessages({Prompt::Answer::Cancel});
        QVERIFY(!w->ConfirmExit());
        QVERIFY(!QFile::exists(ini()));
        QVERIFY(rec().DataChanged);
    }

    // "一覧表(&L)" makes the record new before it compiles the list: a changed
    // record is offered for saving first, with the exit prompt's question.
    void resultListAsksBeforeTheRecordIsMadeNew_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("listOpens");
        QTest::addColumn<bool>("saved");
        QTest::newRow("unchanged: no question") << false << -1 << true << false;
        QTest::newRow("changed, cancel keeps the record") << true << int(Prompt::Answer::Cancel) << false << false;
        QTest::newRow("changed, no drops it") << true << int(Prompt::Answer::No) << true << false;
        QTest::newRow("changed, yes saves in place") << true << int(Prompt::Answer::Yes) << true << true;
    }
    void resultListAsksBeforeTheRecordIsMadeNew()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, listOpens);
        QFETCH(bool, saved);
        // The fixture's folder outlives a data row. A list.CSE left by the row before would make
        // Save As ask about replacing it, and no answer is queued for that.
        QFile::remove(fx.path("list.CSE"));
        Prompt::scriptFiles({Chosen(fx.path("list.CSE"))});
        w->SaveAsCommand();
        const QByteArray before = fx.readFile("list.CSE");
        if (changed)
            change();
        Prompt::clearRecorded();
        // -1 marks the row in which no question is expected, so nothing is queued for it.
        Prompt::scriptMessages(answer < 0 ? QList<Prompt::Answer>{} : QList<Prompt::Answer>{Prompt::Answer(answer)});
        w->ResultListCommand();
        QCOMPARE(Prompt::recordedMessages().size(), changed ? 1 : 0);
        if (changed) {
            QCOMPARE(Prompt::recordedMessages()[0].Text,
                     "ファイル " + fx.path("list.CSE") + " の内容が変更されています。\r\n\r\n変更を保存しますか。");
            QCOMPARE(Prompt::recordedMessages()[0].Kind, Prompt::Buttons::YesNoCancel);
        }
        IchiranHyo *list = IchiranHyo::Opened();
        QCOMPARE(list != nullptr, listOpens);
        // Deleting a null pointer does nothing, so the row in which no list opened needs no
        // branch.
        delete list;
        QCOMPARE(w->TitleName, listOpens ? QString("新規データ") : fx.path("list.CSE"));
        // The typed time stays in the record in the cancel row alone. With Yes it went to the file
        // and with No it was dropped, and in both cases the record was then made new.
        QCOMPARE(rec().TestTime == "10:00", changed && !listOpens);
        QCOMPARE(fx.readFile("list.CSE") != before, saved);
        if (saved)
            QVERIFY(Lines(fx.path("list.CSE"))[1].contains("\"10:00\""));
    }

    void settingsKeepTheUnitsAndTheFormOnTheNextStart()
    {
        // OptTani 0 to 2 choose the quantity unit and 3 and 4 the time unit, each group stored
        // from 0. Clicking 0 and 4 thus gives QuantityUnit=0 and TimeUnit=1.
        QTest::mouseClick(w->OptTani[0], Qt::LeftButton);
        QTest::mouseClick(w->OptTani[4], Qt::LeftButton);
        QTest::mouseClick(w->OptJGSver[1], Qt::LeftButton);
        // The unit clicks mark the record as changed, so the exit asks about saving. No drops the
        // record, but the settings are written all the same.
        Prompt::scriptMessages({Prompt::Answer::No});
        QVERIFY(w->ConfirmExit());
        const QStringList l = Lines(ini());
        QVERIFY(l.contains("TimeUnit=1"));
        QVERIFY(l.contains("QuantityUnit=0"));
        QVERIFY(l.contains("SheetVersion=1"));
        fx.w.reset();
        w = fx.start();
        QVERIFY(w->OptTani[0]->isChecked());
        QVERIFY(w->OptTani[4]->isChecked());
        QVERIFY(w->OptJGSver[1]->isChecked());
        QCOMPARE(rec().TimeUnit, qint16(1));
    }

    void historyFileFillsTheLists()
    {
        QStringList lines;
        for (int k = 0; k < 12; ++k)
            lines << QString("\"%1\"").arg(k < 3 ? QString("件名%1").arg(k) : k == 10 ? QString("地点") : QString());
        fx.writeFile("PERMITEM.TXT", Cp932Lines(lines));  // ends early: the rest stays empty
        // The window of init() started before the file existed, so a second start is needed to
        // have it read.
        fx.w.reset();
        w = fx.start();
        QCOMPARE(w->TxbWName[0]->count(), 3);
        QCOMPARE(w->TxbWName[0]->itemText(2), QString("件名2"));
        // Filling a list must not put one of its entries into the box: the new record has no
        // survey name yet.
        QCOMPARE(w->TxbWName[0]->currentText(), QString());
        QCOMPARE(w->TxbWName[1]->count(), 1);
        QCOMPARE(w->TxbSikensya->count(), 0);
        // Choosing an older name moves it to the top.
        FocusOn(w->TxbWName[0]);
        Type("件名1");
        Enter();
        QCOMPARE(w->TxbWName[0]->itemText(0), QString("件名1"));
        QCOMPARE(w->TxbWName[0]->itemText(1), QString("件名0"));
        QCOMPARE(w->TxbWName[0]->itemText(2), QString("件名2"));
    }

    void updateHistoryList_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("middle to top") << QStringList{"A", "B", "C"} << "B" << QStringList{"B", "A", "C"};
        QTest::newRow("last to top") << QStringList{"A", "B", "C"} << "C" << QStringList{"C", "A", "B"};
        QTest::newRow("new text") << QStringList{"A", "B"} << "K" << QStringList{"K", "A", "B"};
        QTest::newRow("already on top") << QStringList{"A", "B"} << "A" << QStringList{"A", "B"};
        QTest::newRow("empty text") << QStringList{"A", "B"} << "" << QStringList{"A", "B"};
        // Ten entries fill a list. With 0 to 9 stored, a new K pushes out the last one and leaves
        // K, 0 to 8; choosing the stored 9 moves it to the top and loses nothing.
        QStringList ten, dropped{"K"};
        for (int i = 0; i < 10; ++i)
            ten << QString::number(i);
        dropped << ten.mid(0, 9);
        QTest::newRow("ten full") << ten << "K" << dropped;
        QTest::newRow("ten full, oldest chosen") << ten << "9" << (QStringList{"9"} << ten.mid(0, 9));
        // A hole in a hand-edited file stops the moving down: what lies past it stays.
        QTest::newRow("hole") << QStringList{"A", "", "C"} << "K" << QStringList{"K", "A", "C"};
    }
    void updateHistoryList()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, text);
        QFETCH(QStringList, after);
        HistoryLists lists;
        for (int i = 0; i < before.size(); ++i)
            lists.Entries[0][i] = before[i];
        UpdateHistoryList(lists.Entries[0], text);
        // nonEmpty leaves out the unused places, so the expected lists need no padding to ten. In
        // the "hole" row A moves into the empty second place and C keeps the third.
        QCOMPARE(lists.nonEmpty(0), after);
    }
};

QTEST_MAIN(TstExit)
#include "tst_exit.moc"
