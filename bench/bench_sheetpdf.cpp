// Speed of the data sheet as PDF: one 30-reading sheet written to a file;
// the sheets of a large survey (100 tests of 30 readings) drawn on one core
// and on every core; and the whole delivery folder of that survey (100 test
// files read, 100 XML and 100 sheet PDF files, the list PDF) on one core and
// on every core, both in the same run, once each and then in pairs taken in
// turn. MELKO_BENCH_THREADS sets "every core", MELKO_BENCH_SHEETS the number
// of sheets drawn (100).
#include <QtTest>

#include "support/support_record.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "delivery/delivery.h"
#include "record/evaluate.h"
#include "record/testfile.h"
#include "delivery/deliverypdf.h"
#include "record/settings.h"
#include "record/testrecord.h"
#include "sheet/sheetpdf.h"

namespace {

const QString Organisation = QStringLiteral("株式会社　メルコ地質");

// A survey of 100 tests of 30 readings in one series of a list set-up.
ListSetup WriteSurvey(const QTemporaryDir &dir, const AppSettings &set)
{
    const QString series = dir.filePath(QStringLiteral("series/"));
    QDir().mkpath(series);
    for (int i = 0; i < 100; ++i) {
        TestRecord rec = SampleRecord(30, set, i);
        rec.SavePath = series + QStringLiteral("B-1_%1.CSE").arg(i, 2, 10, QLatin1Char('0'));
        if (!WriteTestFile(rec))
            qFatal("cannot write the survey's test files");
    }
    ListSetup setup;
    setup.ListTitle = DefaultListTitle();
    setup.SourceRow[0].Folder = series;
    setup.SourceRow[0].FilePrefix = QStringLiteral("B-1_");
    return setup;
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
    void surveyDelivery_data();
    void surveyDelivery();
    void deliverySpeedUp();
    void cleanupTestCase();

private:
    QMap<int, double> m_msPerRun;
    QMap<int, double> m_deliveryMs;
};

void BenchSheetPdf::oneSheetToFile()
{
    const AppSettings set = BenchSettings();
    const TestRecord rec = SampleRecord(30, set);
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
    const int sheets = qEnvironmentVariableIntValue("MELKO_BENCH_SHEETS");
    for (int i = 0; i < (sheets > 0 ? sheets : 100); ++i)
        recs.push_back(SampleRecord(30, set, i));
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

void BenchSheetPdf::surveyDelivery_data()
{
    surveySheets_data();
}

void BenchSheetPdf::surveyDelivery()
{
    QFETCH(int, threads);
    const AppSettings set = BenchSettings();
    QTemporaryDir dir;
    const ListSetup setup = WriteSurvey(dir, set);
    const DeliveryHooks hooks = DeliveryPdfHooks(setup, set, Organisation, threads);
    const ExchangeInfo info = DeliveryExchangeInfo(Organisation, QString());
    QElapsedTimer timer;
    int runs = 0;
    qint64 ms = 0;
    QBENCHMARK {
        timer.start();
        const DeliveryPlan plan = PlanDelivery(DeliveryRowsOf(setup), dir.filePath(QStringLiteral("out")), set);
        const DeliveryResult result = WriteDelivery(plan, set, info, hooks);
        ms += timer.elapsed();
        ++runs;
        QVERIFY(result.Complete());
    }
    m_deliveryMs[threads] = double(ms) / runs;
}

// The delivery on one worker and on every core taken in turn, so that what
// else the machine does weighs on both alike: the median of each and of the
// ratios. MELKO_BENCH_PAIRS sets the number of pairs (7).
void BenchSheetPdf::deliverySpeedUp()
{
    const int n = qEnvironmentVariableIntValue("MELKO_BENCH_THREADS") > 0 ? qEnvironmentVariableIntValue("MELKO_BENCH_THREADS") : QThread::idealThreadCount();
    const int pairs = qEnvironmentVariableIntValue("MELKO_BENCH_PAIRS") > 0 ? qEnvironmentVariableIntValue("MELKO_BENCH_PAIRS") : 7;
    const AppSettings set = BenchSettings();
    QTemporaryDir dir;
    const ListSetup setup = WriteSurvey(dir, set);
    const ExchangeInfo info = DeliveryExchangeInfo(Organisation, QString());
    auto run = [&](int threads) {
        const DeliveryHooks hooks = DeliveryPdfHooks(setup, set, Organisation, threads);
        QElapsedTimer timer;
        timer.start();
        const DeliveryPlan plan = PlanDelivery(DeliveryRowsOf(setup), dir.filePath(QStringLiteral("out")), set);
        const DeliveryResult result = WriteDelivery(plan, set, info, hooks);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!result.Complete())
            qFatal("delivery incomplete: %d files", int(result.Written.size()));
        return ms;
    };
    run(n);  // fonts and files warm
    QList<double> one, all, ratio;
    for (int i = 0; i < pairs; ++i) {
        one << run(1);
        all << run(n);
        ratio << one.last() / all.last();
    }
    auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    qInfo("delivery of 100 tests, %d pairs in turn: median %.0f ms on 1 core, %.0f ms on %d cores; "
          "median ratio %.1f (lowest %.1f, highest %.1f; goal %.1f)",
          pairs, median(one), median(all), n, median(ratio), *std::min_element(ratio.cbegin(), ratio.cend()),
          *std::max_element(ratio.cbegin(), ratio.cend()), 0.6 * n);
}

void BenchSheetPdf::cleanupTestCase()
{
    auto tell = [](const char *what, const QMap<int, double> &ms) {
        if (ms.size() < 2)
            return;
        const int n = ms.lastKey();
        qInfo("%s: %.0f ms on 1 core, %.0f ms on %d cores: %.1f times as fast (goal %.1f); %d cores online",
              what, ms.first(), ms.last(), n, ms.first() / ms.last(), 0.6 * n, QThread::idealThreadCount());
    };
    tell("sheets drawn", m_msPerRun);
    tell("delivery of 100 tests", m_deliveryMs);
}

QTEST_MAIN(BenchSheetPdf)
#include "bench_sheetpdf.moc"
