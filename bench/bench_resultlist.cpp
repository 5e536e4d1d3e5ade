// Compiling a results list of 500 test files (five rows of 100, 30 readings
// each, every row with its stratum file), against the floor of reading the
// same files from disk and decoding them from code page 932, and against the
// test-file reader alone.
#include <QtTest>

#include <algorithm>
#include <vector>

#include "record/cp932.h"

#include "record/listtable.h"
#include "record/settings.h"
#include "record/stratum.h"
#include "record/testfile.h"
#include "record/testrecord.h"
#include "record/textfile.h"

class BenchResultList : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    ListSetup m_setup;
    QStringList m_paths;
    AppSettings m_settings;
    TestRecord m_rec;
    StratumTable m_stratum;

    // Each run gets its own copy of the set-up, so whatever the compiler does to it cannot reach
    // the next run. The record and the stratum table are members and are carried over from run to
    // run.
    void compile(ListTable &table)
    {
        ListSetup setup = m_setup;
        CompileList(setup, table, m_rec, m_stratum, m_settings, 1);
    }

    // What no compilation can go below: every file's bytes read and decoded.
    qsizetype readAndDecode()
    {
        // The sum gives the decoding a result that the caller can check.
        qsizetype chars = 0;
        for (const QString &p : m_paths) {
            QByteArray bytes;
            ReadFileBytes(p, &bytes);
            chars += DecodeCp932(bytes).size();
        }
        return chars;
    }

private slots:
    void initTestCase()
    {
        // Each pass writes one stratum file and the test files of one source row. The prefix and
        // folder entered in the set-up must be the ones ListTestFilePath gets below, or the list
        // would look for other files.
        for (int row = 0; row < SourceRowCount; ++row) {
            const QString prefix = QStringLiteral("B-%1_").arg(row + 1);
            StratumTable s;
            // The strata reach 12.0 because the deepest section, n = 99, runs from 10.9 to 11.9.
            s.Rows[1] = {2.5f, QStringLiteral("粘性土")};
            s.Rows[2] = {6.0f, QStringLiteral("砂質土")};
            s.Rows[3] = {12.0f, QStringLiteral("礫混り土")};
            s.FileName = m_dir.filePath(prefix + "S.CLM");
            QVERIFY(WriteStratumFile(s));
            m_setup.SourceRow[row] = {m_dir.path(), prefix, s.FileName};
            for (int n = 0; n < ListFilesPerRow; ++n) {
                TestRecord rec;
                rec.PointName = QStringLiteral("B-%1 GH=12.3").arg(row + 1);
                rec.SectionDepth[0] = 1 + n * 0.1f;
                rec.SectionDepth[1] = 2 + n * 0.1f;
                rec.QuantityUnit = 0;
                rec.EquilibriumLevel = -3;
                // Readings count from 1. The last, i = 30, has time 1800, flow 9.0 and level -5.0,
                // so the levels stay below the equilibrium level of -3.
                for (int i = 1; i <= 30; ++i)
                    rec.Readings[size_t(i)] = {float(i * 60), 12.0f - i * 0.1f, 0,
                                               -3.5f - i * 0.05f, 0};
                // Set by hand, as the readings are stored directly and no evaluation runs before
                // the file is written.
                rec.ReadingCount = 30;
                rec.SavePath = ListTestFilePath(m_dir.path(), prefix, n);
                QVERIFY(WriteTestFile(rec));
                m_paths << rec.SavePath;
            }
        }
        m_setup.ListTitle = DefaultListTitle();
    }

    void compileList()
    {
        // One table serves all runs, so the row count checked at the end would exceed 500 if a run
        // added to the rows of the one before.
        ListTable table;
        QBENCHMARK {
            compile(table);
        }
        QCOMPARE(table.ListRowCount, qint16(500));
    }

    void readAndDecodeOnly()
    {
        qsizetype chars = 0;
        QBENCHMARK {
            chars = readAndDecode();
        }
        QVERIFY(chars > 0);
    }

    // Both figures of one run side by side: the median of interleaved pairs,
    // so that a busy machine slows both alike.
    void compileOverFloor()
    {
        ListTable table;
        // One untimed run of each, so that the first pair does not alone bear the cost of first
        // use.
        compile(table);
        readAndDecode();
        std::vector<double> ratios, compileMs, floorMs;
        QElapsedTimer clock;
        for (int i = 0; i < 21; ++i) {
            clock.start();
            compile(table);
            const qint64 c = clock.nsecsElapsed();
            clock.start();
            readAndDecode();
            const qint64 f = clock.nsecsElapsed();
            compileMs.push_back(c / 1e6);
            floorMs.push_back(f / 1e6);
            // The ratio is taken within each pair, whose halves ran right after each other; the
            // reported figure is the median of these ratios, not the ratio of the two medians.
            ratios.push_back(double(c) / double(f));
        }
        // Takes the vector by value because nth_element reorders it. With 21 pairs the element at
        // index 10 is the true middle.
        const auto median = [](std::vector<double> v) {
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            return v[v.size() / 2];
        };
        qInfo("compile %.1f ms, read and decode %.1f ms: %.2f times the floor (median of %d pairs)",
              median(compileMs), median(floorMs), median(ratios), int(ratios.size()));
        QCOMPARE(table.ListRowCount, qint16(500));
    }

    void readFilesOnly()
    {
        TestRecord rec;
        QBENCHMARK {
            for (const QString &p : m_paths) {
                // ReadTestFile finds its file through the record, so the path must be set before
                // each call.
                rec.OpenPath = p;
                ReadTestFile(rec);
            }
        }
    }
};

QTEST_GUILESS_MAIN(BenchResultList)
#include "bench_resultlist.moc"
