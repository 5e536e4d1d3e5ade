// The readings grid as a user types into it: the row-1 and row-2 entries,
// the method question, refused times, flow and volume derived from each
// other, the Shift+arrow moves, scrolling at the bottom, Insert and Delete,
// and the end of the table at MaxData.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include "support_window.h"
#include "widgets/prompt.h"
#include "record/mdlmelko.h"

class TstGrid : public QObject {
    Q_OBJECT
    WindowFixture fx;
    FrmMelkoMa *w = nullptr;
    TestRecord &rec() { return MdlMelko().Record; }

    void fillSection()
    {
        FocusOn(w->TxbTdep[0]);
        TypeEnter("5");
        TypeEnter("6");
        // Enter after the lower depth would lead to another box of the section, so the level box
        // is focused directly.
        FocusOn(w->TxbPWL[2]);
        TypeEnter("-1.2");
    }
    // Whole rows from the current time box: time, flow, level.
    void typeRow(const QString &t, const QString &q, const QString &h)
    {
        TypeEnter(t);
        TypeEnter(q);
        TypeEnter(h);
    }
    // Enter in a level box leads to the next row's time box, so one focus call is enough for all n
    // rows. Levels fall by 0.01 per row, which suits a pumping test and raises no method question,
    // and each value identifies its row: row 15 is -1.65 at time 840.
    void typeRows(int n)
    {
        FocusOn(w->Grid->T0[0]);
        for (int i = 1; i <= n; ++i)
            typeRow(QString::number((i - 1) * 60), "10", QString::number(-1.5 - 0.01 * i));
    }
    QList<Prompt::MessageRequest> messages() { return Prompt::recordedMessages(); }

private slots:
    // Script and recorded messages are shared by all tests, so both are emptied after the window
    // has started; the counts below then begin at zero.
    void init() { w = fx.start(); Prompt::scriptMessages({}); Prompt::clearRecorded(); }
    void cleanup() { fx.w.reset(); }

    void firstTwoRows()
    {
        fillSection();
        FocusOn(w->Grid->T0[0]);
        TypeEnter("0");
        QCOMPARE(Focused(), w->Grid->T0[15]);
        TypeEnter("10");
        QCOMPARE(Focused(), w->Grid->R0[0]);  // the volume box is skipped
        TypeEnter("-1.5");
        QCOMPARE(w->Grid->T0[0]->text(), QString("0.0"));
        QCOMPARE(w->Grid->T0[15]->text(), QString("10.0"));
        QCOMPARE(w->Grid->T0[30]->text(), QString());  // no time step yet
        QCOMPARE(w->Grid->R0[0]->text(), QString("-1.500"));
        QCOMPARE(Focused(), w->Grid->T0[1]);
        QCOMPARE(w->TxbTkeisu[0]->text(), QString());  // the last time is 0: no k

        typeRow("60", "10", "-1.8");
        // Flow rate times time step: 10 * (60 - 0) = 600.
        QCOMPARE(w->Grid->T0[31]->text(), QString("600.0"));
        QCOMPARE(rec().ReadingCount, qint16(2));
        QVERIFY(!w->TxbTkeisu[0]->text().isEmpty());
        // The level typed in fillSection() less the last reading: -1.2 - (-1.8) = 0.6.
        QCOMPARE(w->TxbTkeisu[1]->text(), QString("0.600"));
        QVERIFY(messages().isEmpty());  // the level falls in a pumping test
        QVERIFY(rec().DataChanged);
    }

    void methodQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(Prompt::Answer::Yes);
        QTest::newRow("no") << int(Prompt::Answer::No);
    }
    void methodQuestion()
    {
        QFETCH(int, answer);
        // The answer has to be queued before typing, because the question comes up while row 3 is
        // being entered.
        Prompt::scriptMessages({Prompt::Answer(answer)});
        FocusOn(w->Grid->T0[0]);
        typeRow("0", "10", "-1.5");
        typeRow("60", "10", "-1.8");
        QVERIFY(messages().isEmpty());
        rec().DataChanged = false;
        typeRow("120", "10", "-1.7");  // rises in a pumping test
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].Title, QString("試験方法が違います。"));
        QCOMPARE(messages()[0].Text, QString("注水法に変更しますか。"));
        QCOMPARE(messages()[0].Kind, Prompt::Buttons::YesNo);
        const bool yes = answer == int(Prompt::Answer::Yes);
        QCOMPARE(w->OptPackr[1]->isChecked(), yes);
        QCOMPARE(rec().TestMethod, qint16(yes ? 1 : 0));
        // Only rows 2 and 3 are compared.
        typeRow("180", "10", yes ? "-1.9" : "-1.6");
        QCOMPARE(messages().size(), 1);
    }

    void injectionFallingAsksForPumping()
    {
        // The method is chosen before typing, so the fall from -1.5 to -1.8 is already questioned
        // at row 2.
        w->OptPackr[1]->setChecked(true);
        Prompt::scriptMessages({Prompt::Answer::No});
        FocusOn(w->Grid->T0[0]);
        typeRow("0", "10", "-1.5");
        typeRow("60", "10", "-1.8");
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].Text, QString("揚水法に変更しますか。"));
    }

    // A time before the row above is refused: it stays in the box, marked,
    // a message names the row and the time above, and the row keeps its
    // time until a valid one is typed.
    void refusedTimeStaysInTheBox_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<int>("row");
        QTest::addColumn<float>("kept");
        QTest::newRow("new row, Enter") << "enter" << 4 << 0.0f;
        QTest::newRow("new row, Tab") << "tab" << 4 << 0.0f;
        QTest::newRow("over a stored time, Enter") << "enter" << 3 << 120.0f;
        QTest::newRow("over a stored time, a click elsewhere") << "click" << 3 << 120.0f;
    }
    void refusedTimeStaysInTheBox()
    {
        QFETCH(QString, leave);
        QFETCH(int, row);
        QFETCH(float, kept);
        FocusOn(w->Grid->T0[0]);
        typeRow("0", "10", "-1.5");
        typeRow("60", "10", "-1.8");
        typeRow("120", "10", "-1.9");
        QLineEdit *box = w->Grid->T0[row - 1];
        FocusOn(box);
        Type("30");
        if (leave == "enter")
            Enter();
        else if (leave == "tab")
            Press(Qt::Key_Tab);
        else
            QTest::mouseClick(w->TxbPWL[1], Qt::LeftButton);
        QCOMPARE(box->text(), QString("30"));
        QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(rec().Readings[size_t(row)].ElapsedTime, kept);
        const QString above = row == 4 ? "120.0" : "60.0";
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].Text, QString("No.%1 の経過時間 30 は、前の行（No.%2）の経過時間 %3 より小さいため入力できません。\r\n"
                                             "%3 以上の経過時間を入力してください。")
                                         .arg(row).arg(row - 1).arg(above));
        // Leaving it again, or the grid shown afresh, keeps it as typed.
        FocusOn(box);
        FocusOn(w->TxbPWL[1]);
        w->RefreshGrid();
        QCOMPARE(box->text(), QString("30"));
        QCOMPARE(messages().size(), 1);
        // A valid time replaces it.
        FocusOn(box);
        Type("150");
        FocusOn(w->TxbPWL[1]);
        QCOMPARE(rec().Readings[size_t(row)].ElapsedTime, 150.0f);
        QCOMPARE(box->text(), QString("150.0"));
        QCOMPARE(box->palette().color(QPalette::Text), w->Grid->palette().color(QPalette::Text));
        // An emptied time is no refusal: it ends the readings there.
        FocusOn(box);
        Press(Qt::Key_Backspace);
        FocusOn(w->TxbPWL[1]);
        QCOMPARE(rec().Readings[size_t(row)].ElapsedTime, 0.0f);
        QCOMPARE(messages().size(), 1);
        // A refused time belongs to its test: a new record shows none.
        FocusOn(box);
        Type("1");
        FocusOn(w->TxbPWL[1]);
        QCOMPARE(messages().size(), 2);
        w->NewRecord();
        w->RefreshGrid();
        QCOMPARE(box->text(), QString());
        QCOMPARE(box->palette().color(QPalette::Text), w->Grid->palette().color(QPalette::Text));
    }

    void negativeFirstTimeIsRefused()
    {
        FocusOn(w->Grid->T0[0]);
        TypeEnter("-5");
        QCOMPARE(w->Grid->T0[0]->text(), QString("-5"));
        QCOMPARE(rec().Readings[1].ElapsedTime, 0.0f);
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].Text, QString("No.1 の経過時間 -5 は 0 より小さいため入力できません。\r\n"
                                             "0 以上の経過時間を入力してください。"));
    }

    void volumeGivesFlowRate()
    {
        FocusOn(w->Grid->T0[0]);
        typeRow("0", "10", "-1.5");
        TypeEnter("60");
        Enter();  // no flow rate: on to the volume box
        QCOMPARE(Focused(), w->Grid->T0[31]);
        TypeEnter("300");
        // Volume over time step: 300 / (60 - 0) = 5.
        QCOMPARE(w->Grid->T0[16]->text(), QString("5.0"));
        QCOMPARE(Focused(), w->Grid->R0[1]);
    }

    void shiftArrows_data()
    {
        QTest::addColumn<int>("from");  // 0-44 T0, 100 R0(0)
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("time right") << 0 << int(Qt::Key_Right) << 15;
        QTest::newRow("flow right") << 15 << int(Qt::Key_Right) << 30;
        QTest::newRow("volume right") << 30 << int(Qt::Key_Right) << 100;
        // The columns form a ring: Left from the time goes round to the level, and Right from the
        // level comes back to the time.
        QTest::newRow("time left") << 0 << int(Qt::Key_Left) << 100;
        QTest::newRow("flow left") << 15 << int(Qt::Key_Left) << 0;
        QTest::newRow("volume left") << 30 << int(Qt::Key_Left) << 15;
        // Left from the level lands on the time, not on the volume box next to it.
        QTest::newRow("level left") << 100 << int(Qt::Key_Left) << 0;
        QTest::newRow("level right") << 100 << int(Qt::Key_Right) << 0;
    }
    void shiftArrows()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        auto box = [this](int i) -> QWidget * { return i >= 100 ? w->Grid->R0[i - 100] : w->Grid->T0[i]; };
        // A level box passes the focus to its time box while that is empty, so the cases that
        // start or end on the level need a time in row 1.
        w->Grid->T0[0]->setText("0.0");
        FocusOn(box(from));
        QCOMPARE(Focused(), box(from));
        Press(key, Qt::ShiftModifier);
        QCOMPARE(Focused(), box(to));
        // Without Shift the arrows stay in the box.
        Press(key);
        QCOMPARE(Focused(), box(to));
    }

    void keysWithinTheWindow_data()
    {
        QTest::addColumn<int>("from");  // 0-44 T0, 100-114 R0
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        const int enter = Qt::Key_Return, down = Qt::Key_Down, up = Qt::Key_Up;
        QTest::newRow("time enter") << 1 << enter << 16;
        QTest::newRow("flow enter") << 16 << enter << 101;
        QTest::newRow("empty flow enter") << 18 << enter << 33;
        QTest::newRow("volume enter") << 31 << enter << 101;
        QTest::newRow("level enter") << 101 << enter << 2;
        QTest::newRow("time down") << 1 << down << 2;
        QTest::newRow("time up") << 1 << up << 0;
        QTest::newRow("flow down") << 16 << down << 17;
        QTest::newRow("volume up") << 31 << up << 30;
        QTest::newRow("level down") << 101 << down << 102;
        QTest::newRow("level up") << 101 << up << 100;
        QTest::newRow("top time up") << 0 << up << 0;
        QTest::newRow("top level up") << 100 << up << 100;
        QTest::newRow("bottom time down") << 14 << down << 14;
        // Tab and Shift+Tab walk the rows as a spreadsheet does.
        const int tab = Qt::Key_Tab, backtab = Qt::Key_Backtab;
        QTest::newRow("time tab") << 1 << tab << 16;
        QTest::newRow("flow tab") << 16 << tab << 31;
        QTest::newRow("volume tab") << 31 << tab << 101;
        QTest::newRow("level tab") << 101 << tab << 2;
        QTest::newRow("volume tab, no time") << 33 << tab << 4;
        QTest::newRow("time backtab") << 1 << backtab << 100;
        QTest::newRow("flow backtab") << 16 << backtab << 1;
        QTest::newRow("level backtab") << 101 << backtab << 31;
        QTest::newRow("top time backtab") << 0 << backtab << 0;
    }
    void keysWithinTheWindow()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        auto box = [this](int i) -> QWidget * { return i >= 100 ? w->Grid->R0[i - 100] : w->Grid->T0[i]; };
        FocusOn(w->Grid->T0[0]);
        typeRow("0", "10", "-1.5");
        typeRow("60", "10", "-1.8");
        typeRow("120", "10", "-1.9");
        FocusOn(box(from));
        QCOMPARE(Focused(), box(from));
        Press(key);
        QCOMPARE(Focused(), box(to));
        QCOMPARE(w->Grid->RowOffset, 0);
        QCOMPARE(w->Grid->Dno[0]->text(), QString("1"));
        QVERIFY(messages().isEmpty());
    }

    void levelBoxWaitsForItsTime()
    {
        FocusOn(w->Grid->R0[3]);
        QCOMPARE(Focused(), w->Grid->T0[3]);
    }

    void enterInTheBottomRowScrolls()
    {
        typeRows(15);
        // Row 15 was the last one visible, so the window moves down by one to make room for row
        // 16: visible index 14 + 1 + offset 1 = 16.
        QCOMPARE(w->Grid->RowOffset, 1);
        QCOMPARE(Focused(), w->Grid->T0[14]);
        QCOMPARE(w->Grid->Dno[14]->text(), QString("16"));
        QCOMPARE(w->Grid->Dno[0]->text(), QString("2"));
        QCOMPARE(w->Grid->T0[14]->text(), QString());
        QCOMPARE(rec().Readings[15].WaterLevel, -1.65f);
        QCOMPARE(w->Grid->R0[13]->text(), QString("-1.650"));  // row 15 as typed
        QCOMPARE(w->Grid->T0[13]->text(), QString("840.0"));
        QVERIFY(w->Grid->VScroll1->isEnabled());
        QCOMPARE(w->Grid->VScroll1->maximum(), 15);
        // The bar's value is the offset plus 14, in other words the bottom record row less one.
        // Offset 1 therefore reads 15.
        QCOMPARE(w->Grid->VScroll1->value(), 15);
        // The empty row 16 on screen is not counted.
        QCOMPARE(rec().ReadingCount, qint16(15));
    }

    void arrowsScrollAtTheEdgesAndKeepWhatWasTyped()
    {
        typeRows(16);  // RowOffset 2 after row 16
        QCOMPARE(w->Grid->RowOffset, 2);
        FocusOn(w->Grid->T0[0]);  // row 3
        Press(Qt::Key_Up);
        // Up in the top row scrolls and leaves the focus where it was on screen, so the same box
        // now shows the row above.
        QCOMPARE(w->Grid->RowOffset, 1);
        QCOMPARE(Focused(), w->Grid->T0[0]);
        QCOMPARE(w->Grid->T0[0]->text(), QString("60.0"));  // now row 2
        FocusOn(w->Grid->T0[14]);  // row 16
        // Typed without Enter: the arrow key itself has to store the value before the boxes are
        // refilled with other rows.
        Type("999");
        Press(Qt::Key_Down);
        // Visible index 14 at offset 1 is record row 16.
        QCOMPARE(rec().Readings[16].ElapsedTime, 999.0f);
        QCOMPARE(w->Grid->RowOffset, 2);
        QCOMPARE(Focused(), w->Grid->T0[14]);
        Press(Qt::Key_Down);  // ScrollMax reached: nothing moves
        QCOMPARE(w->Grid->RowOffset, 2);
        QVERIFY(messages().isEmpty());
    }

    void scrollBarShowsOtherRows()
    {
        typeRows(2);
        QCOMPARE(w->Grid->ScrollMax, 14);  // 15 readings or fewer leave it
        w->NewCommand();
        typeRows(20);
        QCOMPARE(w->Grid->ScrollMax, 20);  // the count of more than 15 readings
        QCOMPARE(w->Grid->VScroll1->maximum(), 20);
        // This index picks the level box that gets the focus after scrolling, hence R0[3] below.
        w->Grid->CurrentGridIndex = 3;
        // 14 is the value for offset 0, with rows 1 to 15 in view.
        w->Grid->VScroll1->setValue(14);
        QCOMPARE(w->Grid->RowOffset, 0);
        QCOMPARE(w->Grid->Dno[0]->text(), QString("1"));
        QCOMPARE(Focused(), w->Grid->R0[3]);
    }

    // Tab from the bottom row's level scrolls as Enter does, and the
    // readings typed on land in the grid, not in the remarks; Ctrl+Tab
    // leaves the grid.
    void tabWalksTheGridAndCtrlTabLeavesIt()
    {
        FocusOn(w->Grid->T0[0]);
        for (int i = 1; i <= 17; ++i)
            for (const QString &s : {QString::number((i - 1) * 60), QString("10"), QString("600"),
                                     QString::number(-1.5 - 0.01 * i)}) {
                Type(s);
                Press(Qt::Key_Tab);
            }
        QCOMPARE(rec().ReadingCount, qint16(17));
        QCOMPARE(rec().Readings[17].WaterLevel, -1.67f);
        QCOMPARE(w->Grid->RowOffset, 3);
        QCOMPARE(Focused(), w->Grid->T0[14]);
        QVERIFY(w->TxtKiji->toPlainText().isEmpty());
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w->Grid->Index(Focused()), -1);
        FocusOn(w->Grid->T0[0]);
        Press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Focused(), static_cast<QWidget *>(w->TxbKyoukai[1]));
        // Shift+Tab in the top row scrolls up to the level above.
        FocusOn(w->Grid->T0[0]);
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w->Grid->RowOffset, 2);
        QCOMPARE(Focused(), w->Grid->R0[0]);
        QVERIFY(messages().isEmpty());
    }

    // Insert makes an empty row that is no reading until its level is typed;
    // the volumes below follow every time step that changes.
    void insertAndDelete()
    {
        fillSection();
        typeRows(5);  // times 0 … 240, flow 10
        const QString k = w->TxbTkeisu[0]->text();
        FocusOn(w->Grid->T0[17]);  // flow rate of visible row 2: record row 3
        QTest::mouseClick(w->Grid->CmdIns, Qt::LeftButton);
        for (QLineEdit *b : {w->Grid->T0[2], w->Grid->T0[17], w->Grid->T0[32], w->Grid->R0[2]})
            QCOMPARE(b->text(), QString());
        QCOMPARE(w->Grid->T0[3]->text(), QString("120.0"));
        QCOMPARE(w->Grid->R0[3]->text(), QString("-1.530"));
        QCOMPARE(Focused(), w->Grid->T0[2]);
        QCOMPARE(rec().ReadingCount, qint16(2));  // the readings end above the empty row
        QVERIFY(rec().DataChanged);

        // Saved as it is, the row is named; the file keeps the readings above it.
        Prompt::scriptMessages({Prompt::Answer::Yes});
        Prompt::scriptFiles({Prompt::Chosen(fx.path("ins.CSE"))});
        w->SaveAsCommand();
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages()[0].Text.startsWith("No.3 の経過時間が空欄のため、次の行は保存されません。\r\nNo.4～No.6"));
        QVERIFY(fx.readFile("ins.CSE").endsWith("\r\n0,10,-1.51\r\n60,10,-1.52\r\n"));

        // Its time typed, its level not yet: still no reading of level 0.
        Prompt::clearRecorded();
        FocusOn(w->Grid->T0[2]);
        TypeEnter("90");
        TypeEnter("20");
        QCOMPARE(w->Grid->T0[32]->text(), QString("600.0"));
        QCOMPARE(w->Grid->T0[33]->text(), QString("300.0"));  // row 4: 10 over 120 - 90
        QCOMPARE(Focused(), w->Grid->R0[2]);
        QCOMPARE(w->Grid->R0[2]->text(), QString());
        Prompt::scriptMessages({Prompt::Answer::No});
        w->SaveCommand();
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages()[0].Text.startsWith("No.3 の孔内水位が空欄のため、次の行は保存されません。\r\nNo.3～No.6"));
        QCOMPARE(Focused(), w->Grid->T0[2]);

        // Its level typed: a reading like the others.
        FocusOn(w->Grid->R0[2]);
        TypeEnter("-1.525");
        QCOMPARE(rec().ReadingCount, qint16(6));
        QCOMPARE(w->TxbTkeisu[0]->text(), k);  // the last reading is the same
        Prompt::clearRecorded();
        w->SaveCommand();
        QVERIFY(messages().isEmpty());
        QVERIFY(fx.readFile("ins.CSE").contains("60,10,-1.52\r\n90,20,-1.525\r\n120,10,-1.53\r\n"));

        // Delete: the row that moves up takes its new step.
        rec().DataChanged = false;
        FocusOn(w->Grid->T0[2]);
        QTest::mouseClick(w->Grid->CmdDel, Qt::LeftButton);
        QCOMPARE(w->Grid->R0[2]->text(), QString("-1.530"));
        QCOMPARE(w->Grid->T0[32]->text(), QString("600.0"));  // 10 over 120 - 60
        QCOMPARE(rec().Readings[3].Volume, 600.0f);
        QCOMPARE(Focused(), w->Grid->R0[2]);
        QVERIFY(rec().DataChanged);
        FocusOn(w->Grid->T0[2]);
        QTest::mouseClick(w->Grid->CmdDel, Qt::LeftButton);  // row 3 of 5
        QCOMPARE(w->Grid->T0[2]->text(), QString("180.0"));
        QCOMPARE(w->Grid->T0[32]->text(), QString("1200.0"));
        QCOMPARE(w->Grid->T0[3]->text(), QString("240.0"));
        QCOMPARE(w->Grid->T0[4]->text(), QString());
    }

    // A unit change converts the rows below an inserted row too: they are
    // the user's readings, counted again once the row is filled in.
    void unitChangeConvertsTheRowsBelowAnInsertedRow()
    {
        MdlMelko().Settings.UnitConversion = 1;
        typeRows(3);  // 0, 60, 120 s
        FocusOn(w->Grid->T0[1]);
        QTest::mouseClick(w->Grid->CmdIns, Qt::LeftButton);
        QCOMPARE(rec().ReadingCount, qint16(1));
        w->OptTani[4]->click();  // minutes
        QCOMPARE(rec().Readings[3].ElapsedTime, 1.0f);
        QCOMPARE(rec().Readings[4].ElapsedTime, 2.0f);
        QCOMPARE(rec().Readings[4].FlowRate, 600.0f);
        QCOMPARE(w->Grid->T0[3]->text(), QString("2.0"));
    }

    // Rows picked by their numbers stay picked while the grid scrolls, and
    // a pick may span the whole table.
    void selectionSpansTheTable_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("click, scroll bar, Shift+click") << "shift click" << 2 << 25;
        QTest::newRow("Shift+Down past the bottom row") << "shift down" << 14 << 25;
        QTest::newRow("Shift+Up past the top row") << "shift up" << 3 << 12;
        QTest::newRow("Ctrl+A") << "ctrl a" << 1 << 25;
        QTest::newRow("the numbers' menu") << "menu" << 1 << 25;
        QTest::newRow("mouse wheel, Shift+click") << "wheel" << 2 << 20;
    }
    void selectionSpansTheTable()
    {
        QFETCH(QString, how);
        typeRows(25);
        w->Grid->VScroll1->setValue(14);
        QTest::mouseClick(w->Grid->Dno[1], Qt::LeftButton);  // row 2
        if (how == "shift click") {
            for (int i = 0; i < 10; ++i)
                QTest::mouseClick(w->Grid->VScroll1, Qt::LeftButton, Qt::NoModifier,
                                  QPoint(w->Grid->VScroll1->width() / 2, w->Grid->VScroll1->height() - 3));
            QCOMPARE(w->Grid->RowOffset, 10);
            QCOMPARE(w->Grid->SelectionFirst(), 2);  // still picked, out of view
            QTest::mouseClick(w->Grid->Dno[14], Qt::LeftButton, Qt::ShiftModifier);
        } else if (how == "shift down") {
            QTest::mouseClick(w->Grid->Dno[13], Qt::LeftButton);  // row 14
            for (int i = 0; i < 30; ++i)
                Press(Qt::Key_Down, Qt::ShiftModifier);
            QCOMPARE(w->Grid->RowOffset, 10);
        } else if (how == "shift up") {
            w->Grid->VScroll1->setValue(24);
            QTest::mouseClick(w->Grid->Dno[1], Qt::LeftButton);  // row 12
            for (int i = 0; i < 9; ++i)
                Press(Qt::Key_Up, Qt::ShiftModifier);
            QCOMPARE(w->Grid->RowOffset, 2);
        } else if (how == "ctrl a") {
            Press(Qt::Key_A, Qt::ControlModifier);
        } else if (how == "menu") {
            QTimer::singleShot(0, [] {
                QWidget *menu = QApplication::activePopupWidget();
                QVERIFY(menu);
                QTest::keyClick(menu, Qt::Key_A);
            });
            QTest::mouseClick(w->Grid->Dno[1], Qt::RightButton);
            // The offscreen platform leaves the window inactive after a menu.
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
        } else if (how == "wheel") {
            QWheelEvent wheel(QPointF(5, 5), w->Grid->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w->Grid->T0[3], &wheel);
            QApplication::sendEvent(w->Grid->T0[3], &wheel);
            QCOMPARE(w->Grid->RowOffset, 6);
            QTest::mouseClick(w->Grid->Dno[13], Qt::LeftButton, Qt::ShiftModifier);  // row 20
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->Grid));
        QTEST(w->Grid->SelectionFirst(), "first");
        QTEST(w->Grid->SelectionLast(), "last");
        Press(Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QGuiApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
        QFETCH(int, first);
        QFETCH(int, last);
        QCOMPARE(lines.size(), last - first + 2);  // the heads, then the rows
        QVERIFY(lines[1].startsWith(QString::number((first - 1) * 60) + "\t"));
        QVERIFY(lines.last().startsWith(QString::number((last - 1) * 60) + "\t"));
    }

    // A changed time: the volume of its row and of the row below follow, on
    // screen and in the record, as the file read back would give them.
    void volumesFollowAChangedTime_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("below");
        QTest::newRow("row 3 later") << 3 << "150" << "900.0" << "300.0";
        QTest::newRow("row 3 earlier") << 3 << "90" << "300.0" << "900.0";
        QTest::newRow("last row") << 5 << "300" << "1200.0" << "";
    }
    void volumesFollowAChangedTime()
    {
        QFETCH(int, row);
        QFETCH(QString, time);
        typeRows(5);
        FocusOn(w->Grid->T0[row - 1]);
        TypeEnter(time);
        QTEST(w->Grid->T0[30 + row - 1]->text(), "volume");
        QTEST(w->Grid->T0[30 + row]->text(), "below");
        Prompt::scriptFiles({Prompt::Chosen(fx.path("t.CSE"))});
        w->SaveAsCommand();
        const std::vector<Reading> shown = rec().Readings;
        Prompt::scriptFiles({Prompt::Chosen(fx.path("t.CSE"))});
        w->OpenCommand();
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(rec().Readings[size_t(r)].Volume, shown[size_t(r)].Volume);
    }
};

// The end of the table: MaxData 20 from the settings file.
class TstGridLimit : public QObject {
    Q_OBJECT
    WindowFixture fx;
    FrmMelkoMa *w = nullptr;
    TestRecord &rec() { return MdlMelko().Record; }
    // Each test picks its own table size, so this is called from the tests instead of an init().
    // The settings file must exist before the window starts, as the size is read from it then.
    void start(int maxData)
    {
        fx.writeFile("CSTSET.INI", Cp932Lines({QString("MaxData=%1").arg(maxData)}));
        w = fx.start();
        Prompt::scriptMessages({});
        Prompt::clearRecorded();
    }
    void typeRows(int n)
    {
        FocusOn(w->Grid->T0[0]);
        for (int i = 1; i <= n; ++i) {
            TypeEnter(QString::number((i - 1) * 60));
            TypeEnter("10");
            TypeEnter(QString::number(-1.5 - 0.01 * i));
        }
    }

private slots:
    void cleanup() { fx.w.reset(); }

    void fullTableStopsAndSaysWhy()
    {
        start(20);
        QCOMPARE(rec().maxData(), 20);
        typeRows(20);
        QCOMPARE(rec().ReadingCount, qint16(20));
        QCOMPARE(w->Grid->RowOffset, 5);  // rows 6 to 20 shown
        // There is no row 21 to go to, so Enter leaves the focus in the last level box and raises
        // the message.
        QCOMPARE(Focused(), w->Grid->R0[14]);
        QCOMPARE(rec().Readings[20].WaterLevel, -1.7f);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QVERIFY(Prompt::recordedMessages()[0].Text.contains("最大データ数（20）"));
        // One more than MaxData, since rows are numbered from 1 and index 0 is extra. It must not
        // grow when typing or inserting at the limit.
        QCOMPARE(int(rec().Readings.size()), 21);

        // Down at the end of a full table reports the limit again and does not scroll.
        Press(Qt::Key_Down);
        QCOMPARE(w->Grid->RowOffset, 5);
        QCOMPARE(Prompt::recordedMessages().size(), 2);
        QCOMPARE(w->Grid->VScroll1->maximum(), 19);  // the bottom row stays row 20

        QTest::mouseClick(w->Grid->CmdIns, Qt::LeftButton);
        QCOMPARE(Prompt::recordedMessages().size(), 3);
        QVERIFY(Prompt::recordedMessages()[2].Text.contains("行を挿入できません"));
        // Inserting would push row 20, at time 19 * 60 = 1140, off the end, so the insert is
        // refused and the row survives.
        QCOMPARE(w->Grid->T0[14]->text(), QString("1140.0"));  // row 20 stays
        QCOMPARE(int(rec().Readings.size()), 21);

        // Delete then Insert works again and never reaches past row 20.
        FocusOn(w->Grid->T0[0]);
        // At offset 5 the top box is row 6. Deleting it moves the later rows up and frees row 20;
        // the insert then pushes 1140 back into row 20 without a further message.
        QTest::mouseClick(w->Grid->CmdDel, Qt::LeftButton);
        QCOMPARE(w->Grid->T0[14]->text(), QString());
        QTest::mouseClick(w->Grid->CmdIns, Qt::LeftButton);
        QCOMPARE(Prompt::recordedMessages().size(), 3);
        QCOMPARE(w->Grid->T0[14]->text(), QString("1140.0"));
        QCOMPARE(int(rec().Readings.size()), 21);
    }

    void smallTableDisablesTheRowsBeyond()
    {
        // The settings file refuses tables under 15 rows; a table made
        // smaller in memory still never lets the grid past its end.
        start(100);
        MdlMelko().Settings.MaxData = 10;
        // The changed setting reaches the record with a new table, as the next check shows.
        w->NewCommand();
        QCOMPARE(rec().maxData(), 10);
        // Index 9 is row 10, the last one the table has; the boxes after it are switched off
        // although the window has room for 15.
        QVERIFY(w->Grid->T0[9]->isEnabled());
        QVERIFY(!w->Grid->T0[10]->isEnabled());
        QVERIFY(!w->Grid->R0[14]->isEnabled());
        typeRows(10);
        QCOMPARE(rec().ReadingCount, qint16(10));
        // The end is met inside the window, without scrolling: the focus stays on row 10 and one
        // message appears.
        QCOMPARE(Focused(), w->Grid->R0[9]);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
    }
};

// Written out because QTEST_MAIN runs a single test class. The application object must exist
// before any window is made.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int status = 0;
    {
        // The braces destroy the first test object, with its window fixture, before the second is
        // created. The results are combined with |=, so a failure in either class gives a nonzero
        // exit status.
        TstGrid t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TstGridLimit t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
#include "tst_grid.moc"
