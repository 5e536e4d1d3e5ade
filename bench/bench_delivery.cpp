// A delivery of 500 tests (five borings of 100) with the real sheets and
// list: planning and checking them, and writing the tree. Beside the
// benchmarks, how long a cancel takes to end a delivery among its sheets.
#include <QtTest>

#include "delivery/delivery.h"
#include "delivery/deliverypdf.h"
#include "record/settings.h"
#include "record/testfile.h"

class BenchDelivery : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    ListSetup m_setup;
    AppSettings m_settings;
    ExchangeInfo m_shared;

    QVector<DeliveryRow> rows() const { return DeliveryRowsOf(m_setup, BoringTableFrom(m_shared)); }

private slots:
    void initTestCase()
    {
        InitSettings(m_settings);
        m_setup.ListTitle = DefaultListTitle();
        for (int s = 0; s < SourceRowCount; ++s) {
            const QString prefix = QStringLiteral("B-%1_").arg(s + 1);
            m_setup.SourceRow[s] = {m_dir.path(), prefix, QString()};
            for (int n = 0; n < ListFilesPerRow; ++n) {
                TestRecord r;
                r.SurveyName = QStringLiteral("○○地区 地盤調査");
                r.PointName = QStringLiteral("B-%1 GH=12.5").arg(s + 1);
                r.TestDate = QStringLiteral("2024/5/20");
                r.Tester = QStringLiteral("山田 太郎");
                r.SectionDepth[0] = 1.0f + float(n) * 0.1f;
                r.SectionDepth[1] = r.SectionDepth[0] + 1.0f;
                r.EquilibriumLevel = -2.0f;
                for (int i = 1; i <= 30; ++i) {
                    r.Readings[size_t(i)].ElapsedTime = float(i);
                    r.Readings[size_t(i)].FlowRate = 3.0f - 0.01f * float(i);
                    r.Readings[size_t(i)].WaterLevel = -1.0f;
                }
                r.ReadingCount = 30;
                r.SavePath = ListTestFilePath(m_dir.path(), prefix, n);
                QVERIFY(WriteTestFile(r));
            }
        }
        ClearExchangeInfo(m_shared, QStringLiteral("株式会社メルコ地質"), QString());
        m_shared.Hyodai[HyodaiField::Client] = QStringLiteral("発注者");
    }

    void planAndCheck()
    {
        QBENCHMARK {
            const DeliveryPlan plan = PlanDelivery(rows(), m_dir.filePath(QStringLiteral("out")), m_settings);
            QCOMPARE(plan.TestCount(), 500);
            (void)CheckDelivery(plan, m_shared, QString());
        }
    }

    void writeTheTree()
    {
        const DeliveryPlan plan = PlanDelivery(rows(), m_dir.filePath(QStringLiteral("out")), m_settings);
        const DeliveryHooks hooks = DeliveryPdfHooks(m_setup, m_settings, QStringLiteral("株式会社メルコ地質"));
        QBENCHMARK_ONCE {
            QVERIFY(WriteDelivery(plan, m_settings, m_shared, hooks).Complete());
        }
    }

    // Not a benchmark: the time from the answer that cancels to the outcome
    // (the user is told) and to the end of the delivery (the thrown-away
    // tree deleted), at a few points of it.
    void cancelLatency()
    {
        const DeliveryPlan plan = PlanDelivery(rows(), m_dir.filePath(QStringLiteral("cancelled")), m_settings);
        for (int at : {0, 20, 100, 300}) {
            DeliveryHooks hooks = DeliveryPdfHooks(m_setup, m_settings, QStringLiteral("株式会社メルコ地質"));
            QElapsedTimer since;
            hooks.Progress = [&](int done, int, const QString &) {
                if (done < at)
                    return true;
                if (!since.isValid())
                    since.start();
                return false;
            };
            qint64 decided = -1;
            hooks.Decided = [&](const DeliveryResult &) { decided = since.elapsed(); };
            QVERIFY(WriteDelivery(plan, m_settings, m_shared, hooks).Cancelled);
            qInfo("cancel after %d tests: decided %lld ms, ended %lld ms after the answer", at, decided,
                  since.elapsed());
        }
    }
};

QTEST_MAIN(BenchDelivery)
#include "bench_delivery.moc"
