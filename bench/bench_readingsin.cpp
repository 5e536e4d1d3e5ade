// Readings from elsewhere, as fast as the user expects them: a block of
// 100 rows pasted into the shown window, and a logger's 10,000-row CSV file
// read into 60 readings (the file alone, and the import window opening on
// it with its preview).
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include "mainwindow/frmmelkoma.h"
#include "mainwindow/readingsgrid.h"
#include "mainwindow/startup.h"
#include "record/mdlmelko.h"
#include "mainwindow/frmtorikomi.h"
#include "record/evaluate.h"
#include "readingsin/loggerimport.h"
#include "record/textfile.h"

class BenchReadingsIn : public QObject {
    Q_OBJECT
    QByteArray m_file;

private slots:
    void initTestCase()
    {
        QString text = QStringLiteral("日時,流量(L/min),水位深度(m)\r\n");
        const QDateTime t0(QDate(2026, 12, 20), QTime(22, 0, 0));
        for (int i = 0; i < 10000; ++i)
            text += t0.addSecs(i).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
                  + QStringLiteral(",%1,%2\r\n").arg(0.6 + 0.001 * (i % 7), 0, 'f', 3).arg(2.0 + 1e-4 * i, 0, 'f', 4);
        m_file = text.toUtf8();
    }

    void pasteHundredRows()
    {
        // Pasting a spreadsheet block of 100 rows into a shown window: the
        // cells stored, one evaluation, the grid and the graph redrawn.
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        WriteTextLines(folder + "CSTSET.INI", {"MaxData=100", "SheetVersion=0", "TimeUnit=0", "QuantityUnit=0"});
        std::unique_ptr<FrmMelkoMa> w(static_cast<FrmMelkoMa *>(StartMainWindowIn(folder)));
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->TxbTdep[0]->setText("5");
        w->TxbTdep[1]->setText("6");
        w->TxbPWL[2]->setText("-1.2");
        QString text;
        for (int i = 0; i < 100; ++i)
            text += QStringLiteral("%1\t%2\t%3\r\n").arg(i * 30).arg(10.0 + 20.0 / (i + 1), 0, 'f', 2).arg(-1.5 - 0.8 * (1.0 - 1.0 / (i + 1)), 0, 'f', 3);
        QBENCHMARK {
            w->Grid->PasteText(1, 0, text);
        }
        QCOMPARE(MdlMelko().Record.ReadingCount, qint16(100));
        QVERIFY(!w->TxbTkeisu[0]->text().isEmpty());
    }

    void importTenThousandRows()
    {
        TestRecord rec;
        rec.SectionDepth[0] = 5;
        rec.SectionDepth[1] = 6;
        AppSettings settings;
        LoggerSettings s;
        s.HeaderLines = 1;
        s.TimeKind = LoggerSettings::DateTime;
        s.QuantityColumn = 1;
        s.QuantityUnit = 1;
        s.QuantityTimeUnit = 1;
        s.LevelColumn = 2;
        s.LevelKind = LoggerSettings::DepthBelowPipeTop;
        s.ThinEvery = 170;
        QBENCHMARK {
            const TextEncoding enc = DetectTextEncoding(m_file);
            const QStringList lines = SplitLines(DecodeText(m_file, enc));
            s.Separator = DetectSeparator(lines, 1);
            const LoggerResult r = ImportLoggerLines(lines, s);
            ReplaceReadings(rec, r.Readings);
            EvaluateTest(rec, settings);
        }
        QCOMPARE(rec.ReadingCount, qint16(60));
    }

    void importWindowOnTenThousandRows()
    {
        TestRecord rec;
        AppSettings settings;
        QBENCHMARK {
            FrmTorikomi dlg(QStringLiteral("LOG.CSV"), m_file, rec, settings);
            QVERIFY(dlg.PreviewRecord().ReadingCount > 50);
        }
    }
};

QTEST_MAIN(BenchReadingsIn)
#include "bench_readingsin.moc"
