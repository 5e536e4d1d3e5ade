// The delivery folder: its tree, the exchange files in it, cancelling and
// folders that cannot be written.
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

void writeTest(const QString &path, const QString &pointName, float top, int readings, bool fineDigits = false)
{
    TestRecord r;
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
    for (int i = 1; i <= readings; ++i) {
        r.Readings[i].ElapsedTime = float(i);
        r.Readings[i].FlowRate = 3.0f - 0.1f * float(i);
        r.Readings[i].WaterLevel = -1.2f + 0.01f * float(i);
    }
    if (fineDigits) {
        // More digits than the main window shows: it computes with what it shows.
        r.SectionDepth[1] = top + 1.004f;
        r.HoleDiameter = 0.0664f;
        r.EquilibriumLevel = -2.3456f;
        r.PipeTopHeight = 0.456f;
    }
    r.SavePath = path;
    QVERIFY(WriteTestFile(r));
}

// Every file below `folder`, as paths relative to it, sorted.
QStringList filesBelow(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

QStringList foldersBelow(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

QByteArray bytesOf(const QString &path)
{
    QByteArray b;
    ReadFileBytes(path, &b);
    return b;
}

// The delivery as the window and the command line run it: the sheets and
// the list drawn as bytes, every file made on workers and put in place in
// order. The "sheet" names its test.
DeliveryHooks onWorkers(DeliveryHooks hooks = {})
{
    hooks.SheetPdfBytes = [](const TestRecord &rec, QString *) { return "%PDF-1.4 " + rec.PointName.toUtf8(); };
    hooks.ListPdfBytes = [](const DeliveryPlan &p, QString *) { return QByteArray::number(p.TestCount()); };
    hooks.Threads = 3;
    return hooks;
}

}  // namespace

class TestDelivery : public QObject {
    Q_OBJECT
private slots:
    void init();
    void folderTreeOfTwoRows();
    void numbersAndExistingHolesNameTheFolders();
    void cancelAfterTheFirstTest_data();
    void cancelAfterTheFirstTest();
    void unwritableOutputFolder_data();
    void unwritableOutputFolder();
    void hooksFillThePdfSlots();
    void filesMadeOnWorkersAreTheSame();
    void aSheetThatCannotBeDrawnStopsThere();

private:
    WindowFixture fx;
    QString series;  // the test files
    QString out;     // the delivery's folder
    ListSetup setup;
};

void TestDelivery::init()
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

void TestDelivery::folderTreeOfTwoRows()
{
    FrmMelkoMa *w = fx.start();
    MelkoState &m = MdlMelko();
    const TestRecord before = m.Record;
    const QVector<DeliveryRow> rows = DeliveryRowsOf(setup);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(DeliveryRowsProblem(rows), QString());
    const DeliveryPlan plan = PlanDelivery(rows, out, m.Settings);
    QCOMPARE(plan.TestCount(), 5);
    QCOMPARE(plan.Unreadable, QStringList{series + "/B-1_04.CSE"});
    const ExchangeInfo info = DeliveryExchangeInfo(m.OrganisationName, ProgramFile("CSTEXCH.INI"));
    const DeliveryResult result = WriteDelivery(plan, m.Settings, info);
    QVERIFY(result.Complete());
    QCOMPARE(result.TestsDone, 5);
    // The live record is not the one the delivery read into.
    QCOMPARE(m.Record.OpenPath, before.OpenPath);

    const QStringList tree = {"TEST/BRG0001/TS000001.XML", "TEST/BRG0001/TS000002.XML",
                              "TEST/BRG0001/TS000003.XML", "TEST/BRG0002/TS000001.XML",
                              "TEST/BRG0002/TS000002.XML"};
    QCOMPARE(filesBelow(out), tree);
    QCOMPARE(result.Written.size(), 5);
    QCOMPARE(QDir(out).relativeFilePath(result.Written.at(3)), tree.at(3));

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
        const QByteArray expected = bytesOf(own);
        QVERIFY(!expected.isEmpty());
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
    p.start(xmllint, QStringList{"--noout"} + files);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()), QString());
    QCOMPARE(p.exitCode(), 0);
}

void TestDelivery::numbersAndExistingHolesNameTheFolders()
{
    fx.start();
    QVector<DeliveryRow> rows = DeliveryRowsOf(setup);
    rows[0].BoringNumber = 12;
    rows[1].BoringNumber = 12;
    rows[1].ExistingHole = true;
    QCOMPARE(DeliveryRowsProblem(rows), QString());
    const DeliveryPlan plan = PlanDelivery(rows, out, MdlMelko().Settings);
    QVERIFY(WriteDelivery(plan, MdlMelko().Settings, ExchangeInfo()).Complete());
    QCOMPARE(foldersBelow(out), (QStringList{"TEST", "TEST/BRG0012", "TEST/BRG0012A"}));

    rows[1].ExistingHole = false;
    QVERIFY(DeliveryRowsProblem(rows).contains("BRG0012"));
    rows[1].BoringNumber = 10000;
    QVERIFY(!DeliveryRowsProblem(rows).isEmpty());
    QCOMPARE(BoringFolderName(1, false), QString("BRG0001"));
    QCOMPARE(DeliveryTestFileName(10, "PDF"), QString("TS000010.PDF"));
}

void TestDelivery::cancelAfterTheFirstTest_data()
{
    QTest::addColumn<bool>("workers");
    QTest::newRow("one by one") << false;
    QTest::newRow("on workers") << true;
}

void TestDelivery::cancelAfterTheFirstTest()
{
    QFETCH(bool, workers);
    fx.start();
    const DeliveryPlan plan = PlanDelivery(DeliveryRowsOf(setup), out, MdlMelko().Settings);
    QList<int> seen;
    DeliveryHooks hooks;
    hooks.Progress = [&](int done, int total, const QString &) {
        seen << done;
        return done < 1 && total == 5;
    };
    if (workers) {
        hooks = onWorkers(hooks);
        hooks.Threads = 1;  // so that the third test is not made ahead
        // A delivery that was killed left a file under its hidden name.
        QVERIFY(QDir().mkpath(plan.Borings.at(0).FolderPath));
        QVERIFY(WriteFileAtomic(StagedFileName(plan.Borings.at(0).Tests.at(2).PdfPath), "%PDF-1.4 half"));
    }
    const DeliveryResult result = WriteDelivery(plan, MdlMelko().Settings, ExchangeInfo(), hooks);
    QVERIFY(result.Cancelled);
    QVERIFY(!result.Complete());
    QCOMPARE(seen.first(), 0);
    QCOMPARE(seen.last(), 1);
    const DeliveryTest &first = plan.Borings.at(0).Tests.at(0);
    // Workers had made the files of later tests and of the list ahead: none
    // of them stays, not even under its hidden name.
    QCOMPARE(result.Written, workers ? QStringList({first.XmlPath, first.PdfPath}) : QStringList{first.XmlPath});
    QCOMPARE(filesBelow(out), workers ? QStringList({"TEST/BRG0001/TS000001.PDF", "TEST/BRG0001/TS000001.XML"})
                                      : QStringList{"TEST/BRG0001/TS000001.XML"});
    QCOMPARE(foldersBelow(out), (QStringList{"TEST", "TEST/BRG0001"}));
}

void TestDelivery::unwritableOutputFolder_data()
{
    QTest::addColumn<QString>("blocker");  // a file where the delivery needs a folder
    QTest::addColumn<QStringList>("left");  // what the delivery leaves besides the blocker
    QTest::addColumn<int>("written");
    QTest::addColumn<bool>("workers");

    for (const bool workers : {false, true}) {
        const char *how = workers ? "on workers" : "one by one";
        QTest::addRow("TEST is a file, %s", how) << "TEST" << QStringList{} << 0 << workers;
        QTest::addRow("the output folder is a file, %s", how) << "" << QStringList{} << 0 << workers;
        QStringList left = {"TEST/BRG0001/TS000001.XML", "TEST/BRG0001/TS000002.XML", "TEST/BRG0001/TS000003.XML"};
        if (workers)
            left << "TEST/BRG0001/TS000001.PDF" << "TEST/BRG0001/TS000002.PDF" << "TEST/BRG0001/TS000003.PDF";
        left.sort();
        QTest::addRow("second boring is a file, %s", how) << "TEST/BRG0002" << left << 3 << workers;
    }
}

void TestDelivery::unwritableOutputFolder()
{
    QFETCH(QString, blocker);
    QFETCH(QStringList, left);
    QFETCH(int, written);
    QFETCH(bool, workers);

    fx.start();
    QString target = out;
    if (blocker.isEmpty()) {
        QVERIFY(QDir(out).removeRecursively());
        QVERIFY(WriteFileAtomic(out, "not a folder"));
        target = out + "/deeper";
    } else {
        QVERIFY(QDir().mkpath(QFileInfo(out + "/" + blocker).absolutePath()));
        QVERIFY(WriteFileAtomic(out + "/" + blocker, "not a folder"));
        left << blocker;
        left.sort();
    }
    const DeliveryPlan plan = PlanDelivery(DeliveryRowsOf(setup), target, MdlMelko().Settings);
    const DeliveryResult result =
        WriteDelivery(plan, MdlMelko().Settings, ExchangeInfo(), workers ? onWorkers() : DeliveryHooks{});
    QVERIFY(!result.Complete());
    QVERIFY(result.Error.isSet());
    QVERIFY(!result.Error.Description.isEmpty());
    QCOMPARE(result.Written.size(), workers ? 2 * written : written);
    QCOMPARE(result.TestsDone, written);
    if (blocker.isEmpty()) {
        QCOMPARE(QFileInfo(out).isFile(), true);
    } else {
        // No half-written file and no temporary file stays.
        QCOMPARE(filesBelow(out), left);
    }
}

void TestDelivery::hooksFillThePdfSlots()
{
    fx.start();
    const DeliveryPlan plan = PlanDelivery(DeliveryRowsOf(setup), out, MdlMelko().Settings);
    QStringList sheets;
    DeliveryHooks hooks;
    hooks.WriteSheetPdf = [&](const TestRecord &rec, const QString &path, FileError *err) {
        sheets << rec.OpenPath;
        return WriteFileAtomic(path, "%PDF-1.4 " + rec.PointName.toUtf8(), err);
    };
    int lists = 0;
    hooks.WriteListPdf = [&](const DeliveryPlan &p, const QString &path, FileError *err) {
        ++lists;
        return WriteFileAtomic(path, QByteArray::number(p.TestCount()), err);
    };
    const DeliveryResult result = WriteDelivery(plan, MdlMelko().Settings, ExchangeInfo(), hooks);
    QVERIFY(result.Complete());
    QCOMPARE(lists, 1);
    QCOMPARE(sheets, (QStringList{series + "/B-1_00.CSE", series + "/B-1_01.CSE", series + "/B-1_03.CSE",
                                  series + "/C-07.CSE", series + "/C-12.CSE"}));
    QCOMPARE(filesBelow(out).size(), 11);
    QCOMPARE(bytesOf(out + "/TEST/BRG0002/TS000001.PDF"), QByteArray("%PDF-1.4 C　ⅰ"));
    QCOMPARE(bytesOf(out + "/TEST/TESTLIST.PDF"), QByteArray("5"));
    QCOMPARE(result.Written.last(), plan.ListPdfPath);
}

// The window's way (every file made on workers) gives the files, the order
// they are told in and the list of one written one by one.
void TestDelivery::filesMadeOnWorkersAreTheSame()
{
    fx.start();
    const DeliveryPlan plan = PlanDelivery(DeliveryRowsOf(setup), out, MdlMelko().Settings);
    const ExchangeInfo info = DeliveryExchangeInfo(MdlMelko().OrganisationName, ProgramFile("CSTEXCH.INI"));
    DeliveryHooks oneByOne;
    oneByOne.WriteSheetPdf = [](const TestRecord &rec, const QString &path, FileError *err) {
        return WriteFileAtomic(path, "%PDF-1.4 " + rec.PointName.toUtf8(), err);
    };
    oneByOne.WriteListPdf = [](const DeliveryPlan &p, const QString &path, FileError *err) {
        return WriteFileAtomic(path, QByteArray::number(p.TestCount()), err);
    };
    const DeliveryResult first = WriteDelivery(plan, MdlMelko().Settings, info, oneByOne);
    QVERIFY(first.Complete());
    QMap<QString, QByteArray> expected;
    for (const QString &f : filesBelow(out))
        expected[f] = bytesOf(out + "/" + f);
    QCOMPARE(expected.size(), 11);

    QVERIFY(QDir(out).removeRecursively());
    QStringList told;
    DeliveryHooks hooks = onWorkers();
    hooks.Written = [&](const QString &path) { told << path; };
    const DeliveryResult second = WriteDelivery(plan, MdlMelko().Settings, info, hooks);
    QVERIFY(second.Complete());
    QCOMPARE(second.Written, first.Written);
    QCOMPARE(told, first.Written);
    QCOMPARE(filesBelow(out), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(bytesOf(out + "/" + it.key()), it.value());

    // Again over the same folder: every file replaced, nothing else left.
    QVERIFY(WriteDelivery(plan, MdlMelko().Settings, info, hooks).Complete());
    QCOMPARE(filesBelow(out), expected.keys());
}

void TestDelivery::aSheetThatCannotBeDrawnStopsThere()
{
    fx.start();
    const DeliveryPlan plan = PlanDelivery(DeliveryRowsOf(setup), out, MdlMelko().Settings);
    DeliveryHooks hooks = onWorkers();
    hooks.SheetPdfBytes = [](const TestRecord &rec, QString *error) {
        if (rec.OpenPath.endsWith("B-1_03.CSE")) {
            *error = QStringLiteral("PDFファイルを作成できません");
            return QByteArray();
        }
        return QByteArray("%PDF-1.4");
    };
    const DeliveryResult result = WriteDelivery(plan, MdlMelko().Settings, ExchangeInfo(), hooks);
    QVERIFY(!result.Complete());
    QCOMPARE(result.Error.Path, plan.Borings.at(0).Tests.at(2).PdfPath);
    QCOMPARE(result.Error.Description, QStringLiteral("PDFファイルを作成できません"));
    QCOMPARE(result.TestsDone, 2);
    QCOMPARE(filesBelow(out), (QStringList{"TEST/BRG0001/TS000001.PDF", "TEST/BRG0001/TS000001.XML",
                                           "TEST/BRG0001/TS000002.PDF", "TEST/BRG0001/TS000002.XML"}));
    QCOMPARE(foldersBelow(out), (QStringList{"TEST", "TEST/BRG0001"}));
}

QTEST_MAIN(TestDelivery)
#include "tst_delivery.moc"
