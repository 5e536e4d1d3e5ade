// The readings grid as a user types into it: the row-1 and row-2 entries,
// the method question, refused times, flow and volume derived from each
// other, the Shift+arrow moves, scrolling at the bottom, Insert and Delete,
// and the end of the table at MaxData.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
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
    void typeRows(int n)
    {
        FocusOn(w->Grid->T0[0]);
        for (int i = 1; i <= n; ++i)
            typeRow(QString::number((i - 1) * 60), "10", QString::number(-1.5 - 0.01 * i));
    }
    QList<Prompt::MessageRequest> messages() { return Prompt::recordedMessages(); }

private slots:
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
        QCOMPARE(w->Grid->T0[31]->text(), QString("600.0"));
        QCOMPARE(rec().ReadingCount, qint16(2));
        QVERIFY(!w->TxbTkeisu[0]->text().isEmpty());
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
        w->OptPackr[1]->setChecked(true);
        Prompt::scriptMessages({Prompt::Answer::No});
        FocusOn(w->Grid->T0[0]);
        typeRow("0", "10", "-1.5");
        typeRow("60", "10", "-1.8");
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].Text, QString("揚水法に変更しますか。"));
    }

    void earlierTimeIsRefused()
    {
        FocusOn(w->Grid->T0[0]);
        typeRow("0", "10", "-1.5");
        typeRow("60", "10", "-1.8");
        TypeEnter("30");
        QCOMPARE(w->Grid->T0[2]->text(), QString());
        QCOMPARE(Focused(), w->Grid->T0[17]);
    }

    void volumeGivesFlowRate()
    {
        FocusOn(w->Grid->T0[0]);
        typeRow("0", "10", "-1.5");
        TypeEnter("60");
        Enter();  // no flow rate: on to the volume box
        QCOMPARE(Focused(), w->Grid->T0[31]);
        TypeEnter("300");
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
        QTest::newRow("time left") << 0 << int(Qt::Key_Left) << 100;
        QTest::newRow("flow left") << 15 << int(Qt::Key_Left) << 0;
        QTest::newRow("volume left") << 30 << int(Qt::Key_Left) << 15;
        QTest::newRow("level left") << 100 << int(Qt::Key_Left) << 0;
        QTest::newRow("level right") << 100 << int(Qt::Key_Right) << 0;
    }
    void shiftArrows()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        auto box = [this](int i) -> QWidget * { return i >= 100 ? w->Grid->R0[i - 100] : w->Grid->T0[i]; };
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
        QCOMPARE(w->Grid->VScroll1->value(), 15);
        QCOMPARE(rec().ReadingCount, qint16(15));
    }

    void arrowsScrollAtTheEdgesAndKeepWhatWasTyped()
    {
        typeRows(16);  // RowOffset 2 after row 16
        QCOMPARE(w->Grid->RowOffset, 2);
        FocusOn(w->Grid->T0[0]);  // row 3
        Press(Qt::Key_Up);
        QCOMPARE(w->Grid->RowOffset, 1);
        QCOMPARE(Focused(), w->Grid->T0[0]);
        QCOMPARE(w->Grid->T0[0]->text(), QString("60.0"));  // now row 2
        FocusOn(w->Grid->T0[14]);  // row 16
        Type("999");
        Press(Qt::Key_Down);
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
        w->Grid->CurrentGridIndex = 3;
        w->Grid->VScroll1->setValue(14);
        QCOMPARE(w->Grid->RowOffset, 0);
        QCOMPARE(w->Grid->Dno[0]->text(), QString("1"));
        QCOMPARE(Focused(), w->Grid->R0[3]);
    }

    void insertAndDelete()
    {
        typeRows(5);
        FocusOn(w->Grid->T0[17]);  // flow rate of visible row 2: record row 3
        // What the rows hold afterwards is the table's own matter
        // (tests/record/tst_readings.cpp); here: which row, and where the focus goes.
        QTest::mouseClick(w->Grid->CmdIns, Qt::LeftButton);
        QCOMPARE(w->Grid->T0[2]->text(), QString("120.0"));
        QCOMPARE(w->Grid->T0[3]->text(), QString("120.0"));
        QCOMPARE(w->Grid->R0[3]->text(), QString("-1.530"));
        QCOMPARE(Focused(), w->Grid->R0[2]);
        QCOMPARE(w->Grid->R0[2]->text(), QString("0.000"));

        rec().DataChanged = false;
        QTest::mouseClick(w->Grid->CmdDel, Qt::LeftButton);
        QCOMPARE(w->Grid->R0[2]->text(), QString("-1.530"));
        QCOMPARE(Focused(), w->Grid->R0[2]);
        QVERIFY(rec().DataChanged);
        FocusOn(w->Grid->T0[2]);
        QTest::mouseClick(w->Grid->CmdDel, Qt::LeftButton);  // row 3 of 5
        QCOMPARE(w->Grid->T0[2]->text(), QString("180.0"));
        QCOMPARE(w->Grid->T0[3]->text(), QString("240.0"));
        QCOMPARE(w->Grid->T0[4]->text(), QString());
    }
};

// The end of the table: MaxData 20 from the settings file.
class TstGridLimit : public QObject {
    Q_OBJECT
    WindowFixture fx;
    FrmMelkoMa *w = nullptr;
    TestRecord &rec() { return MdlMelko().Record; }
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
        QCOMPARE(Focused(), w->Grid->R0[14]);
        QCOMPARE(rec().Readings[20].WaterLevel, -1.7f);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QVERIFY(Prompt::recordedMessages()[0].Text.contains("最大データ数（20）"));
        QCOMPARE(int(rec().Readings.size()), 21);

        Press(Qt::Key_Down);
        QCOMPARE(w->Grid->RowOffset, 5);
        QCOMPARE(Prompt::recordedMessages().size(), 2);
        QCOMPARE(w->Grid->VScroll1->maximum(), 19);  // the bottom row stays row 20

        QTest::mouseClick(w->Grid->CmdIns, Qt::LeftButton);
        QCOMPARE(Prompt::recordedMessages().size(), 3);
        QVERIFY(Prompt::recordedMessages()[2].Text.contains("行を挿入できません"));
        QCOMPARE(w->Grid->T0[14]->text(), QString("1140.0"));  // row 20 stays
        QCOMPARE(int(rec().Readings.size()), 21);

        // Delete then Insert works again and never reaches past row 20.
        FocusOn(w->Grid->T0[0]);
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
        w->NewCommand();
        QCOMPARE(rec().maxData(), 10);
        QVERIFY(w->Grid->T0[9]->isEnabled());
        QVERIFY(!w->Grid->T0[10]->isEnabled());
        QVERIFY(!w->Grid->R0[14]->isEnabled());
        typeRows(10);
        QCOMPARE(rec().ReadingCount, qint16(10));
        QCOMPARE(Focused(), w->Grid->R0[9]);
        QCOMPARE(Prompt::recordedMessages().size(), 1);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int status = 0;
    {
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
