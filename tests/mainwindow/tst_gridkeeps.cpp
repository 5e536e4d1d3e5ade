// The readings grid never changes a reading by passing through it: a test
// of real field values (flows of 0.35 and 0.36 L/min, ten seconds in
// minutes, a level of -1.3004, a flow of 30000000) is opened, walked through
// with Enter, Tab, clicks, the scroll bar and the arrow keys, and saved: the
// file is the same to the byte and nothing is marked changed. The boxes
// show every digit the readings hold.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include "support_window.h"
#include "widgets/prompt.h"
#include "record/numfmt.h"
#include "widgets/modal.h"
#include "mainwindow/loggerimportdialog.h"
#include "record/mdlmelko.h"

namespace {
using Prompt::Chosen;

// Litres and minutes; rows 1-4 the values of the field walk, then 16 more
// rows so that the grid scrolls.
QByteArray FieldTest()
{
    QStringList lines = {QStringLiteral("\"CST002\",\"護岸調査\""),
                         QStringLiteral("\"No.1\",\"2024/5/14\",\"10:20\",\"山田\""),
                         QStringLiteral("5,6,0,.066,.85"),
                         QStringLiteral("-1.1,0,\"晴れ\",1,1,1"),
                         QStringLiteral("\"\",\"\""),
                         QStringLiteral("\"\",\"\",\"\",\"\",\"\""),
                         QStringLiteral("\"\""),
                         QStringLiteral("0,0.35,-1.3004"),
                         QStringLiteral("0.16666667,0.36,-1.2"),
                         QStringLiteral("0.5,0.0055,-1.25"),
                         QStringLiteral("1,30000000,-1.3")};
    for (int i = 5; i <= 20; ++i)
        lines << QStringLiteral("%1,0.37,-1.3004").arg(i - 3);
    return Cp932Lines(lines);
}

// The down arrow at the foot of the scroll bar.
void clickScrollDown(QScrollBar *bar)
{
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 3));
}
}  // namespace

class TstGridKeeps : public QObject {
    Q_OBJECT
    WindowFixture fx;
    FrmMelkoMa *w = nullptr;
    TestRecord &rec() { return MdlMelko().Record; }
    ReadingsGrid *g() { return w->Grid; }

private slots:
    void init()
    {
        w = fx.startScripted();
        fx.writeFile("field.CSE", FieldTest());
        Prompt::scriptFiles({Chosen(fx.path("field.CSE"))});
        w->OpenCommand();
        QCOMPARE(rec().ReadingCount, qint16(20));
    }
    void cleanup() { fx.w.reset(); }

    void boxesShowWhatIsStored_data()
    {
        QTest::addColumn<int>("box");  // T0 index, or 100 + v for R0(v)
        QTest::addColumn<QString>("shown");
        QTest::newRow("flow 0.35 L/min") << 15 << "0.35";
        QTest::newRow("ten seconds in minutes") << 1 << "0.16666667";
        QTest::newRow("flow 0.36") << 16 << "0.36";
        QTest::newRow("small flow") << 17 << "0.0055";
        QTest::newRow("eight digits") << 18 << "30000000.0";
        QTest::newRow("whole time") << 3 << "1.0";
        QTest::newRow("level of four decimals") << 100 << "-1.3004";
        QTest::newRow("level of one decimal") << 101 << "-1.200";
        QTest::newRow("derived volume") << 31 << "0.060000002";  // 0.36 over 1/6 minute, as the single holds it
    }
    void boxesShowWhatIsStored()
    {
        QFETCH(int, box);
        QLineEdit *b = box >= 100 ? g()->R0[box - 100] : g()->T0[box];
        QTEST(b->text(), "shown");
        // A long number shows its beginning.
        QCOMPARE(b->cursorPosition(), 0);
    }

    void passingThroughChangesNothing_data()
    {
        QTest::addColumn<QString>("walk");
        QTest::newRow("Enter through rows 1 to 4") << "enter";
        QTest::newRow("Tab through rows 1 to 4") << "tab";
        QTest::newRow("a click into every box, then elsewhere") << "click";
        QTest::newRow("nine clicks on the scroll bar's arrow") << "scroll bar";
        QTest::newRow("arrow keys down and up the table") << "arrows";
        QTest::newRow("Shift+arrows along the rows") << "shift arrows";
        QTest::newRow("rows scrolled by Enter at the bottom") << "enter at the bottom";
    }
    void passingThroughChangesNothing()
    {
        QFETCH(QString, walk);
        // The file as the program writes this test, before any walk.
        w->SaveCommand();
        const QByteArray before = fx.readFile("field.CSE");
        QVERIFY(!before.isEmpty());
        QVERIFY(before.contains("0.16666667,0.36,-1.2\r\n"));

        if (walk == "enter" || walk == "tab") {
            FocusOn(g()->T0[0]);
            for (int i = 0; i < 16; ++i)
                Press(walk == "enter" ? Qt::Key_Return : Qt::Key_Tab);
        } else if (walk == "click") {
            for (int v = 0; v < 4; ++v)
                for (QLineEdit *b : {g()->T0[v], g()->T0[15 + v], g()->T0[30 + v], g()->R0[v]})
                    QTest::mouseClick(b, Qt::LeftButton);
        } else if (walk == "scroll bar") {
            FocusOn(g()->T0[15]);
            for (int i = 0; i < 9; ++i)
                clickScrollDown(g()->VScroll1);
            QCOMPARE(g()->RowOffset, 6);  // the foot of the table
        } else if (walk == "arrows") {
            for (QLineEdit *start : {g()->T0[15], g()->R0[0]}) {
                FocusOn(start);
                for (int i = 0; i < 20; ++i)
                    Press(Qt::Key_Down);
                for (int i = 0; i < 20; ++i)
                    Press(Qt::Key_Up);
            }
            QCOMPARE(g()->RowOffset, 0);
        } else if (walk == "shift arrows") {
            FocusOn(g()->T0[1]);
            for (int i = 0; i < 8; ++i)
                Press(Qt::Key_Right, Qt::ShiftModifier);
            for (int i = 0; i < 8; ++i)
                Press(Qt::Key_Left, Qt::ShiftModifier);
        } else if (walk == "enter at the bottom") {
            FocusOn(g()->R0[14]);
            for (int i = 0; i < 12; ++i)
                Press(Qt::Key_Return);
        }
        FocusOn(w->TxbWName[0]);  // and leave the grid
        QVERIFY(!rec().DataChanged);
        // Every box left shows the start of its number, the whole of a long
        // one in its tooltip.
        for (int v = 0; v < 15; ++v)
            for (QLineEdit *b : {g()->T0[v], g()->T0[15 + v], g()->T0[30 + v], g()->R0[v]})
                QCOMPARE(b->cursorPosition(), 0);
        if (g()->RowOffset == 0)
            QCOMPARE(g()->T0[18]->toolTip(), QStringLiteral("30000000.0"));
        QCOMPARE(rec().Readings[1].WaterLevel, -1.3004f);
        QCOMPARE(rec().Readings[2].ElapsedTime, 0.16666667f);
        w->SaveCommand();
        QCOMPARE(fx.readFile("field.CSE"), before);
    }

    // What the user types is stored as before, whatever the box showed.
    void anEditedBoxStores()
    {
        QTest::mouseClick(g()->T0[16], Qt::LeftButton);
        Type("0.4");
        FocusOn(w->TxbWName[0]);
        QCOMPARE(rec().Readings[2].FlowRate, 0.4f);
        QCOMPARE(g()->T0[16]->text(), QStringLiteral("0.4"));
        QVERIFY(rec().DataChanged);
        // Typed and taken back with the box's own undo: nothing to store.
        rec().DataChanged = false;
        QTest::mouseClick(g()->R0[0], Qt::LeftButton);
        Type("-2");
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(g()->R0[0]->text(), QStringLiteral("-1.3004"));
        FocusOn(w->TxbWName[0]);
        QCOMPARE(rec().Readings[1].WaterLevel, -1.3004f);
    }

    // A logger file in L/min into a record in litres and seconds: the grid
    // shows the small flows as they are, Enter through them keeps them, and
    // the volumes follow a changed time.
    void importedFlowsAreShownAndKept()
    {
        w->NewCommand();
        w->OptTani[1]->click();  // litre
        w->OptTani[3]->click();  // seconds
        QStringList lines{QStringLiteral("経過時間(秒),流量,水位(m)")};
        const char *flows[] = {"0.35", "0.36", "0.37", "0.36"};
        for (int i = 0; i < 4; ++i)
            lines << QStringLiteral("%1,%2,%3").arg(i * 10).arg(QLatin1String(flows[i])).arg(-1.5 - 0.05 * i);
        fx.writeFile("LOG.CSV", Cp932Lines(lines));
        Prompt::scriptFiles({Chosen(fx.path("LOG.CSV"))});
        SetModalDriverForTests([](QDialog &d) {
            auto *dlg = qobject_cast<LoggerImportDialog *>(&d);
            QVERIFY(dlg);
            dlg->CmbQUnit->setCurrentIndex(1);  // litre
            dlg->CmbQTime->setCurrentIndex(1);  // per minute
            dlg->CmdOk->click();
        });
        w->ImportCommand();
        SetModalDriverForTests(nullptr);
        QCOMPARE(rec().ReadingCount, qint16(4));
        const float flow2 = rec().Readings[2].FlowRate;
        QCOMPARE(flow2, float(0.36 / 60));
        QCOMPARE(float(BoxNumber(g()->T0[16]->text())), flow2);  // not "0.0"
        for (int v = 1; v < 4; ++v)
            QCOMPARE(float(BoxNumber(g()->T0[30 + v]->text())), rec().Readings[size_t(v + 1)].Volume);

        rec().DataChanged = false;
        FocusOn(g()->T0[1]);
        for (int i = 0; i < 9; ++i)
            Enter();
        QCOMPARE(rec().Readings[2].FlowRate, flow2);
        QVERIFY(!rec().DataChanged);

        // Row 2 later: row 3's volume follows its new step.
        FocusOn(g()->T0[1]);
        TypeEnter("15");
        QCOMPARE(rec().Readings[3].Volume, rec().Readings[3].FlowRate * 5);
        QCOMPARE(float(BoxNumber(g()->T0[32]->text())), rec().Readings[3].Volume);
    }
};

QTEST_MAIN(TstGridKeeps)
#include "tst_gridkeeps.moc"
