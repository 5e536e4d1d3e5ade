// The set-up window: opening, focus and keys, browsing, compiling.
#include <QtTest>

#include "printing/printer.h"
#include "support/recordingcanvas.h"
#include "widgets/prompt.h"
#include "record/listtable.h"
#include "record/mdlmelko.h"
#include "record/textfile.h"
#include "listwindows/ichiranhyo.h"
#include "widgets/inputmethodswitch.h"
#include "listwindows/resultlist.h"
#include "listwindows/resultlistentry.h"
#include "support/support_fixtures.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Gives the focus as a mouse click would. A QLineEdit selects its text by itself on Tab but not
// for the mouse reason, so a selection seen afterwards is the window's own doing. Events are then
// processed so that the effects are in place before the checks.
void focusBox(QWidget *w)
{
    w->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}
}  // namespace

// Works the set-up window through its own boxes and buttons, with file and message boxes answered
// from queues. The program folder is shared by the tests, so init() has to remove what an earlier
// one stored there.
class TstIchiranHyo : public QObject {
    Q_OBJECT
    QTemporaryDir m_program;
    RecordingCanvas m_printer{QSizeF(210, 297), QMarginsF(4, 4, 4, 4)};
    // The test owns this window until it is closed. After a close() it must be set to null, or
    // cleanup() would delete a window that has already deleted itself.
    IchiranHyo *m_window = nullptr;

    IchiranHyo *open()
    {
        OpenResultListSetup(nullptr);
        m_window = IchiranHyo::Opened();
        // The focus checks need an active window. A failure to get one is only logged here, so
        // that warning is the first thing to look for when they fail.
        if (m_window && !QTest::qWaitForWindowActive(m_window))
            qWarning("window not active");
        return m_window;
    }

private slots:
    void init()
    {
        MdlMelko().ProgramFolder = m_program.path() + QLatin1Char('/');
        // The window reads its stored set-up from this file, so a copy left by an earlier test
        // would fill boxes that are expected to be empty.
        QFile::remove(m_program.filePath("CNTLIST.DAT"));
        MdlMelko().List = ListSetup();
        MdlMelko().Settings = AppSettings();
        SetPrinterTargetForTests(&m_printer);
        // Empties both queues, so that no answer left over from an earlier test can be given in
        // this one.
        Prompt::scriptMessages({});
        Prompt::scriptFiles({});
        Prompt::clearRecorded();
    }
    void cleanup()
    {
        // Either pointer may be null here, for a test that opened no preview or closed its window,
        // and deleting null does nothing.
        delete ResultList::Opened();
        delete m_window;
        m_window = nullptr;
        SetPrinterTargetForTests(nullptr);
    }

    void firstOpening()
    {
        // Set before the window opens, because opening is when the radio buttons take their state
        // from the setting.
        MdlMelko().Settings.KExponent = 0;
        IchiranHyo *w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("試験結果一覧表"));
        QCOMPARE(w->TxtHyodai()->text(), QStringLiteral("表　　現場透水試験結果一覧"));
        for (int i = 0; i < 5; ++i)
            QVERIFY(w->Text1(i)->text().isEmpty() && w->Text2(i)->text().isEmpty()
                    && w->Text3(i)->text().isEmpty());
        QCOMPARE(w->Label6()->text(), QStringLiteral(" 印刷待機中"));
        QVERIFY(!w->ChkKansan()->isChecked());
        QVERIFY(w->OptKExpo(0)->isChecked());
        QCOMPARE(QApplication::focusWidget(), w->Text1(0));
        QCOMPARE(w->CurrentSourceRow(), qint16(0));

        // The choice goes into the settings at the click and does not wait for a compilation. The
        // check box below behaves the same way.
        w->OptKExpo(1)->click();
        QCOMPARE(MdlMelko().Settings.KExponent, qint16(1));
        // Moving inside the frame with the arrow keys chooses as well.
        focusBox(w->OptKExpo(1));
        QTest::keyClick(w->OptKExpo(1), Qt::Key_Left);
        QVERIFY(w->OptKExpo(0)->isChecked());
        QCOMPARE(MdlMelko().Settings.KExponent, qint16(0));
        w->ChkKansan()->click();
        QVERIFY(MdlMelko().List.FlowPerMetre);
    }

    // Moves the focus through the kinds of box and checks what follows it: the row marker, the
    // browse button that fits the box, and the input method.
    void focusMovesMarkerAndBrowseButtons()
    {
        IchiranHyo *w = open();
        w->Text2(2)->setText("B-1_");
        focusBox(w->Text2(2));
        QCOMPARE(w->Text2(2)->selectedText(), QStringLiteral("B-1_"));
        QCOMPARE(w->CurrentSourceRow(), qint16(2));
        QVERIFY(w->Opt1(2)->isChecked());
        // Button 0 browses for test files and serves the folder and prefix boxes; button 1 serves
        // the stratum file box. With the focus in one kind, the other button is disabled.
        QVERIFY(w->CmdSlct(0)->isEnabled() && !w->CmdSlct(1)->isEnabled());
        focusBox(w->Text3(4));
        QVERIFY(w->Opt1(4)->isChecked());
        QVERIFY(!w->CmdSlct(0)->isEnabled() && w->CmdSlct(1)->isEnabled());
        focusBox(w->TxtHyodai());
        QVERIFY(!w->CmdSlct(0)->isEnabled() && !w->CmdSlct(1)->isEnabled());
        // The title belongs to no row, so both buttons go off, but the current row stays at 4,
        // where the focus was last.
        QCOMPARE(w->CurrentSourceRow(), qint16(4));
        // Japanese input is on while the title has the focus and off again once a folder box takes
        // it.
        QVERIFY(InputMethodOpen(w->TxtHyodai()));
        focusBox(w->Text1(1));
        QVERIFY(!InputMethodOpen(w->TxtHyodai()));
    }

    void enterKeys()
    {
        IchiranHyo *w = open();
        struct Step { QWidget *from, *to; };
        // Enter runs along a row and then to the start of the next. From the last box of row 4 it
        // wraps to row 0, and from the title it also goes to row 0.
        const QList<Step> steps = {{w->Text1(1), w->Text2(1)},
                                   {w->Text2(1), w->Text3(1)},
                                   {w->Text3(1), w->Text1(2)},
                                   {w->Text3(4), w->Text1(0)},
                                   {w->TxtHyodai(), w->Text1(0)}};
        for (const Step &s : steps) {
            focusBox(s.from);
            QTest::keyClick(s.from, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), s.to);
        }
        QVERIFY(w->Text1(0)->text().isEmpty());  // swallowed, nothing typed
    }

    void browseFillsTheCurrentRow()
    {
        IchiranHyo *w = open();
        focusBox(w->Text1(3));
        Prompt::scriptFiles({Prompt::Chosen("/d/tests/B-2_07.CSE")});
        w->CmdSlct(0)->click();
        QCOMPARE(Prompt::recordedFileRequests().last().Filter,
                 QStringLiteral("透水試験(定常法)ファイル (*.CS*)|*.CS*|すべてのファイル (*.*)|*.*|"));
        // The path is cut after the last slash, and the last six characters come off the name:
        // "B-2_07.CSE" loses "07.CSE" and leaves the prefix "B-2_".
        QCOMPARE(w->Text1(3)->text(), QStringLiteral("/d/tests/"));
        QCOMPARE(w->Text2(3)->text(), QStringLiteral("B-2_"));
        QCOMPARE(QApplication::focusWidget(), w->Text2(3));

        focusBox(w->Text1(1));
        // Two choices are queued for two clicks: the first goes to row 1, the second, "A.CS" with
        // its four characters, to row 2.
        Prompt::scriptFiles({Prompt::Chosen("/B-1_00.CSE"), Prompt::Chosen("/d/A.CS")});
        w->CmdSlct(0)->click();
        QCOMPARE(w->Text1(1)->text(), QStringLiteral("/"));  // the root folder
        QCOMPARE(w->Text2(1)->text(), QStringLiteral("B-1_"));
        focusBox(w->Text1(2));
        w->CmdSlct(0)->click();  // a name shorter than six characters changes nothing
        QVERIFY(w->Text1(2)->text().isEmpty());

        focusBox(w->Text3(4));
        Prompt::scriptFiles({Prompt::Chosen("/d/B-2.CLM")});
        w->CmdSlct(1)->click();
        // A stratum file is kept as its whole path, with nothing cut off.
        QCOMPARE(w->Text3(4)->text(), QStringLiteral("/d/B-2.CLM"));
        // With nothing queued, the file box answers as if cancelled, and the earlier path must
        // stay in place.
        Prompt::scriptFiles({});  // cancelled
        w->CmdSlct(1)->click();
        QCOMPARE(w->Text3(4)->text(), QStringLiteral("/d/B-2.CLM"));

        w->TxtHyodai()->setText("T");
        // Clearing empties the rows but leaves the title alone.
        w->CmdClr()->click();
        for (int i = 0; i < 5; ++i)
            QVERIFY(w->Text1(i)->text().isEmpty() && w->Text3(i)->text().isEmpty());
        QCOMPARE(w->TxtHyodai()->text(), QStringLiteral("T"));
    }

    void replacedCharactersAreNamed()
    {
        // A title code page 932 cannot hold: "CNTLIST.DAT" and the text file
        // both replace it, and each write names what it replaced.
        QTemporaryDir data;
        WriteFixtureSeries(data.path());
        IchiranHyo *w = open();
        w->Text1(0)->setText(data.path());
        w->Text2(0)->setText("C-");
        w->TxtHyodai()->setText(QStringLiteral("表　Résumé"));
        const QString out = data.filePath("out.txt");
        Prompt::scriptFiles({Prompt::Chosen(out)});
        // Two answers, since the stored set-up and the text file are written separately and each
        // reports its own replacements.
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer::Ok});
        // Button 1 compiles into a text file, button 0 into the preview. They are looked up by
        // object name, so renaming them breaks these tests at run time, not when compiling.
        w->findChild<QPushButton *>("CmdCnPr_1")->click();
        // The title has é twice, yet the message lists it once.
        const QString named = QStringLiteral("次の文字はファイルに保存できないため、置き換えて保存しました。\r\né");
        QCOMPARE(Prompt::recordedMessages().size(), 2);
        for (const Prompt::MessageRequest &m : Prompt::recordedMessages()) {
            QCOMPARE(m.Text, named);
            QCOMPARE(m.Title, QStringLiteral("試験結果一覧表"));
        }
        QStringList lines;
        QVERIFY(ReadTextLines(out, &lines));
        // Each é turns into one question mark, while the full-width space, which the code page
        // has, comes through unchanged.
        QCOMPARE(lines.first(), QStringLiteral("表　R?sum?"));
    }

    void compilingKeepsTheSetup()
    {
        QTemporaryDir data;
        WriteFixtureSeries(data.path());
        IchiranHyo *w = open();
        // Given without a closing slash, so that the check after the compilation can see that one
        // was added.
        w->Text1(0)->setText(data.path());
        w->Text2(0)->setText("B-1_");
        w->Text3(0)->setText(data.filePath("B-1.CLM"));
        w->Text1(1)->setText(data.path());  // no prefix: passed over
        w->TxtHyodai()->setText(QStringLiteral("表１　試験結果"));
        const QString out = data.filePath("out.txt");
        Prompt::scriptFiles({Prompt::Chosen(out)});
        Prompt::scriptMessages({Prompt::Answer::Ok});
        w->findChild<QPushButton *>("CmdCnPr_1")->click();

        // The damaged and foreign files are named to the user.
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QVERIFY(Prompt::recordedMessages().first().Text.contains("B-1_04.CSE"));
        QVERIFY(Prompt::recordedMessages().first().Text.contains("B-1_05.CSE"));
        // B-1_00, B-1_01 and B-1_03 could be read; the two files named in the message give no row.
        QCOMPARE(MdlMelko().Table.ListRowCount, qint16(3));
        QCOMPARE(w->Text1(0)->text(), data.path() + "/");
        QCOMPARE(w->Label6()->text(), QStringLiteral(" 印刷待機中"));
        QStringList lines;
        QVERIFY(ReadTextLines(out, &lines));
        // Three lines of heading, the title being the first, and then one for each row of the
        // table.
        QCOMPARE(lines.size(), 3 + 3);
        QCOMPARE(lines.first(), QStringLiteral("表１　試験結果"));

        // Answering No to the overwrite question leaves the file as it was.
        QVERIFY(WriteTextLines(out, {"keep"}));
        Prompt::scriptFiles({Prompt::Chosen(out)});
        // The damaged files are reported again, which takes the Ok, before the overwrite question
        // takes the No.
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer::No});
        w->findChild<QPushButton *>("CmdCnPr_1")->click();
        QCOMPARE(Prompt::recordedMessages().last().Title, QStringLiteral("同名のファイルがあります"));
        QCOMPARE(Prompt::recordedMessages().last().Text, out + "  上書きしますか");
        QVERIFY(ReadTextLines(out, &lines));
        QCOMPARE(lines, QStringList{"keep"});

        // Closing and opening again shows what the compilation stored.
        w->close();
        m_window = nullptr;
        // Closing only posts the deletion, and no event loop runs here to carry it out. Sending it
        // by hand makes sure the old window is gone before open() asks for a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Wipes the set-up in memory, so what the new window shows must have come from the stored
        // file.
        MdlMelko().List = ListSetup();
        w = open();
        QCOMPARE(w->TxtHyodai()->text(), QStringLiteral("表１　試験結果"));
        QCOMPARE(w->Text2(0)->text(), QStringLiteral("B-1_"));
        // Row 1 was passed over for want of a prefix, but its folder is stored all the same, and
        // without the slash that row 0 was given.
        QCOMPARE(w->Text1(1)->text(), data.path());
        // Edits without a compilation are lost at the next opening.
        w->Text2(0)->setText("X");
        w->close();
        m_window = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = open();
        QCOMPARE(w->Text2(0)->text(), QStringLiteral("B-1_"));
    }

    // A stratum file with a faulty line gives the list what it can, and the
    // user is told once of the file and its line, however many rows name it.
    void faultyStratumFileIsNamedOnce()
    {
        QTemporaryDir data;
        WriteFixtureSeries(data.path());
        const QString clm = data.filePath("bad.CLM");
        QVERIFY(WriteTextLines(clm, {"3,\"粘性土\"", "備考：B-1 孔", "9,\"砂質土\""}));
        IchiranHyo *w = open();
        // Both rows name the same stratum file, and the different prefixes set below make each of
        // them bring in tests of its own.
        for (int i : {0, 1}) {
            w->Text1(i)->setText(data.path());
            w->Text3(i)->setText(clm);
        }
        w->Text2(0)->setText("B-1_");
        w->Text2(1)->setText("C-");
        Prompt::scriptFiles({Prompt::Chosen(data.filePath("out.txt"))});
        Prompt::scriptMessages({Prompt::Answer::Ok});
        w->findChild<QPushButton *>("CmdCnPr_1")->click();
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        const QString text = Prompt::recordedMessages().first().Text;
        // Looks for a part and not the whole text, because the B-1_ series also has damaged files
        // to report and just one message is shown.
        QVERIFY2(text.contains(QStringLiteral("次の地層区分ファイルには読み取れない行があるため、地層区分が正しくないおそれがあります。\n\n")
                               + clm + QStringLiteral("\n2 行目：深度と地層名の行ではありません。")),
                 qPrintable(text));
        QCOMPARE(text.count(clm), 1);
    }

    // Compiles into the preview twice, first with one series and then with two, to see that the
    // open window is reused and laid out again.
    void printCompilationOpensThePreview()
    {
        QTemporaryDir data;
        WriteFixtureSeries(data.path());
        MdlMelko().Settings.ApliPSize = 8;  // A3: reported once, preview stays
        IchiranHyo *w = open();
        // Rows 0 and 1 are left empty, so a compilation must not depend on the first row being
        // filled.
        w->Text1(2)->setText(data.path());
        w->Text2(2)->setText("C-");
        Prompt::scriptMessages({Prompt::Answer::Ok});
        w->findChild<QPushButton *>("CmdCnPr_0")->click();
        ResultList *preview = ResultList::Opened();
        QVERIFY(preview);
        QCOMPARE(preview->PText1(), QStringLiteral("(1/1)"));
        // The prefix C- matches a single test, so the one page holds one row.
        QCOMPARE(preview->PageState().RowsOnPage, qint16(1));
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages().first().Text, QStringLiteral("用紙設定をしてください(Ａ４縦)。"));
        QCOMPARE(Prompt::recordedMessages().first().Title, QStringLiteral("一覧表印刷メッセージ"));

        // A new compilation lays the open preview out afresh.
        w->Text2(0)->setText("B-1_");
        w->Text1(0)->setText(data.path());
        w->findChild<QPushButton *>("CmdCnPr_0")->click();
        // The same object must still be open: the second compilation refreshes it and does not
        // open another.
        QCOMPARE(ResultList::Opened(), preview);
        // Three readable tests of B-1_ and the one of C-, which is still set in row 2.
        QCOMPARE(preview->PageState().RowsOnPage, qint16(4));
    }
};

QTEST_MAIN(TstIchiranHyo)
#include "tst_ichiranhyo.moc"
