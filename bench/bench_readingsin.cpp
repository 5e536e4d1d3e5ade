// Readings from elsewhere, as fast as the user expects them: a block of
// 100 rows pasted into the shown window, and a logger's 10,000-row CSV file
// read into 60 readings (the file alone, and the import window opening on
// it with its preview). Then the large files of a logger left running: a
// file of 1,000,000 rows and one of 50 MB, read from disk (the floor), the
// import window opened on them with the whole file decoded, and one change
// of a setting in the open window, which must answer within 0.5 s.
#include <QApplication>
#include <QLineEdit>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cstdio>
#include <QTest>
#include "mainwindow/frmmelkoma.h"
#include "mainwindow/readingsgrid.h"
#include "mainwindow/startup.h"
#include "record/mdlmelko.h"
#include "mainwindow/loggerimportdialog.h"
#include "record/evaluate.h"
#include "readingsin/loggerimport.h"
#include "record/textfile.h"

namespace {
// One row a second from 2026/12/20 00:00:00: date and time, flow in L/min,
// depth below the pipe top; rows of 35 bytes.
QByteArray largeLogger(qsizetype rows, qsizetype bytes)
{
    QByteArray text = "日時,流量(L/min),水位深度(m)\r\n";
    text.reserve(qMax(rows * 36, bytes) + 64);
    char line[64];
    QByteArray date;
    for (qsizetype i = 0; (rows == 0 || i < rows) && (bytes == 0 || text.size() < bytes); ++i) {
        const long long s = i;
        if (s % 86400 == 0)
            date = QDate(2026, 12, 20).addDays(s / 86400).toString(QStringLiteral("yyyy/MM/dd")).toLatin1();
        const int h = int(s / 3600 % 24), m = int(s / 60 % 60), sec = int(s % 60);
        const int n = std::snprintf(line, sizeof line, "%s %02d:%02d:%02d,%.3f,%.4f\r\n", date.constData(), h, m, sec,
                                    0.6 + 0.001 * double(i % 7), 2.0 + 1e-7 * double(i));
        text.append(line, n);
    }
    return text;
}
}  // namespace

class BenchReadingsIn : public QObject {
    Q_OBJECT
    QByteArray m_file;
    QTemporaryDir m_dir;
    QString largePath(const QString &name, qsizetype rows, qsizetype bytes)
    {
        const QString path = m_dir.filePath(name);
        if (!QFile::exists(path)) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(largeLogger(rows, bytes));
        }
        return path;
    }
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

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
            LoggerImportDialog dlg(QStringLiteral("LOG.CSV"), m_file, rec, settings);
            QVERIFY(dlg.PreviewRecord().ReadingCount > 50);
        }
    }

    void largeFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("1,000,000 rows") << largePath(QStringLiteral("rows.csv"), 1000000, 0);
        QTest::newRow("50 MB") << largePath(QStringLiteral("50mb.csv"), 0, 50 * 1000 * 1000);
    }

    void largeFileFromDisk_data() { largeFile_data(); }
    void largeFileFromDisk()
    {
        // The floor: the same bytes read from disk, as the import command reads them.
        QFETCH(QString, path);
        QBENCHMARK {
            QVERIFY(readAll(path).size() > 30 * 1000 * 1000);
        }
    }

    void largeFileOpenWindow_data() { largeFile_data(); }
    void largeFileOpenWindow()
    {
        QFETCH(QString, path);
        const QByteArray bytes = readAll(path);
        TestRecord rec;
        AppSettings settings;
        QBENCHMARK {
            LoggerImportDialog dlg(QStringLiteral("LOG.CSV"), bytes, rec, settings);
            dlg.FinishReading();
            QVERIFY(dlg.Result().DataRows >= 1000000);
            QCOMPARE(dlg.Result().SkippedCount, 0);
        }
    }

    void largeFileOneSettingChange_data() { largeFile_data(); }
    void largeFileOneSettingChange()
    {
        QFETCH(QString, path);
        const QByteArray bytes = readAll(path);
        TestRecord rec;
        AppSettings settings;
        LoggerImportDialog dlg(QStringLiteral("LOG.CSV"), bytes, rec, settings);
        dlg.FinishReading();
        int step = 3600;
        QBENCHMARK {
            // Another thinning step: the whole file read again into readings.
            dlg.SpnSeconds->setValue(step += 60);
        }
        QVERIFY(dlg.PreviewRecord().ReadingCount > 2);
    }
};

QTEST_MAIN(BenchReadingsIn)
#include "bench_readingsin.moc"
