// The options window: staging copy, reset, patterns, focus cycles, ranges
// and the readings when the capacity changes.
#include "dialogs/dialogsentry.h"
#include "dialogs/frmgroption.h"
#include "widgets/modal.h"
#include "widgets/prompt.h"

#include "record/mdlmelko.h"
#include "record/settings.h"
#include "record/testrecord.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {
// Finds a control by its object name, so renaming a control in the window breaks the tests here. A
// missing one ends the whole test program through qFatal, which is why callers use the result
// without a null check.
template <typename T> T *child(QWidget &w, const QString &name)
{
    T *c = w.findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}
QLineEdit *box(QWidget &w, const char *name) { return child<QLineEdit>(w, QString::fromLatin1(name)); }
// click() runs the button's handler before it returns and moves no focus, so a box being edited is
// not left first. A disabled button ignores it.
void press(QWidget &w, const char *name) { child<QPushButton>(w, QString::fromLatin1(name))->click(); }

// Each value differs from what the reset button shows (250 against 100, 5.5 against 4.0), so a
// reset that leaked into the settings would be noticed. Callers build it a second time as the
// expected value, so it has to give the same result at every call.
AppSettings changedSettings()
{
    AppSettings s;
    s.MaxData = 250;
    s.UnitConversion = 1;
    s.WakuWidth1 = 3;
    s.WakuWidth2 = 6;
    s.GraphColor = 2;
    s.GraphLineWid = 7;
    s.GraphLineCol = 4;
    s.GraphMarkSize = 5.5f;
    s.QLineWid = 8;
    s.QLineCol = 13;
    return s;
}

// Compares just the ten fields that changedSettings() fills, floats included, with exact equality.
// An option added to the window needs a line in both functions, or a change to it goes unseen
// here.
bool sameOptions(const AppSettings &a, const AppSettings &b)
{
    return a.MaxData == b.MaxData && a.UnitConversion == b.UnitConversion && a.WakuWidth1 == b.WakuWidth1
           && a.WakuWidth2 == b.WakuWidth2 && a.GraphColor == b.GraphColor && a.GraphLineWid == b.GraphLineWid
           && a.GraphLineCol == b.GraphLineCol && a.GraphMarkSize == b.GraphMarkSize && a.QLineWid == b.QLineWid
           && a.QLineCol == b.QLineCol;
}

// Fills rows from 1 on and leaves row 0 alone: row i gets the time i * 10, so row 20 reads 200.
// The record's table must already hold that many rows. ReadingCount is not set here, which lets a
// test see that the program worked it out.
void fillReadings(TestRecord &rec, int rows)
{
    for (int i = 1; i <= rows; ++i) {
        rec.Readings[size_t(i)].ElapsedTime = float(i * 10);
        rec.Readings[size_t(i)].WaterLevel = -1.5f;
    }
}
}  // namespace

// Drives the options window in two ways. Tests of the result of ShowOptions() go through the modal
// driver and the shared settings and record, which each of them sets up anew. The others build
// FrmGrOption on a local AppSettings and TestRecord and work it directly, with Prompt answering
// from a script and recording its messages.
class TstOptions : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The tests count recorded messages from zero, and an
    // answer left over from an earlier row would be given to the wrong question.
    void init()
    {
        Prompt::clearResponders();
        Prompt::clearRecorded();
    }

    // The reset button changes what the boxes show and nothing else: after Cancel the settings
    // still equal changedSettings() and the record still has its 250 rows.
    void resetThenCancelLeavesEverything()
    {
        AppSettings &s = MdlMelko().Settings;
        s = changedSettings();
        // Gives the record the same capacity as the settings, so the last check can tell an
        // untouched table from one cut to the 100 of the reset.
        ResetReadings(MdlMelko().Record, 250);
        // The driver gets the dialog that ShowOptions() runs, and its last press ends that run. It
        // therefore has to be set before the call and taken away after it.
        SetModalDriverForTests([](QDialog &d) {
            QCOMPARE(child<QTabWidget>(d, "SSTab1")->currentIndex(), 0);
            QCOMPARE(box(d, "TxbTousui0")->text(), QStringLiteral("250"));
            QCOMPARE(box(d, "TxbKenso4")->text(), QStringLiteral("5.5"));
            QCOMPARE(child<QComboBox>(d, "CmbLineCol2")->currentText(), QStringLiteral("13 明るいマゼンタ"));
            press(d, "CmdInitialize");
            QCOMPARE(box(d, "TxbTousui0")->text(), QStringLiteral("100"));
            QVERIFY(!child<QCheckBox>(d, "ChkUnitKansan")->isChecked());
            QCOMPARE(box(d, "TxbKenso0")->text(), QStringLiteral("2"));
            QCOMPARE(box(d, "TxbKenso1")->text(), QStringLiteral("4"));
            QCOMPARE(box(d, "TxbKenso2")->text(), QStringLiteral("4"));
            QCOMPARE(box(d, "TxbKenso3")->text(), QStringLiteral("5"));
            QCOMPARE(box(d, "TxbKenso4")->text(), QStringLiteral("4.0"));
            QCOMPARE(child<QComboBox>(d, "CmbLineCol0")->currentText(), QStringLiteral("9 明るい青"));
            QCOMPARE(child<QComboBox>(d, "CmbLineCol1")->currentText(), QStringLiteral("12 明るい赤"));
            QCOMPARE(child<QComboBox>(d, "CmbLineCol2")->currentText(), QStringLiteral("1 青"));
            press(d, "CmdCancel");
        });
        QVERIFY(!ShowOptions(nullptr));
        SetModalDriverForTests(nullptr);
        QVERIFY(sameOptions(s, changedSettings()));
        QCOMPARE(MdlMelko().Record.maxData(), 250);
    }

    // OK reads each box as a number, rounds it to the box's own precision and stores it; the
    // capacity also goes to the record's table.
    void okTakesTheFields()
    {
        AppSettings &s = MdlMelko().Settings;
        s = AppSettings();
        ResetReadings(MdlMelko().Record, 100);
        SetModalDriverForTests([](QDialog &d) {
            box(d, "TxbTousui0")->setText(QStringLiteral("150.5"));  // halves to the even neighbour
            child<QCheckBox>(d, "ChkUnitKansan")->setChecked(true);
            box(d, "TxbKenso0")->setText(QStringLiteral("3"));
            box(d, "TxbKenso2")->setText(QStringLiteral("6px"));      // the leading number
            // Kept with one decimal, so 3.27 is stored as 3.3 and not just shown that way.
            box(d, "TxbKenso4")->setText(QStringLiteral("3.27"));
            // The position in the colour list is the colour's code, counted from 0.
            child<QComboBox>(d, "CmbLineCol0")->setCurrentIndex(15);
            press(d, "CmdOK");
        });
        QVERIFY(ShowOptions(nullptr));
        SetModalDriverForTests(nullptr);
        QCOMPARE(int(s.MaxData), 150);
        QCOMPARE(int(s.UnitConversion), 1);
        QCOMPARE(s.WakuWidth1, 3.0f);
        QCOMPARE(int(s.GraphLineWid), 6);
        QCOMPARE(s.GraphMarkSize, 3.3f);
        QCOMPARE(int(s.GraphColor), 15);  // "15 明るい白"
        QCOMPARE(MdlMelko().Record.maxData(), 150);
    }

    // A mark size kept with two decimals shows one; OK without a new one
    // typed keeps the size as it was.
    void okKeepsAMarkSizeNotTyped()
    {
        AppSettings &s = MdlMelko().Settings;
        s = AppSettings();
        s.GraphMarkSize = 4.25f;
        ResetReadings(MdlMelko().Record, 100);
        SetModalDriverForTests([](QDialog &d) {
            // A float holds 4.25 exactly, so this is a true half, and it goes up to 4.3. The
            // capacity box rounds its halves to the even neighbour instead.
            QCOMPARE(box(d, "TxbKenso4")->text(), QStringLiteral("4.3"));
            box(d, "TxbKenso4")->setFocus();
            // Return moves on from the box without a change, which runs the same code as leaving
            // it after typing. That code must not take the shown 4.3 for a new size.
            QTest::keyClick(box(d, "TxbKenso4"), Qt::Key_Return);
            press(d, "CmdOK");
        });
        QVERIFY(ShowOptions(nullptr));
        SetModalDriverForTests(nullptr);
        QCOMPARE(s.GraphMarkSize, 4.25f);
    }

    void leavingABoxShowsItsPattern_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mark 3.27") << "TxbKenso4" << "3.27" << "3.3";
        QTest::newRow("mark 5") << "TxbKenso4" << "5" << "5.0";
        // A half in a width box goes up, so 2.5 gives 3; to the even neighbour it would be 2.
        // Compare the capacity row with 150.5, which gives 150.
        QTest::newRow("width 2.5") << "TxbKenso0" << "2.5" << "3";
        // A box never shows a text other than the number taken from it.
        QTest::newRow("width text") << "TxbKenso3" << "abc" << "0";
        QTest::newRow("width trailing text") << "TxbKenso1" << "3px" << "3";
        QTest::newRow("capacity whole") << "TxbTousui0" << "120.7" << "121";
        QTest::newRow("capacity half to even") << "TxbTousui0" << "150.5" << "150";
        QTest::newRow("full-width capacity") << "TxbTousui0" << "１２０" << "120";
        QTest::newRow("full-width mark") << "TxbKenso4" << "３．２７" << "3.3";
    }
    void leavingABoxShowsItsPattern()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        AppSettings s;
        TestRecord rec;
        FrmGrOption w(s, rec);
        w.show();
        // Qt sends focus events in the active window only, and the box rewrites its text on losing
        // the focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *b = child<QLineEdit>(w, name);
        // A box on a hidden page cannot hold the focus, so its page comes to the front first. This
        // relies on the box being a direct child of the tab page.
        child<QTabWidget>(w, "SSTab1")->setCurrentWidget(b->parentWidget());
        b->setFocus();
        b->setText(typed);
        // Taking the focus away is the step under test: until then the box still holds the text as
        // typed.
        child<QCheckBox>(w, "ChkUnitKansan")->setFocus();
        QTEST(b->text(), "shown");
    }

    // Return, keypad Enter and the arrows move within one tab and wrap at its ends. The focus is
    // read from the application, so the window must be active.
    void enterAndArrowsCycleThroughATab()
    {
        AppSettings s;
        TestRecord rec;
        FrmGrOption w(s, rec);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        QCOMPARE(focused(), QStringLiteral("TxbTousui0"));
        const QStringList first = {"TxbKenso0", "TxbKenso1", "TxbTousui0"};
        for (const QString &next : first) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(focused(), next);
        }
        child<QTabWidget>(w, "SSTab1")->setCurrentIndex(1);
        box(w, "TxbKenso2")->setFocus();
        // Three steps from TxbKenso2 pass TxbKenso3 and TxbKenso4 and come back to the start.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("TxbKenso2"));
        // Up from the first box wraps to the last one, and Down wraps back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("TxbKenso4"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("TxbKenso2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(focused(), QStringLiteral("TxbKenso3"));
        // The colour lists: Enter goes on, from the third back to the first.
        child<QComboBox>(w, "CmbLineCol2")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("CmbLineCol0"));
        QVERIFY(w.isVisible());  // Enter never pressed a button
    }

    // The capacity rows lie on both sides of 15 to 9999, with 14 just below the lower end. Text
    // counts as 0 and is refused with the same message.
    void valuesThatWouldBreakTheProgramAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString capacity = QStringLiteral("水量の最大データ数は 15 から 9999 までの数を入力してください。");
        QTest::newRow("capacity 0") << "TxbTousui0" << "0" << capacity;
        QTest::newRow("capacity text") << "TxbTousui0" << "abc" << capacity;
        QTest::newRow("capacity 14") << "TxbTousui0" << "14" << capacity;
        QTest::newRow("capacity 40000") << "TxbTousui0" << "40000" << capacity;
        QTest::newRow("width 0") << "TxbKenso1"
                                 << "0" << QStringLiteral("枠の太線の太さは 1 から 50 ピクセルまでの数を入力してください。");
        QTest::newRow("curve -2") << "TxbKenso3"
                                  << "-2" << QStringLiteral("Ｑ～ｔ 曲線の太さは 1 から 50 ピクセルまでの数を入力してください。");
        QTest::newRow("mark 0.5") << "TxbKenso4"
                                  << "0.5" << QStringLiteral("マーク●の大きさは 1.0 から 72.0 ポイントまでの数を入力してください。");
    }
    // A refused value gives one message and leaves the window open, with neither the settings nor
    // the record touched, not even by the other fields that were valid.
    void valuesThatWouldBreakTheProgramAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        AppSettings s = changedSettings();
        TestRecord rec;
        ResetReadings(rec, 250);
        FrmGrOption w(s, rec);
        w.show();
        // Answers the message box beforehand, as nobody is there to close it.
        Prompt::scriptMessages({Prompt::Answer::Ok});
        child<QLineEdit>(w, name)->setText(typed);
        press(w, "CmdOK");
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QTEST(Prompt::recordedMessages().first().Text, "message");
        QCOMPARE(Prompt::recordedMessages().first().Title, QStringLiteral("オプション"));
        QVERIFY(w.isVisible());
        QVERIFY(sameOptions(s, changedSettings()));
        QCOMPARE(rec.maxData(), 250);
    }

    // Growing the table from 100 to 500 rows asks nothing and keeps row 20. Since no reading is
    // lost, the record is not marked as changed.
    void aLargerCapacityKeepsTheReadings()
    {
        AppSettings s;
        TestRecord rec;
        fillReadings(rec, 20);
        FrmGrOption w(s, rec);
        box(w, "TxbTousui0")->setText(QStringLiteral("500"));
        press(w, "CmdOK");
        QVERIFY(Prompt::recordedMessages().isEmpty());
        QCOMPARE(int(s.MaxData), 500);
        QCOMPARE(rec.maxData(), 500);
        QCOMPARE(rec.Readings[20].ElapsedTime, 200.0f);
        QCOMPARE(rec.Readings[21].ElapsedTime, 0.0f);
        QCOMPARE(int(rec.ReadingCount), 20);  // evaluated for the new table
        QVERIFY(!rec.DataChanged);
    }

    void aSmallerCapacityAsksBeforeDroppingReadings_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(Prompt::Answer::Cancel);
        QTest::newRow("ok") << int(Prompt::Answer::Ok);
    }
    // Cutting 20 readings to a capacity of 16 would drop rows 17 to 20, so the window asks first,
    // and the text names the first row lost, 16 + 1 = 17.
    void aSmallerCapacityAsksBeforeDroppingReadings()
    {
        QFETCH(int, answer);
        AppSettings s;
        TestRecord rec;
        fillReadings(rec, 20);
        FrmGrOption w(s, rec);
        w.show();
        Prompt::scriptMessages({Prompt::Answer(answer)});
        // 16 is inside the accepted range, so the one message recorded is the question and not a
        // refusal.
        box(w, "TxbTousui0")->setText(QStringLiteral("16"));
        press(w, "CmdOK");
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages().first().Kind, Prompt::Buttons::OkCancel);
        QVERIFY(Prompt::recordedMessages().first().Text.contains(QStringLiteral("17 行目以降のデータは失われます")));
        if (Prompt::Answer(answer) == Prompt::Answer::Cancel) {
            // Cancel goes back to the open window with all 20 readings and the old capacity of
            // 100.
            QVERIFY(w.isVisible());
            QCOMPARE(int(s.MaxData), 100);
            QCOMPARE(rec.maxData(), 100);
            QCOMPARE(rec.Readings[20].ElapsedTime, 200.0f);
        } else {
            QVERIFY(!w.isVisible());
            QCOMPARE(int(s.MaxData), 16);
            QCOMPARE(rec.maxData(), 16);
            // Row 16 is the last one kept. Dropping readings alters the record, so it now counts
            // as changed.
            QCOMPARE(rec.Readings[16].ElapsedTime, 160.0f);
            QVERIFY(rec.DataChanged);
        }
    }
};

QTEST_MAIN(TstOptions)
#include "tst_options.moc"
