// Printed sheets through the program's printer, as PDF files: each page a
// job of its own, on A4 at the printer's resolution, and the degenerate
// tests (flat levels, no flow, a single interval) printing like any other.
// With MELKO_SHEET_OUT set, the files are kept in that folder to look at.
#include <QtTest>

#include "support/support_record.h"
#include "canvas/canvas.h"
#include "printing/printer.h"
#include "record/evaluate.h"
#include "sheetpreview/datasheet.h"
#include "sheet/sheetdraw.h"
#include "sheet/sheetstate.h"

namespace {

QString g_outDir;

// Prints every page of the record in the given form; returns the files.
QStringList PrintAll(TestRecord rec, qint16 version, const QString &name,
                     const QString &organisation = QStringLiteral("株式会社　メルコ地質"))
{
    AppSettings set = SampleSettings(version);
    EvaluateTest(rec, set);
    SetPrinterOutputFile(g_outDir + QLatin1Char('/') + name + QStringLiteral("-%1.pdf"));
    ResetPrintedJobs();
    Canvas &printer = PrinterTarget();
    SheetState s;
    PrepareDataSheet(s, rec, set, PaperOf(printer), 1);
    if (!DrawPrintedPages(printer, s, rec, set, organisation))
        qWarning() << printer.ErrorText();
    return PrintedJobFiles();
}

}  // namespace

class TstSheetPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void eachPageIsAJob_data();
    void eachPageIsAJob();
    void extremeTestsPrint();

private:
    QTemporaryDir m_tmp;
};

void TstSheetPrint::initTestCase()
{
    g_outDir = qEnvironmentVariable("MELKO_SHEET_OUT");
    if (g_outDir.isEmpty())
        g_outDir = m_tmp.path();
    QDir().mkpath(g_outDir);
}

void TstSheetPrint::cleanupTestCase()
{
    SetPrinterOutputFile(QString());
}

void TstSheetPrint::eachPageIsAJob_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("jobs");
    QTest::newRow("2003 20") << 0 << 20 << 1;
    QTest::newRow("1995 20") << 1 << 20 << 1;
    QTest::newRow("2003 30") << 0 << 30 << 2;
    QTest::newRow("1995 30") << 1 << 30 << 2;
}

void TstSheetPrint::eachPageIsAJob()
{
    QFETCH(int, version);
    QFETCH(int, count);
    const QString name = QStringLiteral("form%1-%2").arg(version == 0 ? 2003 : 1995).arg(count);
    const QStringList files = PrintAll(SampleRecord(count, qint16(version)), qint16(version), name);
    QTEST(int(files.size()), "jobs");
    QCOMPARE(PrintedJobCount(), int(files.size()));
    for (const QString &f : files) {
        QFile pdf(f);
        QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(f));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
    }
}

void TstSheetPrint::extremeTestsPrint()
{
    // Levels all at zero, flows all zero, the last time negative, empty texts.
    TestRecord flat = SampleRecord(2);
    flat.SurveyName = QStringLiteral("とても長い調査件名がここに入ります。一級河川○○川水系□□川河川改修事業に伴う地質調査業務委託（その２）");
    flat.BoundaryDistance[0].clear();
    flat.Remarks = QString(400, QChar(0x3042));
    for (int k = 1; k <= 2; ++k) {
        flat.Readings[size_t(k)].WaterLevel = 0;
        flat.Readings[size_t(k)].FlowRate = 0;
    }
    flat.Readings[2].ElapsedTime = -30;
    flat.EquilibriumLevel = 0;
    for (qint16 v : {qint16(0), qint16(1)}) {
        const QStringList files = PrintAll(flat, v, QStringLiteral("extreme%1").arg(v), QString());
        QCOMPARE(files.size(), 1);
    }
}

QTEST_MAIN(TstSheetPrint)
#include "tst_sheetprint.moc"
