/*
 * Follows a logger file from raw bytes to the readings of a record. The encoding is detected and
 * the bytes decoded, the text is split into lines, and the separator and then the header length
 * are guessed from them. ImportLoggerLines turns the lines into readings under a LoggerSettings
 * and lists the lines it skipped with their reasons. ReplaceReadings finally puts such readings
 * into a record. The tests take these steps one by one, mostly from tables, and then try extreme
 * values and long input.
 */
#include <QtTest>
#include <cmath>
#include "readingsin/clipboardrows.h"
#include "record/cp932.h"
#include "readingsin/loggerimport.h"
#include "record/textfile.h"

namespace {
// Japanese text, so that its bytes differ between the encodings and a wrong guess shows in the
// decoded line.
const QString Head = QStringLiteral("経過時間(秒),流量(L/min),水位(m)");

QStringList linesOf(const QString &text) { return SplitLines(text); }

// Settings for lines laid out as in Head, with columns counted from 0. The other fields keep their
// defaults, under which a flow is taken over without conversion; each test changes what it is
// about.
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

// Lets the test table hold the enum as a column.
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
        // Plain ASCII has the same bytes in UTF-8 and CP932, so the content cannot decide and
        // CP932 is the fixed answer.
        QTest::newRow("ASCII reads as CP932") << QByteArray("t,q\r\n0,1\r\n") << TextEncoding::Cp932;
        // A spreadsheet's "Unicode text": UTF-16, with or without its mark.
        const auto utf16 = [&](bool le, bool bom) {
            QByteArray b = bom ? QByteArray(le ? "\xFF\xFE" : "\xFE\xFF") : QByteArray();
            for (QChar c : text) {
                const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
                // The byte order is made by hand: "0" is 30 00 in little endian and 00 30 in big
                // endian.
                b.append(le ? lo : hi).append(le ? hi : lo);
            }
            return b;
        };
        QTest::newRow("UTF-16 LE with BOM") << utf16(true, true) << TextEncoding::Utf16Le;
        // Without the mark the byte order has to be found from the content alone.
        QTest::newRow("UTF-16 LE") << utf16(true, false) << TextEncoding::Utf16Le;
        QTest::newRow("UTF-16 BE with BOM") << utf16(false, true) << TextEncoding::Utf16Be;
        QTest::newRow("UTF-16 BE") << utf16(false, false) << TextEncoding::Utf16Be;
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QCOMPARE(DetectTextEncoding(bytes), encoding);
        const QStringList lines = linesOf(DecodeText(bytes, encoding));
        // The ASCII case does not begin with Head, so its text is not compared. The byte 8C, which
        // begins Head in CP932, tells the two CP932 cases apart. In the other cases the comparison
        // also shows that no byte order mark is left in the first line.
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
        // Every data line has one semicolon and one comma. Choosing the comma would cut the level
        // 1,5 in two.
        QTest::newRow("semicolon, decimal commas stay") << "t;h\r\n0;1,5\r\n60;1,8\r\n" << 1 << ";";
        // The first two lines hold no comma, so the separator has to come from the lines further
        // down.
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
        // The header guess is given the separator just found, so a wrong separator can spoil this
        // result as well.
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
        // The unit of the file and that of the record are independent: 2.5 minutes become 150 s
        // here, and in the next case 30 s become 0.5 minutes.
        QTest::newRow("elapsed minutes into seconds") << "t\r\n0\r\n1\r\n2.5\r\n" << int(LoggerSettings::ElapsedMinutes) << 0
                                                      << QList<float>{0, 60, 150};
        QTest::newRow("elapsed seconds into minutes") << "t\r\n0\r\n30\r\n120\r\n" << int(LoggerSettings::ElapsedSeconds) << 1
                                                      << QList<float>{0, 0.5f, 2};
        QTest::newRow("date and time, first row is 0")
            << "t\r\n2026/12/20 10:00:00\r\n2026/12/20 10:01:00\r\n2026/12/20 10:02:30\r\n" << int(LoggerSettings::DateTime) << 0
            << QList<float>{0, 60, 150};
        // One column may mix slashes, hyphens, a "T" and fractions of a second. From 23:59:30 to
        // 00:01:30.5 is 120.5 s.
        QTest::newRow("date and time across midnight")
            << "t\r\n2026/12/31 23:59:30\r\n2027-01-01 00:00:30\r\n2027-01-01T00:01:30.5\r\n" << int(LoggerSettings::DateTime) << 0
            << QList<float>{0, 60, 120.5f};
        // Without a date, the fall from 23:59:59 to 0:00:00 has to be read as the next day, or the
        // last two rows would be refused as going back.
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
        // The lines have a time field and nothing else, and the default settings must accept them
        // without skipping a row.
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
        // Litres and minutes: 0.6 L/min is 600 cm3 in 60 s.
        s.QuantityUnit = 1;
        s.QuantityTimeUnit = 1;
        s.LevelKind = LoggerSettings::DepthBelowPipeTop;
        s.PipeTopHeight = 0.5f;
        const LoggerResult r = ImportLoggerLines(linesOf(Head + "\r\n0,0.6,2.0\r\n60,0.6,2.3\r\n"), s);
        QCOMPARE(r.Readings.size(), size_t(2));
        QCOMPARE(r.Readings[1].FlowRate, 10.0f);
        // The volume covers the time since the reading before: 10 cm3/s over 60 s.
        QCOMPARE(r.Readings[1].Volume, 600.0f);
        // The level is the pipe top height less the depth: 0.5 - 2.0 = -1.5, negative below
        // ground.
        QCOMPARE(r.Readings[0].WaterLevel, -1.5f);
        QCOMPARE(r.Readings[1].WaterLevel, -1.8f);
        // The difference of the decimals, as the user reads them.
        s.PipeTopHeight = 0.45f;
        const LoggerResult d = ImportLoggerLines(linesOf(Head + "\r\n0,0.6,2.02\r\n60,0.6,2.13\r\n"), s);
        // Compared with == because QCOMPARE allows floats a small relative difference. Here 0.45 -
        // 2.02 must give the very single that -1.57 reads as, not a neighbour left by subtracting
        // singles.
        QVERIFY(d.Readings[0].WaterLevel == -1.57f);
        QVERIFY(d.Readings[1].WaterLevel == -1.68f);

        // A totaliser: the volume of a reading is the difference to the one before.
        s = threeColumns();
        s.QuantityKind = LoggerSettings::TotalVolume;
        const LoggerResult t = ImportLoggerLines(linesOf("t,V,h\r\n0,1000,-1\r\n60,1600,-1.2\r\n120,2500,-1.3\r\n"), s);
        // The first total has nothing before it, so its volume is 0 and not 1000. After that 1600
        // - 1000 = 600 in 60 s gives 10, and 2500 - 1600 = 900 gives 15.
        QCOMPARE(t.Readings[0].Volume, 0.0f);
        QCOMPARE(t.Readings[1].Volume, 600.0f);
        QCOMPARE(t.Readings[1].FlowRate, 10.0f);
        QCOMPARE(t.Readings[2].FlowRate, 15.0f);
    }

    void linesThatAreNoReadings()
    {
        // The lines hold, in turn, the head, a reading, dashes for a flow, nothing, a reading, an
        // error message, a time that goes back, and a reading.
        const QString text = Head + "\r\n0,0.6,-1.5\r\n60,---,-1.6\r\n\r\n120,0.6,-1.7\r\nERROR E12\r\n90,0.6,-1.7\r\n180,0.6,-1.8\r\n";
        const LoggerResult r = ImportLoggerLines(linesOf(text), threeColumns());
        QCOMPARE(r.Readings.size(), size_t(3));
        QCOMPARE(r.Readings[2].ElapsedTime, 180.0f);
        // The empty fourth line is passed over without a report.
        QCOMPARE(r.Skipped.size(), 3);
        // Line numbers count from 1 and include the head and empty lines, so they match what an
        // editor shows.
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
        // Rows 0, 170 and so on to 9860 are 59, and the last row, 9999, is added to make 60. At
        // one row a second, thinning by 170 s picks the same rows.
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
        // Starting at 22:00, the 10,000 s run past midnight.
        QDateTime t0(QDate(2026, 12, 20), QTime(22, 0, 0));
        for (int i = 0; i < 10000; ++i)
            lines << t0.addSecs(i).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + QStringLiteral(",%1,%2").arg(10.0 + i % 3).arg(-1.5 - i * 1e-5);
        LoggerSettings s = threeColumns();
        s.TimeKind = LoggerSettings::DateTime;
        s.ThinEvery = every;
        s.ThinSeconds = seconds;
        const LoggerResult r = ImportLoggerLines(lines, s);
        // Counts the rows read, before thinning.
        QCOMPARE(r.DataRows, 10000);
        QCOMPARE(int(r.Readings.size()), rows);
        QCOMPARE(r.Readings[1].ElapsedTime, second);
        QCOMPARE(r.Readings.back().ElapsedTime, 9999.0f);
        // Flows repeat 10, 11, 12, and row 9999 has 10. A thinned reading carries the flow of its
        // own row; a mean over the rows since 9860 would be close to 11.
        QCOMPARE(r.Readings.back().FlowRate, float(10 + 9999 % 3));
    }

    void rowsTheImportRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("timeKind");
        QTest::addColumn<int>("quantityKind");
        QTest::addColumn<QList<float>>("times");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<int>("every");
        const int seconds = LoggerSettings::ElapsedSeconds, stamps = LoggerSettings::DateTime;
        const int flow = LoggerSettings::FlowRate, interval = LoggerSettings::IntervalVolume;
        // A step from 10:01 back to 09:59 is too small to be a new day, so that row is refused.
        // The next one is still timed from the first row: 10:02 is 120 s.
        QTest::newRow("a time of day a minute back is out of order")
            << "t,q,h\r\n10:00,1,-1\r\n10:01,1,-1\r\n09:59,1,-1\r\n10:02,1,-1\r\n" << stamps << flow
            << QList<float>{0, 60, 120} << QStringList{"時刻が前の行より前です"} << 1;
        QTest::newRow("across midnight is the next day")
            << "t,q,h\r\n23:59,1,-1\r\n00:01,1,-1\r\n" << stamps << flow << QList<float>{0, 120} << QStringList{} << 1;
        // Two years of 366 and 365 days are 63158400 s. Singles of that size lie 4 apart, so one
        // second more rounds to the same value and the row is not later than the one before.
        QTest::newRow("a second apart two years on is one single")
            << "t,q,h\r\n2024/01/01 00:00:00,1,-1\r\n2026/01/01 00:00:00,1,-1\r\n2026/01/01 00:00:01,1,-1\r\n"
            << stamps << flow << QList<float>{0, 63158400} << QStringList{"時間が前の行より後ではありません"} << 1;
        // 3.4e38 still fits a single, but as a flow over 60 s its volume does not. The row is
        // dropped and the import goes on.
        QTest::newRow("a flow whose volume is no finite number")
            << "t,q,h\r\n0,1,-1\r\n60,3.4e38,-1\r\n120,1,-1\r\n" << seconds << flow << QList<float>{0, 120}
            << QStringList{"流量または水量が大きすぎます"} << 1;
        // Both might pass a plain conversion, as not-a-number and as infinity, so they have to be
        // refused explicitly.
        QTest::newRow("NaN and 1e400 are no numbers")
            << "t,q,h\r\n0,1,-1\r\n60,NaN,-1\r\n90,1e400,-1\r\n120,1,-1\r\n" << seconds << flow
            << QList<float>{0, 120} << QStringList{"流量が数値ではありません", "流量が数値ではありません"} << 1;
        // Each volume fits a single by itself. Keeping every second row adds the two to 4e38,
        // above the largest single of about 3.4e38, so the sum needs its own check.
        QTest::newRow("interval volumes that add up beyond single")
            << "t,q,h\r\n0,0,-1\r\n60,2e38,-1\r\n120,2e38,-1\r\n" << seconds << interval << QList<float>{0}
            << QStringList{"流量または水量が大きすぎます"} << 2;
        // Quotes keep the comma from splitting the field, and groups of three digits make it a
        // thousands separator. "1,20" is not grouped that way and is refused rather than read as
        // 120 or 1.2.
        QTest::newRow("quoted numbers with thousands separators")
            << "t,q,h\r\n\"0\",\"1,200\",-1\r\n\"1,200\",\"12,345.5\",-1\r\n\"1,20\",1,-1\r\n" << seconds << flow
            << QList<float>{0, 1200} << QStringList{"経過時間が数値ではありません"} << 1;
    }
    void rowsTheImportRefuses()
    {
        QFETCH(QString, text);
        QFETCH(int, timeKind);
        QFETCH(int, quantityKind);
        QFETCH(QList<float>, times);
        QFETCH(QStringList, reasons);
        QFETCH(int, every);
        LoggerSettings s = threeColumns();
        s.ThinEvery = every;
        s.TimeKind = timeKind;
        s.QuantityKind = quantityKind;
        const LoggerResult r = ImportLoggerLines(linesOf(text), s);
        QList<float> got;
        for (const Reading &rd : r.Readings) {
            got << rd.ElapsedTime;
            // No overflow may reach a reading, whatever the file holds.
            QVERIFY(std::isfinite(rd.FlowRate) && std::isfinite(rd.Volume));
        }
        QCOMPARE(got, times);
        QStringList why;
        for (const SkippedLine &sk : r.Skipped)
            why << sk.Reason;
        // The whole list is compared, so the order of the skipped rows and the absence of further
        // ones count too.
        QCOMPARE(why, reasons);
        QCOMPARE(r.SkippedCount, int(reasons.size()));
    }

    void quotedThousandsReadAsShown()
    {
        const LoggerResult r = ImportLoggerLines(linesOf("t,q,h\r\n\"0\",\"1,200\",-1\r\n60,\"12,345.5\",-1\r\n"), threeColumns());
        QCOMPARE(r.Readings.size(), size_t(2));
        QCOMPARE(r.Readings[0].FlowRate, 1200.0f);
        QCOMPARE(r.Readings[1].FlowRate, 12345.5f);
    }

    void hugeTimesCostNoMoreThanTheirRows()
    {
        // A time of 1e30 s among 200 rows, thinned one per 60 s, and a date
        // of 9999/12/31: the thinning steps once per row, not per minute.
        QStringList lines{QStringLiteral("t,q,h")};
        for (int i = 0; i < 200; ++i)
            lines << QStringLiteral("%1,1,-1").arg(i);
        // Advancing the limit by 60 s at a time up to 1e30 would practically never end, so a slow
        // import here shows as a test that hangs.
        lines << QStringLiteral("1e30,1,-1");
        LoggerSettings s = threeColumns();
        s.ThinSeconds = 60;
        const LoggerResult r = ImportLoggerLines(lines, s);
        QCOMPARE(r.Readings.size(), size_t(5));  // 0, 60, 120, 180 and the last
        QCOMPARE(r.Readings.back().ElapsedTime, 1e30f);

        s.TimeKind = LoggerSettings::DateTime;
        const LoggerResult d = ImportLoggerLines(
            linesOf("t,q,h\r\n2026/01/01 00:00:00,1,-1\r\n2026/01/01 00:00:30,1,-1\r\n9999/12/31 23:59:59,1,-1\r\n"), s);
        // ThinSeconds is still 60 from above. The row at 30 s is thinned out, and the last row is
        // kept although it lies thousands of years on.
        QCOMPARE(d.Readings.size(), size_t(2));
    }

    void splittingIsLinear()
    {
        // "1,x " and then 64K blank-quote pairs: one pass, not one copy of the
        // field per quote.
        QString line = QStringLiteral("1,x ");
        // Copying the field at each quote would move about 4.3e9 characters in all, which would
        // show in the running time.
        for (int i = 0; i < 65536; ++i)
            line += QStringLiteral(" \"");
        const QStringList f = SplitFields(line, QLatin1Char(','));
        QCOMPARE(f.size(), 2);
        // Quotes inside a field that does not begin with one are plain characters, so none are
        // lost: "x " is 2 and the pairs are 2 * 65536. The field ends in a quote, so there is no
        // blank at its end to trim.
        QCOMPARE(f[1].size(), 2 + 2 * 65536);
        // The count must follow the same quoting rules as the split.
        QCOMPARE(FieldCount(line, QLatin1Char(',')), qsizetype(2));
    }

    void replaceReadings()
    {
        TestRecord rec;
        ResetReadings(rec, 100);
        // A leftover far beyond the new rows, to show that the old readings are cleared and not
        // just hidden by a smaller count.
        rec.Readings[50].ElapsedTime = 999;
        std::vector<Reading> rd(3);
        rd[0].ElapsedTime = 0;
        rd[1].ElapsedTime = 60;
        rd[2].ElapsedTime = 120;
        ReplaceReadings(rec, rd);
        QCOMPARE(rec.ReadingCount, qint16(3));
        // The record numbers its readings from 1 and the vector from 0, so rd[2] arrives at index
        // 3.
        QCOMPARE(rec.Readings[3].ElapsedTime, 120.0f);
        QCOMPARE(rec.Readings[50].ElapsedTime, 0.0f);
        // Three readings replace a hundred, but the capacity of the record stays.
        QCOMPARE(rec.maxData(), 100);
    }
};

// Nothing here draws or needs a font, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TstLoggerImport)
#include "tst_loggerimport.moc"
