// Reading and evaluating one test file must stay well under a millisecond so
// that a results list of 500 files compiles in under half a second.
#include <QtTest>
#include <QTemporaryDir>
#include "record/cp932.h"
#include "record/evaluate.h"
#include "record/testfile.h"

namespace {
TestRecord fullRecord(int readings)
{
    TestRecord r;
    ResetReadings(r, qMax(readings, 100));
    r.SurveyName = QStringLiteral("○○地区地質調査");
    r.PointName = QStringLiteral("No.1");
    r.SectionDepth[0] = 5;
    r.SectionDepth[1] = 6;
    r.EquilibriumLevel = -1.2f;
    for (int i = 1; i <= readings; ++i) {
        r.Readings[size_t(i)].ElapsedTime = float(30 * i);
        r.Readings[size_t(i)].FlowRate = 12.0f - float(i) * 0.01f;
        r.Readings[size_t(i)].WaterLevel = -0.5f + float(i) * 0.001f;
    }
    r.ReadingCount = qint16(readings);
    return r;
}
}  // namespace

class BenchRecord : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Saving a remark pasted from another program, full of characters code
    // page 932 cannot hold, must take no longer than saving as much Hiragana
    // (the time grows with the text, not with its square).
    void encodeUnencodable_data()
    {
        QTest::addColumn<QString>("text");
        QString mixed;
        for (int i = 0; i < 100000; ++i)
            mixed += QChar(0x0100 + i % 0x80);  // Latin Extended-A: none in CP932
        QString emoji;
        for (int i = 0; i < 10000; ++i)
            emoji += QString::fromUcs4(std::u32string(1, char32_t(0x1F300 + i % 0x300)).data(), 1);
        QTest::newRow("10,000 e-acute") << QString(10000, QChar(0xE9));
        QTest::newRow("100,000 e-acute") << QString(100000, QChar(0xE9));
        QTest::newRow("100,000 Latin Extended-A") << mixed;
        QTest::newRow("10,000 emoji") << emoji;
        QTest::newRow("100,000 Hiragana") << QString(100000, QChar(0x3042));
    }
    void encodeUnencodable()
    {
        QFETCH(QString, text);
        QString lost;
        QBENCHMARK { EncodeCp932(text, &lost); }
        QVERIFY(text.at(0) == QChar(0x3042) || !lost.isEmpty());
    }

    void evaluateFullTable()
    {
        AppSettings s;
        TestRecord r = fullRecord(100);
        QBENCHMARK { EvaluateTest(r, s); }
    }

    void readAndEvaluate100()
    {
        AppSettings s;
        TestRecord w = fullRecord(100);
        EvaluateTest(w, s);
        w.SavePath = m_dir.filePath("B.CSE");
        QVERIFY(WriteTestFile(w));
        TestRecord r;
        r.OpenPath = w.SavePath;
        QBENCHMARK {
            ReadTestFile(r);
            EvaluateTest(r, s);
        }
        QCOMPARE(int(r.ReadingCount), 100);
    }

    void write100()
    {
        AppSettings s;
        TestRecord w = fullRecord(100);
        EvaluateTest(w, s);
        w.SavePath = m_dir.filePath("W.CSE");
        QBENCHMARK { WriteTestFile(w); }
    }
};

QTEST_GUILESS_MAIN(BenchRecord)
#include "bench_record.moc"
