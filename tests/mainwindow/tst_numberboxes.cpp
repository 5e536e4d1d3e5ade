// Number boxes of the main window as a user with a Japanese input method
// meets them: full-width numbers, what a box shows after leaving it, header
// numbers rounded on every Open, long texts and long numbers.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include "support_window.h"
#include "widgets/prompt.h"
#include "record/cp932.h"
#include "record/mdlmelko.h"
#include "record/testfile.h"

namespace {
using Prompt::Chosen;

// A small test file: the depths, the diameter, the pipe-top height and the
// weather as given, three readings.
QByteArray TestFile(const QString &diameter, const QString &pipeTop, const QString &weather = QStringLiteral("晴れ"))
{
    return Cp932Lines({QStringLiteral("\"CST002\",\"護岸調査\""),
                       QStringLiteral("\"No.1\",\"2024/5/14\",\"10:20\",\"山田\""),
                       QStringLiteral("5,6,0,%1,%2").arg(diameter, pipeTop),
                       QStringLiteral("-3.25,0,\"%1\",1,0,0").arg(weather),
                       QStringLiteral("\"\",\"\""),
                       QStringLiteral("\"\",\"\",\"\",\"\",\"\""),
                       QStringLiteral("\"\""),
                       QStringLiteral("0,0,-3.25"),
                       QStringLiteral("1,8.2,-2.1"),
                       QStringLiteral("2,7.1,-1.65")});
}
}  // namespace

class TstNumberBoxes : public QObject {
    Q_OBJECT
    WindowFixture fx;
    FrmMelkoMa *w = nullptr;
    TestRecord &rec() { return MdlMelko().Record; }

    QLineEdit *box(const QString &name)
    {
        if (name == "time") return w->Grid->T0[0];
        if (name == "flow") return w->Grid->T0[15];
        if (name == "volume") return w->Grid->T0[30];
        if (name == "level") return w->Grid->R0[0];
        if (name == "depth") return w->TxbTdep[0];
        if (name == "diameter") return w->TxbPWL[1];
        if (name == "equilibrium") return w->TxbPWL[2];
        if (name == "pipe top") return w->TxbPWL[3];
        return nullptr;
    }
    float stored(const QString &name)
    {
        const Reading &r1 = rec().Readings[1];
        if (name == "time") return r1.ElapsedTime;
        if (name == "flow") return r1.FlowRate;
        if (name == "volume") return r1.Volume;
        if (name == "level") return r1.WaterLevel;
        if (name == "depth") return rec().SectionDepth[0];
        if (name == "diameter") return rec().HoleDiameter;
        if (name == "equilibrium") return rec().EquilibriumLevel;
        return rec().PipeTopHeight;
    }
    void open(const QString &name)
    {
        Prompt::scriptFiles({Chosen(fx.path(name))});
        w->OpenCommand();
    }

private slots:
    void init()
    {
        w = fx.startScripted();
    }
    void cleanup() { fx.w.reset(); }

    void typedNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("full-width minus level") << "level" << "－2.5" << -2.5f << "-2.500";
        QTest::newRow("full-width digit flow") << "flow" << "７.5" << 7.5f << "7.5";
        QTest::newRow("all full-width time") << "time" << "１２．５" << 12.5f << "12.5";
        QTest::newRow("full-width plus volume") << "volume" << "＋３００" << 300.0f << "300.0";
        QTest::newRow("full-width exponent") << "level" << "－１．５Ｅ－１" << -0.15f << "-0.150";
        QTest::newRow("small full-width exponent") << "depth" << "１ｅ１" << 10.0f << "10.00";
        QTest::newRow("minus sign U+2212") << "equilibrium" << "−１．２" << -1.2f << "-1.200";
        QTest::newRow("full-width diameter") << "diameter" << "０．０６６" << 0.066f << "0.066";
        QTest::newRow("full-width pipe top") << "pipe top" << "０．８５" << 0.85f << "0.85";
        // The kana length mark is no minus: the box shows the 0 it stores.
        QTest::newRow("length mark is no minus") << "level" << "ー２．５" << 0.0f << "0.000";
        QTest::newRow("trailing letters") << "level" << "-1.2m" << -1.2f << "-1.200";
        QTest::newRow("letters") << "flow" << "abc" << 0.0f << "0.0";
    }
    void typedNumbers()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(float, value);
        QLineEdit *b = box(name);
        if (b == w->Grid->R0[0]) {
            FocusOn(w->Grid->T0[0]);
            TypeEnter("0");
        }
        FocusOn(b);
        Type(typed);
        FocusOn(w->TxbWName[0]);
        QCOMPARE(stored(name), value);
        QTEST(b->text(), "shown");
    }

    // The boundary distances are kept as the text shown; full-width digits
    // are a distance too, and choose the aquifer class.
    void fullWidthDistances()
    {
        FocusOn(w->TxbKyoukai[0]);
        Type("０．２");
        FocusOn(w->TxbKyoukai[1]);
        Type("０．２５");
        FocusOn(w->TxbWName[0]);
        QCOMPARE(rec().BoundaryDistance[0], QStringLiteral("0.20"));
        QCOMPARE(w->TxbKyoukai[1]->text(), QStringLiteral("0.25"));
        QCOMPARE(int(rec().AquiferClass), 0);  // 3.0 D and 3.8 D: "L'＜4D"
    }

    void fullWidthReadingsAreSaved()
    {
        FocusOn(w->Grid->T0[0]);
        for (const QString &s : {"０", "１０", "－１．５", "６０", "１０", "－１．８"})
            TypeEnter(s);
        Prompt::scriptFiles({Chosen(fx.path("wide.CSE"))});
        w->SaveAsCommand();
        const QString text = DecodeCp932(fx.readFile("wide.CSE"));
        QVERIFY2(text.contains("0,10,-1.5\r\n60,10,-1.8\r\n"), qPrintable(text));
    }

    // Open keeps the file's header numbers, every digit of them, whatever
    // the boxes showed before.
    void openKeepsTheHeaderNumbersEveryTime_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("after a file of the same shown text") << "round.CSE" << "fine.CSE";
        QTest::newRow("on its own") << "" << "fine.CSE";
        QTest::newRow("after a different file") << "other.CSE" << "fine.CSE";
    }
    void openKeepsTheHeaderNumbersEveryTime()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        fx.writeFile("round.CSE", TestFile(".066", ".85"));
        fx.writeFile("other.CSE", TestFile(".0865", ".5"));
        fx.writeFile("fine.CSE", TestFile(".0655", ".852"));
        if (!first.isEmpty())
            open(first);
        open(second);
        QCOMPARE(w->TxbPWL[1]->text(), QStringLiteral("0.0655"));
        QCOMPARE(rec().HoleDiameter, 0.0655f);
        QCOMPARE(w->TxbPWL[3]->text(), QStringLiteral("0.852"));
        QCOMPARE(rec().PipeTopHeight, 0.852f);
        QVERIFY(!rec().DataChanged);
    }

    // A file written elsewhere (or an older test) may hold more decimals than
    // the boxes' patterns: Open, Save and Save As keep every one of them,
    // and so does the k the file gives.
    void openAndSaveKeepTheFilesHeaderNumbers_data()
    {
        QTest::addColumn<QString>("save");
        QTest::newRow("Save") << "save";
        QTest::newRow("Save As") << "saveas";
    }
    void openAndSaveKeepTheFilesHeaderNumbers()
    {
        QFETCH(QString, save);
        QByteArray file = TestFile(".0655", ".455");
        file.replace("5,6,0,", "5.125,6.3333,0,");
        file.replace("-3.25,0,", "-1.1234,0,");
        fx.writeFile("fine.CSE", file);
        TestRecord before;
        before.OpenPath = fx.path("fine.CSE");
        QCOMPARE(ReadTestFile(before), ReadResult::Ok);
        open("fine.CSE");
        QCOMPARE(w->TxbTdep[0]->text(), QStringLiteral("5.125"));
        QCOMPARE(w->TxbPWL[2]->text(), QStringLiteral("-1.1234"));
        const double k = rec().Conductivity;
        if (save == "save") {
            w->SaveCommand();
        } else {
            Prompt::scriptFiles({Chosen(fx.path("saved-as.CSE"))});
            w->SaveAsCommand();
            w->SaveCommand();
        }
        TestRecord back;
        back.OpenPath = fx.path(save == "save" ? "fine.CSE" : "saved-as.CSE");
        QCOMPARE(ReadTestFile(back), ReadResult::Ok);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(back.SectionDepth[i], before.SectionDepth[i]);
        QCOMPARE(back.HoleDiameter, before.HoleDiameter);
        QCOMPARE(back.PipeTopHeight, before.PipeTopHeight);
        QCOMPARE(back.EquilibriumLevel, before.EquilibriumLevel);
        QCOMPARE(rec().Conductivity, k);
    }

    // A header number the record holds with more digits than its box shows
    // (not typed here) stays as it is when the user walks through the form;
    // the distances walked through choose no aquifer class.
    void passingThroughKeepsTheHeader_data()
    {
        QTest::addColumn<QString>("walk");
        QTest::newRow("Enter down the form") << "enter";
        QTest::newRow("clicks into every box") << "click";
    }
    void passingThroughKeepsTheHeader()
    {
        QFETCH(QString, walk);
        fx.writeFile("h.CSE", TestFile(".066", ".85"));
        open("h.CSE");
        FocusOn(w->TxbKyoukai[0]);
        TypeEnter("0.2");
        TypeEnter("0.3");  // 4.5 D: "L'≧4D"
        w->OptWR[0]->setChecked(true);  // the user's own choice
        rec().PipeTopHeight = 0.455f;
        rec().HoleDiameter = 0.0655f;
        rec().DataChanged = false;
        QLineEdit *boxes[] = {w->TxbTdep[0], w->TxbTdep[1], w->TxbPWL[1], w->TxbPWL[3], w->TxbPWL[2],
                              w->TxbKyoukai[0], w->TxbKyoukai[1]};
        if (walk == "enter") {
            FocusOn(w->TxbTdep[0]);
            for (int i = 0; i < 7; ++i)
                Enter();
        } else {
            for (QLineEdit *b : boxes)
                QTest::mouseClick(b, Qt::LeftButton);
            FocusOn(w->TxbWName[0]);
        }
        QCOMPARE(rec().PipeTopHeight, 0.455f);
        QCOMPARE(rec().HoleDiameter, 0.0655f);
        QCOMPARE(int(rec().AquiferClass), 0);
        QVERIFY(w->OptWR[0]->isChecked());
        QVERIFY(!rec().DataChanged);
    }

    void longTextsAreKeptWhole()
    {
        const QString weather(40000, QChar(0x6674));  // "晴" × 40,000
        fx.writeFile("long.CSE", TestFile(".066", ".85", weather));
        open("long.CSE");
        QCOMPARE(rec().Weather.size(), weather.size());
        // A long paste into a name box is kept too.
        const QString name = QString(33000, QLatin1Char('A')) + QStringLiteral("端");
        FocusOn(w->TxbWName[0]);
        Type(name);
        FocusOn(w->TxbWName[1]);
        QCOMPARE(rec().SurveyName, name);
        Prompt::scriptFiles({Chosen(fx.path("long2.CSE"))});
        w->SaveAsCommand();
        TestRecord back;
        back.OpenPath = fx.path("long2.CSE");
        QCOMPARE(ReadTestFile(back), ReadResult::Ok);
        QCOMPARE(back.Weather, weather);
        QCOMPARE(back.SurveyName, name);
    }

    // A number too long for its right-aligned box shows its beginning.
    void longNumbersShowTheirBeginning()
    {
        FocusOn(w->Grid->T0[0]);
        TypeEnter("0");
        FocusOn(w->Grid->R0[0]);
        Type("-12345678");
        FocusOn(w->TxbWName[0]);
        QCOMPARE(w->Grid->R0[0]->text(), QStringLiteral("-12345678.000"));
        QCOMPARE(w->Grid->R0[0]->cursorPosition(), 0);
        // Also what the program puts into a box: a reading refreshed from the record.
        rec().Readings[2].ElapsedTime = 1234567890.0f;
        rec().Readings[2].WaterLevel = -98765.4321f;
        w->RefreshGrid();
        QCOMPARE(w->Grid->T0[1]->cursorPosition(), 0);
        QCOMPARE(w->Grid->R0[1]->cursorPosition(), 0);
        // The result boxes too.
        FocusOn(w->Grid->T0[0]);
        for (const QString &s : {"0", "10", "-2.5", "60", "10", "-2.8", "120", "10", "-12345678"})
            TypeEnter(s);
        QCOMPARE(w->TxbTkeisu[1]->text(), QStringLiteral("12345678.000"));
        QCOMPARE(w->TxbTkeisu[1]->cursorPosition(), 0);
        w->DrawGraph();  // the same text again, which Qt puts with the caret at its end
        QCOMPARE(w->TxbTkeisu[1]->cursorPosition(), 0);
        // A box the user is typing in keeps the caret where it is.
        FocusOn(w->TxbPWL[2]);
        Type("-12345678901");
        QCOMPARE(w->TxbPWL[2]->cursorPosition(), 12);
        FocusOn(w->TxbWName[0]);
        QCOMPARE(w->TxbPWL[2]->cursorPosition(), 0);
    }
};

QTEST_MAIN(TstNumberBoxes)
#include "tst_numberboxes.moc"
