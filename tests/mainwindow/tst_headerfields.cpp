// The header fields as a user fills them in: the Enter/Down/Up chains,
// what is stored and when, formatting on leaving, the aquifer class chosen
// from the boundary distances, and which clicks mark the record changed.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "support_window.h"
#include "record/mdlmelko.h"

// Drives a live main window with simulated keys and clicks, then compares the focused widget, the
// text a box shows and the value the global record holds. Qt Test calls init before each test
// function and each data row, so every case starts on a new window from the fixture, and cleanup
// destroys it afterwards. Most cases put the focus on one box, type, and let Enter carry the focus
// on, so a later Type often goes to a box that no line names. Data functions fill the tables that
// the test of the same name fetches row by row.
class TstHeaderFields : public QObject {
    Q_OBJECT
    WindowFixture fx;
    // Borrowed from the fixture, which owns the window. It dangles after cleanup until init
    // assigns it again.
    FrmMelkoMa *w = nullptr;
    // Returns a reference into the process-wide state, so a read sees what the window has just
    // stored and a write goes round the window.
    TestRecord &rec() { return MdlMelko().Record; }

    QWidget *byName(const QString &n)
    {
        // Position i here belongs to position i in widgets, so a new box has to go into the same
        // place in both lists. "PWL3" is found at 9, and widgets[9] is TxbPWL[3].
        static const QStringList names = {"WName0", "WName1", "Sikenbi", "Jikoku", "Sikensya", "PWL5", "Tdep0",
                                          "Tdep1", "PWL1", "PWL3", "PWL2", "Kyoukai0", "Kyoukai1", "T0_0", "R0_14",
                                          "T0_14"};
        // Built on each call because every test has a new window. Only the names can be static;
        // static pointers would outlive their widgets.
        QWidget *widgets[] = {w->TxbWName[0], w->TxbWName[1], w->TxbSikenbi, w->TxbJikoku, w->TxbSikensya,
                              w->TxbPWL[5], w->TxbTdep[0], w->TxbTdep[1], w->TxbPWL[1], w->TxbPWL[3],
                              w->TxbPWL[2], w->TxbKyoukai[0], w->TxbKyoukai[1], w->Grid->T0[0], w->Grid->R0[14], w->Grid->T0[14]};
        const int i = int(names.indexOf(n));
        // indexOf gives -1 for an unknown name, which must not reach the array.
        return i < 0 ? nullptr : widgets[i];
    }

private slots:
    void init() { w = fx.start(); }
    void cleanup() { fx.w.reset(); }

    void enterWalksTheWholeHeader()
    {
        FocusOn(w->TxbWName[0]);
        // These are the stops after the start box: the first Enter leaves WName0 and must reach
        // WName1, and the thirteenth reaches the first time box of the grid. The level boxes come
        // in the order 1, 3, 2, not by index.
        const QStringList order = {"WName1", "Sikenbi", "Jikoku", "Sikensya", "PWL5", "Tdep0", "Tdep1",
                                   "PWL1", "PWL3", "PWL2", "Kyoukai0", "Kyoukai1", "T0_0"};
        // The focus is not reset inside the loop, so each press starts where the previous one
        // ended. The first wrong stop ends the test, because QCOMPARE returns on failure.
        for (const QString &n : order) {
            Enter();
            QCOMPARE(Focused(), byName(n));
        }
    }

    void downWalksTheHeaderLikeEnter()
    {
        // Only the top of the section goes straight on to the diameter.
        FocusOn(w->TxbWName[0]);
        // The same chain without Tdep1, which leaves twelve stops.
        const QStringList order = {"WName1", "Sikenbi", "Jikoku", "Sikensya", "PWL5", "Tdep0",
                                   "PWL1", "PWL3", "PWL2", "Kyoukai0", "Kyoukai1", "T0_0"};
        for (const QString &n : order) {
            Press(Qt::Key_Down);
            QCOMPARE(Focused(), byName(n));
        }
    }

    // Each row is a single key press from a box focused directly. Up is not simply Down reversed:
    // Down from Jikoku reaches Sikensya, but Up from Sikensya passes over Jikoku to Sikenbi. Both
    // Tdep boxes go up to PWL5.
    void arrowKeys_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("Tdep0 Down skips Tdep1") << "Tdep0" << int(Qt::Key_Down) << "PWL1";
        QTest::newRow("Tdep0 Enter") << "Tdep0" << int(Qt::Key_Return) << "Tdep1";
        QTest::newRow("WName1 Down") << "WName1" << int(Qt::Key_Down) << "Sikenbi";
        QTest::newRow("Kyoukai1 Down") << "Kyoukai1" << int(Qt::Key_Down) << "T0_0";
        // The first level box is empty without a time: the focus goes on to the time box.
        QTest::newRow("WName0 Up to the grid") << "WName0" << int(Qt::Key_Up) << "T0_14";
        QTest::newRow("WName1 Up") << "WName1" << int(Qt::Key_Up) << "WName0";
        QTest::newRow("Sikenbi Up") << "Sikenbi" << int(Qt::Key_Up) << "WName1";
        QTest::newRow("Jikoku Up") << "Jikoku" << int(Qt::Key_Up) << "Sikenbi";
        QTest::newRow("Tdep0 Up") << "Tdep0" << int(Qt::Key_Up) << "PWL5";
        QTest::newRow("Sikensya Up skips the time") << "Sikensya" << int(Qt::Key_Up) << "Sikenbi";
        QTest::newRow("PWL5 Up") << "PWL5" << int(Qt::Key_Up) << "Sikensya";
        QTest::newRow("Tdep1 Up") << "Tdep1" << int(Qt::Key_Up) << "PWL5";
        QTest::newRow("PWL1 Up") << "PWL1" << int(Qt::Key_Up) << "Tdep0";
        QTest::newRow("PWL3 Up") << "PWL3" << int(Qt::Key_Up) << "PWL1";
        QTest::newRow("PWL2 Up") << "PWL2" << int(Qt::Key_Up) << "PWL3";
        QTest::newRow("Kyoukai0 Up") << "Kyoukai0" << int(Qt::Key_Up) << "PWL2";
        QTest::newRow("Kyoukai1 Up") << "Kyoukai1" << int(Qt::Key_Up) << "Kyoukai0";
    }
    void arrowKeys()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        FocusOn(byName(from));
        Press(key);
        QCOMPARE(Focused(), byName(to));
    }

    void upIntoAFilledLevelBoxStaysThere()
    {
        // A time in the last row is what lets R0[14] keep the focus. With that time empty, the
        // same key ends in T0[14], as the arrowKeys table expects.
        w->Grid->T0[14]->setText("10");
        FocusOn(w->TxbWName[0]);
        Press(Qt::Key_Up);
        QCOMPARE(Focused(), w->Grid->R0[14]);
    }

    void focusSelectsTheTextAndDisablesTheGridButtons()
    {
        // Starts in the grid so that the buttons are seen enabled first; otherwise finding them
        // disabled later would prove nothing about the focus change.
        FocusOn(w->Grid->T0[0]);
        QVERIFY(w->Grid->CmdIns->isEnabled());
        w->TxbPWL[1]->setText("0.066");
        FocusOn(w->TxbPWL[1]);
        QCOMPARE(w->TxbPWL[1]->selectedText(), QString("0.066"));
        QVERIFY(!w->Grid->CmdIns->isEnabled());
        QVERIFY(!w->Grid->CmdDel->isEnabled());
        w->TxbWName[0]->setEditText("現場");
        FocusOn(w->TxbWName[0]);
        // An editable combo box keeps its selection in the inner line edit, so the check has to go
        // there.
        QCOMPARE(w->TxbWName[0]->lineEdit()->selectedText(), QString("現場"));
        // The remarks put the caret at the start and take Enter as a line break.
        FocusOn(w->Grid->T0[0]);
        FocusOn(w->TxtKiji);
        QVERIFY(!w->Grid->CmdIns->isEnabled());
        Type("a");
        Enter();
        Type("b");
        QCOMPARE(w->TxtKiji->toPlainText(), QString("a\nb"));
        QCOMPARE(rec().Remarks, QString());  // only on leaving
        QCOMPARE(Focused(), w->TxtKiji);
        // Moving the focus to another box is what stores the remarks; until then the record still
        // holds the empty text.
        FocusOn(w->TxbJikoku);
        QCOMPARE(rec().Remarks, QString("a\nb"));
    }

    void clickSelectsTheWholeText()
    {
        // Clicking into "0.00" and typing 5 must give 5.
        QTest::mouseClick(w->TxbTdep[0], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Lets queued events run before the selection is read, so that a selection made after the
        // click itself is seen too.
        QCoreApplication::processEvents();
        QCOMPARE(Focused(), static_cast<QWidget *>(w->TxbTdep[0]));
        QCOMPARE(w->TxbTdep[0]->selectedText(), QString("0.00"));
        // The click goes to the inner line edit, the part of the combo box where the text is.
        QTest::mouseClick(w->TxbWName[1]->lineEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCoreApplication::processEvents();
        QCOMPARE(w->TxbWName[1]->lineEdit()->selectedText(), w->TxbWName[1]->currentText());
        QTest::mouseClick(w->Grid->T0[0], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCoreApplication::processEvents();
        Type("5");
        QCOMPARE(w->Grid->T0[0]->text(), QString("5"));
    }

    void depthIsFormattedAndEvaluatedOnlyWithASection()
    {
        FocusOn(w->TxbTdep[0]);
        Type("5");
        QCOMPARE(rec().SectionDepth[0], 5.0f);  // stored as typed
        Enter();
        QCOMPARE(w->TxbTdep[0]->text(), QString("5.00"));
        // Bottom still 0.00: nothing evaluated, the graph untouched.
        rec().Readings[1].WaterLevel = -1.5f;
        // Enter has moved the focus to TxbTdep[1], so this is the bottom depth. Only the leading
        // number of "4x" counts, and the record has it before the box is left.
        Type("4x");
        QCOMPARE(rec().SectionDepth[1], 4.0f);
        Enter();
        QCOMPARE(w->TxbTdep[1]->text(), QString("4.00"));  // the number it stores, not the letters
        // Both depths are filled now, but 5 down to 4 is no section, so the level of -1.5 planted
        // above still has no effect on the axis.
        QCOMPARE(rec().LevelAxisBottom, 0.0f);
        FocusOn(w->TxbTdep[1]);
        Type("6");
        Enter();
        // From 5 to 6 the bottom lies below the top. The evaluation runs, takes in the planted
        // -1.5 and puts the end of the axis at -2.
        QCOMPARE(rec().LevelAxisBottom, -2.0f);  // evaluated now
    }

    void numbersStoreTheirLeadingNumber()
    {
        FocusOn(w->TxbPWL[1]);
        Type("abc");
        QCOMPARE(rec().HoleDiameter, 0.0f);
        Enter();
        QCOMPARE(w->TxbPWL[1]->text(), QString("0.000"));  // letters store 0 and show it
        QCOMPARE(Focused(), w->TxbPWL[3]);
        FocusOn(w->TxbPWL[1]);
        // The diameter shows three decimals, so .0655 becomes 0.066. QCOMPARE allows floats only a
        // tiny relative difference, so a record still holding 0.0655 would fail below.
        Type(".0655");
        Enter();
        QCOMPARE(w->TxbPWL[1]->text(), QString("0.066"));
        QCOMPARE(rec().HoleDiameter, 0.066f);  // the rounded text stored itself again
        QCOMPARE(Focused(), w->TxbPWL[3]);
        // Typed into the pipe top box, which Enter has just reached. It shows two decimals, while
        // the equilibrium level after it shows three and keeps its sign.
        Type("1.5");
        Enter();
        QCOMPARE(w->TxbPWL[3]->text(), QString("1.50"));
        QCOMPARE(rec().PipeTopHeight, 1.5f);
        Type("-2.1");
        Enter();
        QCOMPARE(w->TxbPWL[2]->text(), QString("-2.100"));
        QCOMPARE(rec().EquilibriumLevel, -2.1f);
    }

    // A number beyond single precision stores 0 and shows it, as any text
    // that is no number does; the grid's flow box is no different.
    void numbersBeyondSinglePrecision_data()
    {
        QTest::addColumn<int>("box");  // 0 diameter, 1 level, 2 pipe top, 3 top of section, 4 first flow rate
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // A float ends near 3.4e38, so 1e39 fits a double but not a float, while 1E+400 is beyond
        // a double as well. The rows therefore cover a failure in either conversion.
        QTest::newRow("diameter 1e39") << 0 << "1e39" << "0.000";
        QTest::newRow("level -1E+39") << 1 << "-1E+39" << "0.000";
        QTest::newRow("pipe top beyond double") << 2 << "1E+400" << "0.00";
        QTest::newRow("section top 1e39") << 3 << "1e39" << "0.00";
        QTest::newRow("flow rate 1e39") << 4 << "1e39" << "0.0";
    }
    void numbersBeyondSinglePrecision()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // The box number indexes both arrays, so their order must stay the same. T0[15] is the
        // flow box that belongs to Readings[1].
        QLineEdit *boxes[] = {w->TxbPWL[1], w->TxbPWL[2], w->TxbPWL[3], w->TxbTdep[0], w->Grid->T0[15]};
        float *stored[] = {&rec().HoleDiameter, &rec().EquilibriumLevel, &rec().PipeTopHeight,
                           &rec().SectionDepth[0], &rec().Readings[1].FlowRate};
        // The flow rate first gets a time of 0 in T0[0]; the header boxes need no such
        // preparation.
        if (box == 4) {
            FocusOn(w->Grid->T0[0]);
            TypeEnter("0");
        }
        FocusOn(boxes[box]);
        // A valid 2 goes in first, so that the 0 at the end shows the record was overwritten and
        // not merely left at its default.
        TypeEnter("2");
        QCOMPARE(*stored[box], 2.0f);
        FocusOn(boxes[box]);
        TypeEnter(text);
        QCOMPARE(boxes[box]->text(), shown);
        QCOMPARE(*stored[box], 0.0f);
    }

    void textsAreStoredOnChangeOrOnLeaving()
    {
        // Time, weather and tester reach the record while they are typed. The survey name further
        // down is the exception.
        FocusOn(w->TxbJikoku);
        Type("10:30");
        QCOMPARE(rec().TestTime, QString("10:30"));
        FocusOn(w->TxbPWL[5]);
        Type("晴れ");
        QCOMPARE(rec().Weather, QString("晴れ"));
        FocusOn(w->TxbSikensya);
        Type("山田");
        QCOMPARE(rec().Tester, QString("山田"));
        FocusOn(w->TxbWName[0]);
        Type("第一工区");
        QCOMPARE(rec().SurveyName, QString());  // only on leaving
        Enter();
        QCOMPARE(rec().SurveyName, QString("第一工区"));
        // The first index of Entries picks the list, 0 for survey names and 2 for testers; the
        // second is the place in it, with the latest name at 0.
        QCOMPARE(w->History.Entries[0][0], QString("第一工区"));
        QCOMPARE(w->TxbWName[0]->count(), 1);
        QCOMPARE(w->TxbSikensya->count(), 1);  // the tester was left too
        // Updating the list on leaving must not disturb the text in the box.
        QCOMPARE(w->TxbWName[0]->currentText(), QString("第一工区"));
    }

    void choosingFromTheListsStoresAndMarks()
    {
        // The history and the combo boxes are filled separately here, so both need the same names
        // in the same order.
        w->History.Entries[2][0] = "佐藤";
        w->History.Entries[2][1] = "山田";
        w->History.Entries[0][0] = "工区A";
        w->TxbSikensya->addItems({"佐藤", "山田"});
        w->TxbWName[0]->addItem("工区A");
        rec().DataChanged = false;
        w->TxbSikensya->setCurrentIndex(1);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test emits it by hand.
        emit w->TxbSikensya->activated(1);
        QCOMPARE(rec().Tester, QString("山田"));
        QVERIFY(rec().DataChanged);
        rec().DataChanged = false;
        w->TxbWName[0]->setCurrentIndex(0);
        emit w->TxbWName[0]->activated(0);
        QVERIFY(rec().DataChanged);
        QCOMPARE(rec().SurveyName, QString());  // the survey name waits for leaving
        // Leaving the tester box moves the chosen name to the top of its list.
        FocusOn(w->TxbSikensya);
        FocusOn(w->TxbJikoku);
        // The list goes from 佐藤, 山田 to 山田, 佐藤: the name is moved, not added a second time, and
        // stays the current text.
        QCOMPARE(w->TxbSikensya->itemText(0), QString("山田"));
        QCOMPARE(w->TxbSikensya->itemText(1), QString("佐藤"));
        QCOMPARE(w->TxbSikensya->currentText(), QString("山田"));
    }

    void typedNamesAreNotCompletedFromTheList()
    {
        // The list only offers older names: what is typed is what is stored.
        w->History.Entries[0][0] = "工区A";
        w->TxbWName[0]->addItem("工区A");
        w->History.Entries[2][0] = "Suzuki";
        w->TxbSikensya->addItem("Suzuki");
        // The first item added to an empty combo box becomes current and fills the edit text, so
        // both boxes are blanked before typing.
        w->TxbWName[0]->setEditText(QString());
        w->TxbSikensya->setEditText(QString());
        FocusOn(w->TxbJikoku);
        FocusOn(w->TxbWName[0]);
        // Typed in two steps because completion acts on each key. "工" alone already matches the
        // start of the listed "工区A".
        Type("工");
        Type("区");
        QCOMPARE(w->TxbWName[0]->currentText(), QString("工区"));
        Enter();
        QCOMPARE(rec().SurveyName, QString("工区"));
        FocusOn(w->TxbSikensya);
        // Lower case on purpose: Qt's default completion for an editable combo box ignores case
        // and would offer "Suzuki" here.
        Type("su");
        QCOMPARE(rec().Tester, QString("su"));
        Enter();
        QCOMPARE(w->TxbSikensya->currentText(), QString("su"));
        QCOMPARE(w->TxbSikensya->itemText(0), QString("su"));
    }

    void distancesAreStoredOnlyOnLeaving()
    {
        rec().DataChanged = false;
        FocusOn(w->TxbKyoukai[0]);
        Type("1.5");
        QVERIFY(rec().DataChanged);
        // Typing marks the record at once, although the distance itself is still missing from it.
        // Distances are kept as text, so what arrives on leaving is the formatted "1.50".
        QCOMPARE(rec().BoundaryDistance[0], QString());
        Enter();
        QCOMPARE(rec().BoundaryDistance[0], QString("1.50"));
        QCOMPARE(w->TxbKyoukai[0]->text(), QString("1.50"));
    }

    void aquiferClassFromTheDistances_data()
    {
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<int>("cls");
        // The row names measure the distances against a diameter of about 0.066: 0.2 is 3.0 D,
        // 0.25 is 3.8 D and 0.3 is 4.5 D. Class 1 is the choice from 4 D upwards, and this row
        // gets it although its upper distance stays below that.
        QTest::newRow("3.0 D and 4.5 D") << "0.2" << "0.3" << 1;
        QTest::newRow("3.0 D and 3.8 D") << "0.2" << "0.25" << 0;
        QTest::newRow("both far") << "5" << "10" << 1;
        QTest::newRow("negative, near") << "-0.1" << "0.1" << 0;
    }
    void aquiferClassFromTheDistances()
    {
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QFETCH(int, cls);
        // Start from the other class, so that the choice must change it.
        w->OptWR[1 - cls]->setChecked(true);
        FocusOn(w->TxbKyoukai[0]);
        TypeEnter(upper);
        // Both values of cls occur in the table, so this also shows that checking a button from
        // code reaches the record.
        QCOMPARE(rec().AquiferClass, qint16(1 - cls));  // the other box is still empty
        TypeEnter(lower);
        QCOMPARE(rec().AquiferClass, qint16(cls));
        QVERIFY(w->OptWR[cls]->isChecked());
        QCOMPARE(rec().BoundaryDistance[0], w->TxbKyoukai[0]->text());
        // Typed values such as "5" have no point, so finding one shows that the formatted text was
        // stored.
        QVERIFY(rec().BoundaryDistance[0].contains('.'));
    }

    void emptyDistanceLeavesTheClass()
    {
        w->OptWR[0]->setChecked(true);
        // The lower distance is filled first. At 0.3 it would be far enough for class 1, so a
        // class still at 0 shows that one distance alone decides nothing.
        FocusOn(w->TxbKyoukai[1]);
        TypeEnter("0.3");
        FocusOn(w->TxbKyoukai[0]);
        Enter();
        QCOMPARE(rec().BoundaryDistance[0], QString());
        QCOMPARE(rec().BoundaryDistance[1], QString("0.30"));
        QCOMPARE(rec().AquiferClass, qint16(0));
    }

    void whichClicksMarkTheRecordChanged()
    {
        struct Click {
            QRadioButton *button;
            bool changes;
        } clicks[] = {{w->OptHkTime[1], false}, {w->OptJGSver[1], false}, {w->OptPackr[1], true},
                      {w->OptWR[0], true}, {w->OptTani[1], true}};
        for (const Click &c : clicks) {
            // The flag is not cleared by a later click, so it is reset for each button; otherwise
            // the first marking click would hide the result of the next.
            rec().DataChanged = false;
            QTest::mouseClick(c.button, Qt::LeftButton);
            QVERIFY(c.button->isChecked());
            QCOMPARE(rec().DataChanged, c.changes);
        }
        // A click that leaves the record unmarked still stores its choice: the timing goes into
        // the record, the sheet version into the settings.
        QCOMPARE(rec().EquilibriumTiming, qint16(1));
        QCOMPARE(MdlMelko().Settings.SheetVersion, qint16(1));
        QCOMPARE(rec().TestMethod, qint16(1));
        rec().DataChanged = false;
        FocusOn(w->TxbJikoku);
        Type("9");
        QVERIFY(rec().DataChanged);
    }

    void leavingAnUnchangedNameDoesNotMarkTheRecord()
    {
        // Record and box are given the same name directly, so leaving the box finds nothing to
        // change. The name still enters the history.
        rec().SurveyName = "既存";
        w->TxbWName[0]->setEditText("既存");
        rec().DataChanged = false;
        FocusOn(w->TxbWName[0]);
        Enter();
        QVERIFY(!rec().DataChanged);
        QCOMPARE(w->History.Entries[0][0], QString("既存"));
    }
};

// The test class is declared in this source file, so its moc output has to be included below for
// the Q_OBJECT parts to link.
QTEST_MAIN(TstHeaderFields)
#include "tst_headerfields.moc"
