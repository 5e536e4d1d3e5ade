// Compiling a results list of 500 test files (five rows of 100, 30 readings
// each, every row with its stratum file), against only reading the files.
#include <QtTest>

#include "record/listtable.h"
#include "record/settings.h"
#include "record/stratum.h"
#include "record/testfile.h"
#include "record/testrecord.h"

class BenchResultList : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    ListSetup m_setup;
    QStringList m_paths;

private slots:
    void initTestCase()
    {
        for (int row = 0; row < SourceRowCount; ++row) {
            const QString prefix = QStringLiteral("B-%1_").arg(row + 1);
            StratumTable s;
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
                for (int i = 1; i <= 30; ++i)
                    rec.Readings[size_t(i)] = {float(i * 60), 12.0f - i * 0.1f, 0,
                                               -3.5f - i * 0.05f, 0};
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
        AppSettings settings;
        TestRecord rec;
        StratumTable stratum;
        ListTable table;
        QBENCHMARK {
            ListSetup setup = m_setup;
            CompileList(setup, table, rec, stratum, settings, 1);
        }
        QCOMPARE(table.ListRowCount, qint16(500));
    }

    void readFilesOnly()
    {
        TestRecord rec;
        QBENCHMARK {
            for (const QString &p : m_paths) {
                rec.OpenPath = p;
                ReadTestFile(rec);
            }
        }
    }
};

QTEST_GUILESS_MAIN(BenchResultList)
#include "bench_resultlist.moc"
