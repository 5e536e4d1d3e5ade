// The stratum editor: name lists, keys, insert and delete, files.
#include <QtTest>

#include "widgets/prompt.h"
#include "record/mdlmelko.h"
#include "record/stratum.h"
#include "record/textfile.h"
#include "listwindows/frmclm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Sends the whole text as one key press without a key code, which also works for Japanese text.
// The event goes straight to the given widget, so for a name box the line edit inside the combo
// box has to be passed.
void typeText(QWidget *w, const QString &text)
{
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &ev);
}

// Gives the focus as a mouse click would, then lets queued events run, so that what the boxes do
// on losing or gaining focus is finished before the next check.
void focusBox(QWidget *w)
{
    w->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}

QStringList listOf(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}
}  // namespace

// The editor works directly on the global MdlMelko().Stratum, which the tests both prepare and
// inspect. Boxes count from 0 and table rows from 1: on the first page SouDep(2) is Rows[3], on
// the second it is Rows[13].
class TstFrmClm : public QObject {
    Q_OBJECT
    QTemporaryDir m_program;
    // Deleted by cleanup(). A test that closes the window itself must set this to null, since the
    // closed window deletes itself.
    FrmClm *m_window = nullptr;

    FrmClm *open()
    {
        m_window = FrmClm::Open(nullptr);
        // Only a warning: tests that do not depend on the focus can still pass on a desktop that
        // does not activate the window.
        if (!QTest::qWaitForWindowActive(m_window))
            qWarning("window not active");
        return m_window;
    }
    // Takes the object name of a push button, which must exist because the result of the search is
    // used directly.
    void click(const char *name) { m_window->findChild<QPushButton *>(name)->click(); }

private slots:
    void init()
    {
        MdlMelko().ProgramFolder = m_program.path() + QLatin1Char('/');
        // Without this file the editor starts from the default names; a list promoted by an
        // earlier test would change the order expected here.
        QFile::remove(m_program.filePath("STVITEM.TXT"));
        MdlMelko().Stratum = StratumTable();
        Prompt::scriptMessages({});
        Prompt::scriptFiles({});
        Prompt::clearRecorded();
    }
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void firstOpeningCreatesTheNameList()
    {
        // Row 2 has a name but no depth. Opening must leave its box empty and yet keep the name in
        // the table, so a blank box does not mean an empty row.
        MdlMelko().Stratum.Rows[2] = {0, QStringLiteral("消えない")};  // depth 0: shown blank
        MdlMelko().Stratum.Rows[1] = {2.5f, QStringLiteral("粘性土")};
        MdlMelko().Stratum.FileName = "/d/B-1.CLM";
        FrmClm *w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("地層区分"));
        QVERIFY(QFile::exists(m_program.filePath("STVITEM.TXT")));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(listOf(w->Kubun(i)), DefaultStratumNames());
        // The & stands before the last digit. Label 9 is row 10 on the first page and row 20 on
        // the second, where label 0 is row 11.
        QCOMPARE(w->LblNo(9)->text(), QStringLiteral("(1&0)"));
        QCOMPARE(w->SouDep(0)->text(), QStringLiteral("2.50"));
        QCOMPARE(w->Kubun(0)->currentText(), QStringLiteral("粘性土"));
        QVERIFY(w->Kubun(1)->currentText().isEmpty());
        QCOMPARE(MdlMelko().Stratum.Rows[2].Name, QStringLiteral("消えない"));
        QCOMPARE(w->ClmFName()->text(), QStringLiteral("/d/B-1.CLM"));

        w->OptFNOsel(1)->click();
        QCOMPARE(w->LblNo(0)->text(), QStringLiteral("(1&1)"));
        QCOMPARE(w->LblNo(9)->text(), QStringLiteral("(2&0)"));
    }

    void editingAndNamePromotion()
    {
        FrmClm *w = open();
        focusBox(w->SouDep(2));
        typeText(w->SouDep(2), "3.456");
        // Each change of the text is stored at once and unrounded; only leaving the box rounds it,
        // which turns 3.456 into 3.46 both on screen and in the table.
        QCOMPARE(MdlMelko().Stratum.Rows[3].Depth, 3.456f);
        QTest::keyClick(w->SouDep(2), Qt::Key_Return);  // on to the name box, rewriting the depth
        QCOMPARE(w->SouDep(2)->text(), QStringLiteral("3.46"));
        QCOMPARE(MdlMelko().Stratum.Rows[3].Depth, 3.46f);
        QCOMPARE(QApplication::focusWidget(), w->Kubun(2));
        // A text that is no number shows the depth 0 it stores.
        focusBox(w->SouDep(6));
        typeText(w->SouDep(6), "abc");
        // Moving the focus away triggers the rewrite, so the text is checked only after this.
        focusBox(w->Kubun(2));
        QCOMPARE(w->SouDep(6)->text(), QStringLiteral("0.00"));
        QCOMPARE(MdlMelko().Stratum.Rows[7].Depth, 0.0f);
        // Full-width digits from the input method are a depth.
        focusBox(w->SouDep(6));
        typeText(w->SouDep(6), QStringLiteral("１２．３４５"));
        QCOMPARE(MdlMelko().Stratum.Rows[7].Depth, 12.345f);
        focusBox(w->Kubun(2));
        QCOMPARE(w->SouDep(6)->text(), QStringLiteral("12.35"));
        QCOMPARE(MdlMelko().Stratum.Rows[7].Depth, 12.35f);
        typeText(w->Kubun(2)->lineEdit(), QStringLiteral("腐植土"));
        QCOMPARE(MdlMelko().Stratum.Rows[3].Name, QStringLiteral("腐植土"));
        QTest::keyClick(w->Kubun(2)->lineEdit(), Qt::Key_Return);
        // Return runs through the rows in reading order: from a depth to the name beside it, from
        // a name to the depth of the next row.
        QCOMPARE(QApplication::focusWidget(), w->SouDep(3));
        // Leaving the name box puts the new name at the top of all ten lists, not just the one it
        // was typed into.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(w->Kubun(i)->itemText(0), QStringLiteral("腐植土"));
        QCOMPARE(w->Kubun(2)->currentText(), QStringLiteral("腐植土"));
        QVERIFY(w->Kubun(3)->currentText().isEmpty());  // each box keeps its text
        // A name box clicked into selects its whole text, as every box does.
        focusBox(w->Kubun(2));
        QCOMPARE(w->Kubun(2)->lineEdit()->selectedText(), QStringLiteral("腐植土"));

        // A known name moves to the top without a second entry.
        focusBox(w->Kubun(5));
        typeText(w->Kubun(5)->lineEdit(), QStringLiteral("軟岩"));
        // Leaving with a change of focus promotes the name just as Return does.
        focusBox(w->SouDep(0));
        QCOMPARE(w->NameList().mid(0, 2), QStringList({"軟岩", "腐植土"}));
        QCOMPARE(w->NameList().count(QStringLiteral("軟岩")), 1);
        QCOMPARE(w->Kubun(0)->count(), 11);

        // Closing keeps the list for the next opening.
        w->close();
        // The closed window is going to delete itself, so cleanup() must not delete it a second
        // time.
        m_window = nullptr;
        // Carries out the pending deletion now, so the name file is read only after the window is
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(ReadStratumNames(m_program.filePath("STVITEM.TXT")).mid(0, 2),
                 QStringList({"軟岩", "腐植土"}));
    }

    // A typed name that code page 932 cannot hold is kept in the name list
    // with "?" in its place, and the user hears of it when the editor closes.
    // Depths a stratum file holds with more decimals than the boxes show
    // stay as they are when the user only walks through the boxes.
    void passingThroughKeepsTheDepths()
    {
        // 2.345 is shown as 2.35. If leaving a box always stored its text, merely passing through
        // would change the depth, so an untouched box must write nothing back.
        MdlMelko().Stratum.Rows[1] = {2.345f, QStringLiteral("粘性土")};
        MdlMelko().Stratum.Rows[2] = {5.5f, QStringLiteral("砂質土")};
        FrmClm *w = open();
        QCOMPARE(w->SouDep(0)->text(), QStringLiteral("2.35"));
        focusBox(w->SouDep(0));
        // Six presses pass the depth and the name of rows 1 to 3 and end on the depth of row 4.
        // The mouse clicks after that try the other way of entering and leaving a box.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::mouseClick(w->SouDep(0), Qt::LeftButton);
        QTest::mouseClick(w->SouDep(1), Qt::LeftButton);
        focusBox(w->Kubun(4));
        QCOMPARE(MdlMelko().Stratum.Rows[1].Depth, 2.345f);
        QCOMPARE(MdlMelko().Stratum.Rows[2].Depth, 5.5f);
    }

    void nameListTellsOfReplacedCharacters()
    {
        FrmClm *w = open();
        focusBox(w->Kubun(0));
        typeText(w->Kubun(0)->lineEdit(), QStringLiteral("礫混り土（ø）"));
        QTest::keyClick(w->Kubun(0)->lineEdit(), Qt::Key_Return);
        // Drops what was recorded so far, so the single message counted below is the one raised by
        // closing.
        Prompt::clearRecorded();
        Prompt::scriptMessages({Prompt::Answer::Ok});
        w->close();
        m_window = nullptr;
        // The deletion is completed before the message and the file are examined.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages().first().Text,
                 QStringLiteral("次の文字はファイルに保存できないため、置き換えて保存しました。\r\nø"));
        QCOMPARE(Prompt::recordedMessages().first().Title, QStringLiteral("地層区分"));
        QCOMPARE(ReadStratumNames(m_program.filePath("STVITEM.TXT")).first(), QStringLiteral("礫混り土（?）"));
    }

    // A stratum file with a line that is no stratum, or depths out of order,
    // opens as before, and the user is told once which line it is.
    void openingAFaultyFileNamesTheLine()
    {
        QTemporaryDir data;
        const QString path = data.filePath("B-1.CLM");
        QVERIFY(WriteTextLines(path, {"1.2,\"粘性土\"", "0.8,\"砂質土\"", "GL-5m"}));
        FrmClm *w = open();
        Prompt::scriptFiles({Prompt::Chosen(path)});
        Prompt::scriptMessages({Prompt::Answer::Ok});
        click("CmdOpen");
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages().first().Text,
                 path + QStringLiteral("\n2 行目：深度が上の地層より浅いか同じです。\n\n地層区分が正しくないおそれがあります。"));
        QCOMPARE(Prompt::recordedMessages().first().Title, QStringLiteral("地層区分"));
        // The faulty row is loaded all the same; the message warns but does not reject the file.
        QCOMPARE(w->Kubun(1)->currentText(), QStringLiteral("砂質土"));
    }

    void keys()
    {
        FrmClm *w = open();
        // From the box with the focus, pressing the key has to lead to the third member.
        struct Step { QWidget *from; int key; QWidget *to; };
        const QList<Step> steps = {
            {w->SouDep(0), Qt::Key_Down, w->SouDep(1)},
            {w->SouDep(9), Qt::Key_Down, w->SouDep(0)},
            {w->SouDep(0), Qt::Key_Up, w->SouDep(9)},
            {w->SouDep(4), Qt::Key_Return, w->Kubun(4)},
            {w->Kubun(9)->lineEdit(), Qt::Key_Return, w->SouDep(0)},
            {w->ClmFName(), Qt::Key_Return, w->SouDep(0)},
            {w->ClmFName(), Qt::Key_Down, w->SouDep(0)},
            {w->ClmFName(), Qt::Key_Up, w->OptFNOsel(0)},
        };
        for (const Step &s : steps) {
            // Each step sets its own starting box, so the steps do not depend on one another. The
            // arrows and Return wrap from box 9 to box 0 on the same page instead of turning it.
            focusBox(s.from);
            QTest::keyClick(s.from, Qt::Key(s.key));
            QCOMPARE(QApplication::focusWidget(), s.to);
        }
    }

    void insertAndDeleteOnTheCurrentRow()
    {
        StratumTable &t = MdlMelko().Stratum;
        // Depth and name both carry the row number, so any shifted row can be recognised by its
        // name.
        for (int r = 1; r <= 20; ++r)
            t.Rows[r] = {float(r), QStringLiteral("N%1").arg(r)};
        FrmClm *w = open();
        w->OptFNOsel(1)->click();
        focusBox(w->SouDep(3));  // row 14
        // Inserting repeats the current row and pushes the rest down by one: N14 then stands in
        // rows 14 and 15, and N20 moves from row 20 to row 21.
        w->InsertRow();
        QCOMPARE(t.Rows[14].Name, QStringLiteral("N14"));
        QCOMPARE(t.Rows[15].Name, QStringLiteral("N14"));
        QCOMPARE(t.Rows[21].Name, QStringLiteral("N20"));
        QCOMPARE(w->Kubun(4)->currentText(), QStringLiteral("N14"));
        QCOMPARE(QApplication::focusWidget(), w->SouDep(3));
        // click() does not take the focus, so row 14 is still current. Deleting it closes the gap,
        // which restores rows 1 to 20 and leaves row 21 empty.
        click("CmdInDl_1");
        for (int r = 1; r <= 20; ++r)
            QCOMPARE(t.Rows[r].Name, QStringLiteral("N%1").arg(r));
        QVERIFY(t.Rows[21].Name.isEmpty());
    }

    void filesOpenSaveClear()
    {
        QTemporaryDir data;
        StratumTable src;
        src.Rows[1] = {1.2f, QStringLiteral("砂質土")};
        src.FileName = data.filePath("rock.GAN");
        QVERIFY(WriteStratumFile(src));

        FrmClm *w = open();
        Prompt::scriptFiles({Prompt::Chosen(src.FileName)});
        click("CmdOpen");
        const QString openFilter = Prompt::recordedFileRequests().last().Filter;
        // Each entry is a description and a pattern, both followed by a bar: three entries for
        // CLM, GAN and all files give six.
        QCOMPARE(openFilter.count('|'), 6);
        QVERIFY(openFilter.startsWith(QStringLiteral("地層区分ファイル (*.CLM)|*.CLM|")));
        QVERIFY(openFilter.contains("|*.GAN|"));
        QVERIFY(openFilter.endsWith(QStringLiteral("|すべてのファイル (*.*)|*.*|")));
        QCOMPARE(Prompt::recordedFileRequests().last().SelectedFilter, 0);
        QCOMPARE(w->ClmFName()->text(), src.FileName);
        QCOMPARE(w->SouDep(0)->text(), QStringLiteral("1.20"));
        QCOMPARE(w->Kubun(0)->currentText(), QStringLiteral("砂質土"));

        // Overwrite-save of an existing file asks nothing.
        MdlMelko().Stratum.Rows[2] = {3, QStringLiteral("X")};
        click("CmdNewSave_1");
        // The one request is still that of CmdOpen, so this save did not ask for a name.
        QCOMPARE(Prompt::recordedFileRequests().size(), 1);
        StratumTable back;
        // ReadStratumFile() takes the path from the table it fills, so only the name is set
        // beforehand.
        back.FileName = src.FileName;
        QVERIFY(ReadStratumFile(back));
        QCOMPARE(back.Rows[2].Name, QStringLiteral("X"));
        QVERIFY(Prompt::recordedMessages().isEmpty());

        // A name code page 932 cannot hold is replaced, and the user is told.
        MdlMelko().Stratum.Rows[2] = {3, QStringLiteral("礫混り土（ø）")};
        Prompt::scriptMessages({Prompt::Answer::Ok});
        click("CmdNewSave_1");
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages().first().Text,
                 QStringLiteral("次の文字はファイルに保存できないため、置き換えて保存しました。\r\nø"));
        QCOMPARE(Prompt::recordedMessages().first().Title, QStringLiteral("地層区分"));
        QVERIFY(ReadStratumFile(back));
        QCOMPARE(back.Rows[2].Name, QStringLiteral("礫混り土（?）"));
        Prompt::clearRecorded();

        // Save: the CLM extension rule; overwrite-save of a new name saves as.
        Prompt::scriptFiles({Prompt::Chosen(data.filePath("B-3"))});
        click("CmdNewSave_0");
        // The chooser proposes the file now open, here rock.GAN, while its filter offers only CLM
        // and all files. The chosen B-3 is then given the extension CLM.
        QCOMPARE(Prompt::recordedFileRequests().last().ProposedName, src.FileName);
        QVERIFY(Prompt::recordedFileRequests().last().Save);
        QCOMPARE(Prompt::recordedFileRequests().last().Filter,
                 QStringLiteral("地層区分ファイル (*.CLM)|*.CLM|すべてのファイル (*.*)|*.*|"));
        QCOMPARE(w->ClmFName()->text(), data.filePath("B-3.CLM"));
        QVERIFY(QFile::exists(data.filePath("B-3.CLM")));
        w->ClmFName()->setText(data.filePath("new.txt"));
        // Editing the name box changes the table's file name at once, without a file being
        // written.
        QCOMPARE(MdlMelko().Stratum.FileName, data.filePath("new.txt"));
        // new.txt does not exist, so the overwrite button has nothing to overwrite and asks for a
        // name. The extension is replaced rather than appended: new.txt is saved as new.CLM.
        Prompt::scriptFiles({Prompt::Chosen(data.filePath("new.txt"))});
        click("CmdNewSave_1");
        QVERIFY(QFile::exists(data.filePath("new.CLM")));

        click("CmdClear");
        QVERIFY(MdlMelko().Stratum.FileName.isEmpty());
        QVERIFY(w->ClmFName()->text().isEmpty() && w->SouDep(0)->text().isEmpty());
        // Clearing empties the table itself and not just the boxes.
        QCOMPARE(MdlMelko().Stratum.Rows[1].Depth, 0.0f);
        QCOMPARE(QApplication::focusWidget(), w->SouDep(0));
        QVERIFY(QFile::exists(data.filePath("B-3.CLM")));  // no file is touched
    }
};

QTEST_MAIN(TstFrmClm)
#include "tst_frmclm.moc"
