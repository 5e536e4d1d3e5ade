// The exchange files of a delivery are those the exchange window writes for
// each test opened in the main window, with the boring's own folder name.
#include <QtTest>
#include <QPushButton>
#include "support_window.h"
#include "widgets/prompt.h"
#include "exchange/frmborexchange.h"
#include "record/cp932.h"
#include "delivery/delivery.h"
#include "record/mdlmelko.h"
#include "record/testfile.h"

namespace {

using Prompt::Chosen;

// Saves a record with a one metre test section from `top` down, filled so that each kind of field
// holds something. A failed QVERIFY here marks the running test as failed but returns from this
// helper alone, so the caller goes on to its next line.
void writeTest(const QString &path, const QString &pointName, float top, int readings, bool fineDigits = false)
{
    TestRecord r;
    // The ①, the 髙 of the tester and the ㍑ of the remarks exist in CP932 but not in plain
    // Shift_JIS, so they show whether the exchange file handles such characters.
    r.SurveyName = QStringLiteral("○○地区①工区 地盤調査");
    r.PointName = pointName;
    r.TestDate = QStringLiteral("2024/5/20");
    r.Tester = QStringLiteral("髙橋 一郎");
    r.Weather = QStringLiteral("晴れ");
    r.SectionDepth[0] = top;
    r.SectionDepth[1] = top + 1.0f;
    r.EquilibriumLevel = -2.35f;
    r.TimeUnit = 1;
    r.QuantityUnit = 1;
    r.Remarks = QStringLiteral("湧水あり ５㍑");
    // Readings count from 1, so index 0 stays untouched. With 5 readings the last one has time 5,
    // flow rate 2.5 and water level -1.15.
    for (int i = 1; i <= readings; ++i) {
        r.Readings[i].ElapsedTime = float(i);
        r.Readings[i].FlowRate = 3.0f - 0.1f * float(i);
        r.Readings[i].WaterLevel = -1.2f + 0.01f * float(i);
    }
    // For `top` 6 the lower depth becomes 7.004, which the window shows as 7.00, and the hole
    // diameter 0.0664 is shown as 0.066. A delivery computing with the stored digits could differ
    // from the file the exchange window writes.
    if (fineDigits) {
        // More digits than the main window shows: it computes with what it shows.
        r.SectionDepth[1] = top + 1.004f;
        r.HoleDiameter = 0.0664f;
        r.EquilibriumLevel = -2.3456f;
        r.PipeTopHeight = 0.456f;
    }
    // The record carries its own target path: WriteTestFile gets no other argument.
    r.SavePath = path;
    QVERIFY(WriteTestFile(r));
}

// Every file below `folder`, as paths relative to it, sorted.
QStringList filesBelow(const QString &folder)
{
    QStringList out;
    // The iterator leaves hidden files out unless asked for them. Without these flags a staged
    // file left behind under its hidden name would go unnoticed by the cancel and failure tests.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order. Sorted, the PDF of a test comes directly before its XML,
    // which is the order the expected lists use.
    out.sort();
    return out;
}

// The result of the read is dropped, so a caller that compares two files should first check that
// one of them is not empty.
QByteArray bytesOf(const QString &path)
{
    QByteArray b;
    ReadFileBytes(path, &b);
    return b;
}

}  // namespace

class TstDelivery : public QObject {
    Q_OBJECT
private slots:
    void init();
    void folderTreeOfTwoRows();

private:
    WindowFixture fx;
    QString series;  // the test files
    QString out;     // the delivery's folder
    // Three source rows, of which two lead to a delivery row.
    ListSetup setup;
};

void TstDelivery::init()
{
    fx.w.reset();
    QVERIFY(fx.dir.isValid());
    series = fx.path(QStringLiteral("tests"));
    out = fx.path(QStringLiteral("out"));
    QDir(fx.folder()).removeRecursively();
    QVERIFY(QDir().mkpath(series));
    QVERIFY(QDir().mkpath(out));
    // B-1: 00, 01, 03 (02 missing), 04 damaged; C-: 07 and 12.
    writeTest(series + "/B-1_00.CSE", QStringLiteral("B-1 GL+12.50"), 2.0f, 5);
    writeTest(series + "/B-1_01.CSE", QStringLiteral("B-1 GL+12.50"), 5.0f, 3);
    writeTest(series + "/B-1_03.CSE", QStringLiteral("B-1 GL+12.50"), 8.0f, 12);
    fx.writeFile(QStringLiteral("tests/B-1_04.CSE"), "CST002\r\n\"x\",");
    writeTest(series + "/C-07.CSE", QStringLiteral("C　ⅰ"), 3.0f, 4);
    writeTest(series + "/C-12.CSE", QStringLiteral("C"), 6.0f, 2, true);
    setup = ListSetup();
    setup.SourceRow[0] = {series, QStringLiteral("B-1_"), QString()};
    setup.SourceRow[1] = {series, QString(), QString()};  // no prefix: no boring
    setup.SourceRow[2] = {series + "/", QStringLiteral("C-"), QString()};
    fx.writeFile(QStringLiteral("CSTEXCH.INI"),
                 Cp932Lines({"株式会社①地質", "国土交通省", "BORING", "35", "41", "22.1234", "139", "45",
                             "30.5000", "地形図", "12.50", "", "6789.012", "", "TS.JPG", "02 地形図読み取り",
                             "1 1/10秒まで", "1 新測地系"}));
}

void TstDelivery::folderTreeOfTwoRows()
{
    FrmMelkoMa *w = fx.start();
    MelkoState &m = MdlMelko();
    const TestRecord before = m.Record;
    const ExchangeInfo info = DeliveryExchangeInfo(m.OrganisationName, ProgramFile("CSTEXCH.INI"));
    // No boring table yet: every boring stands where CSTEXCH.INI says.
    const QVector<DeliveryRow> rows = DeliveryRowsOf(setup, LoadBoringTable(ProgramFile("CNTLIST.DAT"), info));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(DeliveryRowsProblem(rows), QString());
    const DeliveryPlan plan = PlanDelivery(rows, out, m.Settings);
    QCOMPARE(plan.TestCount(), 5);
    QCOMPARE(plan.Borings.at(1).FolderName, QStringLiteral("BRG0002"));
    QCOMPARE(plan.Unreadable, QStringList{series + "/B-1_04.CSE"});
    const DeliveryResult result = WriteDelivery(plan, m.Settings, info);
    QVERIFY(result.Complete());
    QCOMPARE(result.TestsDone, 5);
    // The live record is not the one the delivery read into.
    QCOMPARE(m.Record.OpenPath, before.OpenPath);

    const QStringList tree = {"TEST/BRG0001/TS000001.XML", "TEST/BRG0001/TS000002.XML",
                              "TEST/BRG0001/TS000003.XML", "TEST/BRG0002/TS000001.XML",
                              "TEST/BRG0002/TS000002.XML"};
    QCOMPARE(filesBelow(out), (QStringList{"TEST/BRG0001/B1314_02.DTD"} + tree.mid(0, 3)
                               + QStringList{"TEST/BRG0002/B1314_02.DTD"} + tree.mid(3) + QStringList{"TEST/DELIVERY.TXT"}));
    QCOMPARE(result.Written.size(), 8);
    QCOMPARE(QDir(out).relativeFilePath(result.Written.at(5)), tree.at(3));

    // Each file is the one the exchange window writes for that test once it
    // is opened in the main window.
    const QStringList sources = {"B-1_00.CSE", "B-1_01.CSE", "B-1_03.CSE", "C-07.CSE", "C-12.CSE"};
    for (int i = 0; i < sources.size(); ++i) {
        Prompt::scriptFiles({Chosen(series + "/" + sources.at(i))});
        w->OpenCommand();
        QCOMPARE(m.Record.OpenPath, series + "/" + sources.at(i));
        FrmBorExchange window(w);
        const QString own = fx.path(QStringLiteral("window%1.XML").arg(i));
        Prompt::scriptFiles({Chosen(own)});
        window.CmdBEDfile()->click();
        // The window writes the folder name of CSTEXCH.INI; the delivery the boring's.
        QByteArray expected = bytesOf(own);
        QVERIFY(!expected.isEmpty());
        expected.replace(EncodeCp932(QStringLiteral("<フォルダ名>BORING</フォルダ名>")),
                         EncodeCp932(QStringLiteral("<フォルダ名>BRG000%1</フォルダ名>").arg(i < 3 ? 1 : 2)));
        const QByteArray delivered = bytesOf(out + "/" + tree.at(i));
        const QStringList want = DecodeCp932(expected).split("\r\n");
        const QStringList got = DecodeCp932(delivered).split("\r\n");
        for (int l = 0; l < qMin(want.size(), got.size()); ++l)
            QCOMPARE(got.at(l), want.at(l));
        QCOMPARE(delivered, expected);
    }
    // ...and parses as the Shift_JIS it declares (the survey name holds ①).
    QVERIFY(bytesOf(out + "/" + tree.at(0)).contains("&#x2460;"));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        QSKIP("xmllint (libxml2-utils) is not installed");
    QProcess p;
    QStringList files;
    for (const QString &f : tree)
        files << out + "/" + f;
    p.start(xmllint, QStringList{"--noout", "--valid"} + files);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()), QString());
    QCOMPARE(p.exitCode(), 0);
}

QTEST_MAIN(TstDelivery)
#include "tst_delivery.moc"
