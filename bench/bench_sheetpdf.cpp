// Speed of the data sheet as PDF: one 30-reading sheet written to a file,
// and the sheets of a large survey (100 tests of 30 readings) drawn on one
// core and on every core in the same run.
#include <QtTest>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "record/evaluate.h"
#include "record/settings.h"
#include "record/testrecord.h"
#include "sheet/sheetpdf.h"

namespace {

const QString Organisation = QStringLiteral("株式会社　メルコ地質");

TestRecord BenchRecord(int n, const AppSettings &set, int variant = 0)
{
    TestRecord rec;
    ResetReadings(rec, 100);
    rec.SurveyName = QStringLiteral("○○川河川改修に伴う地質調査業務");
    rec.PointName = QStringLiteral("No.%1 (GH=12.35m)").arg(variant + 1);
    rec.TestDate = QStringLiteral("2024/5/14");
    rec.Tester = QStringLiteral("山田　太郎");
    rec.SectionDepth[0] = 12.5f + float(variant % 7);
    rec.SectionDepth[1] = 13.5f + float(variant % 7);
    rec.HoleDiameter = 0.066f;
    rec.EquilibriumLevel = -3.25f;
    rec.QuantityUnit = 0;
    rec.Remarks = QStringLiteral("孔内洗浄後に実施。\r\n揚水ポンプ：水中ポンプ");
    for (int k = 1; k <= n; ++k) {
        Reading &r = rec.Readings[size_t(k)];
        r.ElapsedTime = float(30 * k);
        r.FlowRate = 12.0f + float(variant % 5) + 18.0f * std::exp(-float(k) / 10.0f);
        r.WaterLevel = rec.EquilibriumLevel - 1.6f * (1 - std::exp(-float(k) / 12.0f));
    }
    rec.ReadingCount = qint16(n);
    EvaluateTest(rec, set);
    return rec;
}

AppSettings BenchSettings()
{
    AppSettings set;
    InitSettings(set);
    return set;
}

}  // namespace

class BenchSheetPdf : public QObject {
    Q_OBJECT
private slots:
    void oneSheetToFile();
    void surveySheets_data();
    void surveySheets();
    void cleanupTestCase();

private:
    QMap<int, double> m_msPerRun;
};

void BenchSheetPdf::oneSheetToFile()
{
    const AppSettings set = BenchSettings();
    const TestRecord rec = BenchRecord(30, set);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TS000001.PDF"));
    QBENCHMARK {
        WriteSheetPdf(rec, set, 0, Organisation, path);
    }
}

void BenchSheetPdf::surveySheets_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("1 core") << 1;
    const int n = qEnvironmentVariableIntValue("MELKO_BENCH_THREADS") > 0 ? qEnvironmentVariableIntValue("MELKO_BENCH_THREADS") : QThread::idealThreadCount();
    QTest::newRow(qPrintable(QStringLiteral("%1 cores").arg(n))) << n;
}

void BenchSheetPdf::surveySheets()
{
    QFETCH(int, threads);
    const AppSettings set = BenchSettings();
    std::vector<TestRecord> recs;
    for (int i = 0; i < 100; ++i)
        recs.push_back(BenchRecord(30, set, i));
    QElapsedTimer timer;
    int runs = 0;
    qint64 ms = 0;
    QBENCHMARK {
        timer.start();
        std::atomic<int> next{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (int i = next++; i < int(recs.size()); i = next++)
                    SheetPdfBytes(recs[size_t(i)], set, 0, Organisation);
            });
        for (std::thread &t : pool)
            t.join();
        ms += timer.elapsed();
        ++runs;
    }
    m_msPerRun[threads] = double(ms) / runs;
}

void BenchSheetPdf::cleanupTestCase()
{
    if (m_msPerRun.size() < 2)
        return;
    const int n = m_msPerRun.lastKey();
    qInfo("100 sheets: %.0f ms on 1 core, %.0f ms on %d cores: %.1f times as fast (goal %.1f)",
          m_msPerRun.first(), m_msPerRun.last(), n, m_msPerRun.first() / m_msPerRun.last(), 0.6 * n);
}

QTEST_MAIN(BenchSheetPdf)
#include "bench_sheetpdf.moc"
