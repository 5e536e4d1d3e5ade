// Compiling the results list while a test is typed in the main window: the
// window's record, its boxes and what a later save or XML file writes stay as
// the user left them.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "support_window.h"
#include "widgets/prompt.h"
#include "record/exchangeinfo.h"
#include "record/listtable.h"
#include "record/mdlmelko.h"
#include "record/testfile.h"
#include "listwindows/ichiranhyo.h"
#include "listwindows/resultlist.h"

namespace {
using Prompt::Chosen;

// A listed test that differs from the typed one in every field the list reads.
void writeListedTest(const QString &path)
{
    TestRecord t;
    t.SavePath = path;
    t.PointName = QStringLiteral("B-9");
    t.TestTime = QStringLiteral("15:30");
    t.SectionDepth[0] = 20;
    t.SectionDepth[1] = 21;
    t.ReadingCount = 3;
    for (int i = 1; i <= 3; ++i) {
        t.Readings[size_t(i)].ElapsedTime = float(60 * (i - 1));
        t.Readings[size_t(i)].FlowRate = 50;
        t.Readings[size_t(i)].WaterLevel = -4.0f - 0.1f * float(i);
    }
    if (!WriteTestFile(t))
        qFatal("cannot write the listed test");
}
}  // namespace

class TstListRecord : public QObject {
    Q_OBJECT
    WindowFixture fx;
    FrmMelkoMa *w = nullptr;
    TestRecord &rec() { return MdlMelko().Record; }

private slots:
    void init()
    {
        w = fx.startScripted();
    }
    void cleanup()
    {
        delete ResultList::Opened();
        delete IchiranHyo::Opened();
        fx.w.reset();
    }

    void compilingLeavesTheTypedTestAlone_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("for printing") << 0;
        QTest::newRow("text file") << 1;
    }
    void compilingLeavesTheTypedTestAlone()
    {
        QFETCH(int, kind);
        writeListedTest(fx.path("B-00.CSE"));
        w->ResultListCommand();
        IchiranHyo *list = IchiranHyo::Opened();
        QVERIFY(list);

        // With the list window open the user goes on typing a test.
        w->activateWindow();
        FocusOn(w->TxbJikoku);
        TypeEnter("10:00");
        FocusOn(w->TxbTdep[0]);
        TypeEnter("3.5");
        FocusOn(w->Grid->T0[0]);
        for (const char *cell : {"0", "10", "-1.5", "60", "10", "-1.8"})
            TypeEnter(cell);
        QCOMPARE(rec().ReadingCount, qint16(2));
        QVERIFY(rec().DataChanged);
        const QString title = w->TitleName;
        const QByteArray saved = TestFileBytes(rec());
        TestRecord copy = rec();
        const QStringList xml = BuildExchangeDocument(copy, MdlMelko().Settings, MdlMelko().Exchange);
        const QString shownTime = w->Grid->T0[15]->text(), shownLevel = w->Grid->R0[1]->text();

        list->Text1(0)->setText(fx.folder());
        list->Text2(0)->setText("B-");
        Prompt::scriptFiles({Chosen(fx.path("list.txt"))});
        Prompt::scriptMessages({Prompt::Answer::Ok});
        list->findChild<QPushButton *>(QStringLiteral("CmdCnPr_%1").arg(kind))->click();
        QCOMPARE(MdlMelko().Table.ListRowCount, qint16(1));
        QCOMPARE(MdlMelko().Table.Rows[0].Cell[0], QStringLiteral("B-9"));

        QCOMPARE(w->TitleName, title);
        QVERIFY(rec().DataChanged);
        QCOMPARE(rec().TestTime, QStringLiteral("10:00"));
        QCOMPARE(TestFileBytes(rec()), saved);
        copy = rec();
        QCOMPARE(BuildExchangeDocument(copy, MdlMelko().Settings, MdlMelko().Exchange), xml);
        QCOMPARE(w->Grid->T0[15]->text(), shownTime);
        QCOMPARE(w->Grid->R0[1]->text(), shownLevel);
        QCOMPARE(w->TxbJikoku->text(), QStringLiteral("10:00"));

        // Save writes the typed test, not the compiled one.
        rec().SavePath = fx.path("typed.CSE");
        w->SaveCommand();
        QCOMPARE(fx.readFile("typed.CSE"), saved);
    }
};

QTEST_MAIN(TstListRecord)
#include "tst_listrecord.moc"
