#include <QtTest>
#include "readingsin/clipboardrows.h"
#include "record/cp932.h"
#include "readingsin/loggerimport.h"
#include "record/textfile.h"

namespace {
const QString Head = QStringLiteral("経過時間(秒),流量(L/min),水位(m)");

QStringList linesOf(const QString &text) { return SplitLines(text); }

LoggerSettings threeColumns()
{
    LoggerSettings s;
    s.HeaderLines = 1;
    s.TimeColumn = 0;
    s.QuantityColumn = 1;
    s.LevelColumn = 2;
    return s;
}
}  // namespace

Q_DECLARE_METATYPE(TextEncoding)

class TstLoggerImport : public QObject {
    Q_OBJECT
private slots:
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        const QString text = Head + "\r\n0,0.6,-1.5\r\n";
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << TextEncoding::Utf8Bom;
        QTest::newRow("UTF-8") << text.toUtf8() << TextEncoding::Utf8;
        QTest::newRow("CP932") << EncodeCp932(text) << TextEncoding::Cp932;
        QTest::newRow("ASCII reads as CP932") << QByteArray("t,q\r\n0,1\r\n") << TextEncoding::Cp932;
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QCOMPARE(DetectTextEncoding(bytes), encoding);
        const QStringList lines = linesOf(DecodeText(bytes, encoding));
        if (encoding != TextEncoding::Cp932 || bytes.contains('\x8c'))
            QCOMPARE(lines.first(), Head);
    }

    void separators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("headerLines");
        QTest::addColumn<QString>("separator");
        QTest::newRow("comma") << Head + "\r\n0,0.6,-1.5\r\n60,0.6,-1.8\r\n" << 1 << ",";
        QTest::newRow("tab") << "time\tq\tlevel\r\n0\t0.6\t-1.5\r\n60\t0.6\t-1.8\r\n" << 1 << "\t";
        QTest::newRow("semicolon, decimal commas stay") << "t;h\r\n0;1,5\r\n60;1,8\r\n" << 1 << ";";
        QTest::newRow("logger preamble of two lines")
            << "Logger X-200\r\nSerial 1234\r\n2026/12/20 10:00:00,0.6,-1.5\r\n2026/12/20 10:00:01,0.6,-1.5\r\n" << 2 << ",";
    }
    void separators()
    {
        QFETCH(QString, text);
        QFETCH(int, headerLines);
        QFETCH(QString, separator);
        const QStringList lines = linesOf(text);
        const QChar sep = DetectSeparator(lines);
        QCOMPARE(QString(sep), separator);
        QCOMPARE(GuessHeaderLines(lines, sep), headerLines);
    }

    void timeColumns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("recordTimeUnit");
        QTest::addColumn<QList<float>>("times");
        QTest::newRow("elapsed seconds") << "t\r\n0\r\n60\r\n120\r\n" << int(LoggerSettings::ElapsedSeconds) << 0
                                         << QList<float>{0, 60, 120};
        QTest::newRow("elapsed minutes into seconds") << "t\r\n0\r\n1\r\n2.5\r\n" << int(LoggerSettings::ElapsedMinutes) << 0
                                                      << QList<float>{0, 60, 150};
        QTest::newRow("elapsed seconds into minutes") << "t\r\n0\r\n30\r\n120\r\n" << int(LoggerSettings::ElapsedSeconds) << 1
                                                      << QList<float>{0, 0.5f, 2};
        QTest::newRow("date and time, first row is 0")
            << "t\r\n2026/12/20 10:00:00\r\n2026/12/20 10:01:00\r\n2026/12/20 10:02:30\r\n" << int(LoggerSettings::DateTime) << 0
            << QList<float>{0, 60, 150};
        QTest::newRow("date and time across midnight")
            << "t\r\n2026/12/31 23:59:30\r\n2027-01-01 00:00:30\r\n2027-01-01T00:01:30.5\r\n" << int(LoggerSettings::DateTime) << 0
            << QList<float>{0, 60, 120.5f};
        QTest::newRow("time of day across midnight")
            << "t\r\n23:59:58\r\n23:59:59\r\n0:00:00\r\n0:00:01\r\n" << int(LoggerSettings::DateTime) << 0
            << QList<float>{0, 1, 2, 3};
    }
    void timeColumns()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, recordTimeUnit);
        QFETCH(QList<float>, times);
        LoggerSettings s;
        s.HeaderLines = 1;
        s.TimeKind = kind;
        s.RecordTimeUnit = recordTimeUnit;
        const LoggerResult r = ImportLoggerLines(linesOf(text), s);
        QVERIFY(r.Skipped.isEmpty());
        QList<float> got;
        for (const Reading &rd : r.Readings)
            got << rd.ElapsedTime;
        QCOMPARE(got, times);
    }

    void quantitiesAndLevels()
    {
        // 0.6 L/min is 10 cm3/s; the level as depth below a pipe top 0.50 m
        // above ground.
        LoggerSettings s = threeColumns();
        s.QuantityUnit = 1;
        s.QuantityTimeUnit = 1;
        s.LevelKind = LoggerSettings::DepthBelowPipeTop;
        s.PipeTopHeight = 0.5f;
        const LoggerResult r = ImportLoggerLines(linesOf(Head + "\r\n0,0.6,2.0\r\n60,0.6,2.3\r\n"), s);
        QCOMPARE(r.Readings.size(), size_t(2));
        QCOMPARE(r.Readings[1].FlowRate, 10.0f);
        QCOMPARE(r.Readings[1].Volume, 600.0f);
        QCOMPARE(r.Readings[0].WaterLevel, -1.5f);
        QCOMPARE(r.Readings[1].WaterLevel, -1.8f);

        // A totaliser: the volume of a reading is the difference to the one before.
        s = threeColumns();
        s.QuantityKind = LoggerSettings::TotalVolume;
        const LoggerResult t = ImportLoggerLines(linesOf("t,V,h\r\n0,1000,-1\r\n60,1600,-1.2\r\n120,2500,-1.3\r\n"), s);
        QCOMPARE(t.Readings[0].Volume, 0.0f);
        QCOMPARE(t.Readings[1].Volume, 600.0f);
        QCOMPARE(t.Readings[1].FlowRate, 10.0f);
        QCOMPARE(t.Readings[2].FlowRate, 15.0f);
    }

    void linesThatAreNoReadings()
    {
        const QString text = Head + "\r\n0,0.6,-1.5\r\n60,---,-1.6\r\n\r\n120,0.6,-1.7\r\nERROR E12\r\n90,0.6,-1.7\r\n180,0.6,-1.8\r\n";
        const LoggerResult r = ImportLoggerLines(linesOf(text), threeColumns());
        QCOMPARE(r.Readings.size(), size_t(3));
        QCOMPARE(r.Readings[2].ElapsedTime, 180.0f);
        QCOMPARE(r.Skipped.size(), 3);
        QCOMPARE(r.Skipped[0].Line, 3);
        QCOMPARE(r.Skipped[0].Text, QStringLiteral("60,---,-1.6"));
        QCOMPARE(r.Skipped[1].Line, 6);
        QCOMPARE(r.Skipped[2].Line, 7);  // a time before the last
    }

    void thinning_data()
    {
        QTest::addColumn<int>("every");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("rows");
        QTest::addColumn<float>("second");
        QTest::newRow("all rows") << 1 << 0.0 << 10000 << 1.0f;
        QTest::newRow("every 170th, and the last") << 170 << 0.0 << 60 << 170.0f;
        QTest::newRow("one per 170 s, and the last") << 1 << 170.0 << 60 << 170.0f;
    }
    void thinning()
    {
        QFETCH(int, every);
        QFETCH(double, seconds);
        QFETCH(int, rows);
        QFETCH(float, second);
        // A logger recording every second for 10,000 s.
        QStringList lines{QStringLiteral("Date Time,Flow,Level")};
        QDateTime t0(QDate(2026, 12, 20), QTime(22, 0, 0));
        for (int i = 0; i < 10000; ++i)
            lines << t0.addSecs(i).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + QStringLiteral(",%1,%2").arg(10.0 + i % 3).arg(-1.5 - i * 1e-5);
        LoggerSettings s = threeColumns();
        s.TimeKind = LoggerSettings::DateTime;
        s.ThinEvery = every;
        s.ThinSeconds = seconds;
        const LoggerResult r = ImportLoggerLines(lines, s);
        QCOMPARE(r.DataRows, 10000);
        QCOMPARE(int(r.Readings.size()), rows);
        QCOMPARE(r.Readings[1].ElapsedTime, second);
        QCOMPARE(r.Readings.back().ElapsedTime, 9999.0f);
        QCOMPARE(r.Readings.back().FlowRate, float(10 + 9999 % 3));
    }

    void replaceReadings()
    {
        TestRecord rec;
        ResetReadings(rec, 100);
        rec.Readings[50].ElapsedTime = 999;
        std::vector<Reading> rd(3);
        rd[0].ElapsedTime = 0;
        rd[1].ElapsedTime = 60;
        rd[2].ElapsedTime = 120;
        ReplaceReadings(rec, rd);
        QCOMPARE(rec.ReadingCount, qint16(3));
        QCOMPARE(rec.Readings[3].ElapsedTime, 120.0f);
        QCOMPARE(rec.Readings[50].ElapsedTime, 0.0f);
        QCOMPARE(rec.maxData(), 100);
    }
};

QTEST_GUILESS_MAIN(TstLoggerImport)
#include "tst_loggerimport.moc"
