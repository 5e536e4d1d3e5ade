/*
 * Checks how test records are written and read in the layouts headed "CST002" and "CST001" and in
 * pumping files with or without an "AQT001" header. A case either saves a record with
 * WriteTestFile and reads it back, or writes the bytes by hand in CP932 and passes them to
 * ReadTestFile. The record itself carries the paths, SavePath for writing and OpenPath for
 * reading, so these must be set before each call. All tests share one temporary folder, which is
 * why each uses file names of its own.
 */
#include <cfloat>
#include <cstring>
#include <QtTest>
#include <QTemporaryDir>
#include "record/cp932.h"
#include "record/evaluate.h"
#include "record/testfile.h"

namespace {
// QVERIFY leaves a function with a plain return, so this helper has to return void. A failure is
// recorded, but it ends only the helper; the calling test goes on.
void writeBytes(const QString &path, const QByteArray &b)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// A filled record whose texts strain the file form: the remarks hold a comma, a line break and a
// character special to CP932, and the second boundary distance is a null string.
TestRecord sampleRecord()
{
    TestRecord r;
    r.SurveyName = QStringLiteral("○○地区地質調査");
    r.PointName = QStringLiteral("No.1（GL+12.30m）");
    r.TestDate = QStringLiteral("2026/4/1");
    r.TestTime = QStringLiteral("10:30");
    r.Tester = QStringLiteral("山田");
    r.Weather = QStringLiteral("晴");
    r.SectionDepth[0] = 5;
    r.SectionDepth[1] = 6;
    r.TestMethod = 1;
    r.HoleDiameter = 0.066f;
    r.PipeTopHeight = 0.5f;
    r.EquilibriumLevel = -1.25f;
    r.EquilibriumTiming = 1;
    r.AquiferClass = 1;
    r.QuantityUnit = 1;
    r.TimeUnit = 1;
    r.BoundaryDistance[0] = QStringLiteral("1.50");
    r.BoundaryDistance[1] = QString();
    r.Remarks = QStringLiteral("一行目, 続き\n二行目 ㍑");
    const float t[] = {1, 2, 5}, f[] = {3.5f, 3.1f, 3.0f}, w[] = {-0.9f, -0.85f, -0.8f};
    for (int i = 0; i < 3; ++i) {
        // Readings are numbered from 1, so the i-th sample goes to row i + 1 and row 0 is left
        // alone. ReadingCount is thus also the index of the last reading.
        r.Readings[size_t(i + 1)].ElapsedTime = t[i];
        r.Readings[size_t(i + 1)].FlowRate = f[i];
        r.Readings[size_t(i + 1)].WaterLevel = w[i];
    }
    r.ReadingCount = 3;
    return r;
}
}  // namespace

class TstTestFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void roundTrip()
    {
        AppSettings s;
        TestRecord a = sampleRecord();
        EvaluateTest(a, s);
        a.SavePath = m_dir.filePath("T01.CSE");
        a.DataChanged = true;
        QString lost;
        QVERIFY(WriteTestFile(a, nullptr, &lost));
        QVERIFY(lost.isEmpty());
        QVERIFY(!a.DataChanged);

        QByteArray bytes;
        QVERIFY(ReadFileBytes(a.SavePath, &bytes));
        const QStringList lines = DecodeCp932(bytes).split(QStringLiteral("\r\n"));
        // The sum is 7 fixed lines, 1 more for the second line of the remarks, 3 readings and 1
        // empty element after the last CR LF, 12 in all. The readings therefore stand at indexes 8
        // to 10, and lines[9] below is the second one.
        QCOMPARE(lines.size(), 7 + 1 + 3 + 1);  // remarks take two lines, final CR LF
        QCOMPARE(lines[0], QStringLiteral("\"CST002\",\"○○地区地質調査\""));
        // Floats are written in short form: 0.066f appears as "0.066", without the digits that its
        // binary value would add.
        QCOMPARE(lines[2], QStringLiteral("5,6,1,0.066,0.5"));
        QCOMPARE(lines[3], QStringLiteral("-1.25,1,\"晴\",1,1,1"));
        QCOMPARE(lines[4], QStringLiteral("\"1.50\",\"\""));
        QVERIFY(lines[5].endsWith(QStringLiteral(",\"rese\",\"rve\"")));
        QCOMPARE(lines[9], QStringLiteral("2,3.1,-0.85"));

        TestRecord b;
        b.OpenPath = a.SavePath;
        // Set beforehand so that the check after the read shows that ReadTestFile clears the flag.
        b.DataChanged = true;
        QCOMPARE(ReadTestFile(b), ReadResult::Ok);
        QVERIFY(!b.DataChanged);
        QCOMPARE(b.SurveyName, a.SurveyName);
        QCOMPARE(b.PointName, a.PointName);
        // The line break was written as CR LF, as the split above shows, and must come back as the
        // single "\n" of the original.
        QCOMPARE(b.Remarks, a.Remarks);
        QCOMPARE(b.BoundaryDistance[0], QStringLiteral("1.50"));
        QCOMPARE(b.BoundaryDistance[1], QString());
        QCOMPARE(b.PipeTopHeight, 0.5f);
        QCOMPARE(int(b.EquilibriumTiming), 1);
        QCOMPARE(int(b.ReadingCount), 3);
        QCOMPARE(b.Readings[3].WaterLevel, -0.8f);
        // Volumes are not in the file, whose reading lines hold only time, flow and level. The
        // read derives them as flow times the time since the previous reading: 3.1 × (2 - 1) = 3.1
        // here and 3.0 × (5 - 2) = 9 for the next row.
        QCOMPARE(b.Readings[2].Volume, 3.1f * 1.0f);
        QCOMPARE(b.Readings[3].Volume, 3.0f * 3.0f);
    }

    void quoteAndUnencodableAreReplacedAndReported()
    {
        TestRecord a = sampleRecord();
        // A plain quote would end the quoted field early, so it is written as its full-width form.
        // CP932 has no euro sign, which becomes "?". The write still succeeds and reports both
        // characters in their order of appearance.
        a.SurveyName = QStringLiteral("a\"b€");
        a.SavePath = m_dir.filePath("Q.CSE");
        QString lost;
        QVERIFY(WriteTestFile(a, nullptr, &lost));
        QCOMPARE(lost, QStringLiteral("\"€"));
        TestRecord b;
        b.OpenPath = a.SavePath;
        QCOMPARE(ReadTestFile(b), ReadResult::Ok);
        QCOMPARE(b.SurveyName, QStringLiteral("a＂b?"));
        QCOMPARE(b.PointName, a.PointName);  // the fields after it are intact
    }

    void fewerReadingsAfterMore()
    {
        TestRecord a = sampleRecord();
        for (int i = 1; i <= 20; ++i)
            a.Readings[size_t(i)].ElapsedTime = float(i);
        a.ReadingCount = 20;
        a.SavePath = m_dir.filePath("20.CSE");
        QVERIFY(WriteTestFile(a));
        TestRecord small = sampleRecord();
        small.ReadingCount = 5;
        for (int i = 1; i <= 5; ++i)
            small.Readings[size_t(i)].ElapsedTime = float(i);
        small.SavePath = m_dir.filePath("5.CSE");
        QVERIFY(WriteTestFile(small));

        // One record takes both files in turn. If the second read left rows 6 to 20 of the first
        // in place, their times would seem to continue the five new readings.
        TestRecord r;
        r.OpenPath = a.SavePath;
        QCOMPARE(ReadTestFile(r), ReadResult::Ok);
        r.OpenPath = small.SavePath;
        QCOMPARE(ReadTestFile(r), ReadResult::Ok);
        for (int i = 6; i <= 20; ++i)
            QCOMPARE(r.Readings[size_t(i)].ElapsedTime, 0.0f);
        AppSettings s;
        EvaluateTest(r, s);
        QCOMPARE(int(r.ReadingCount), 5);
    }

    void cst001()
    {
        const QString path = m_dir.filePath("OLD.CSE");
        // This older layout stores lengths in centimetres and depths with a minus sign: 6.6
        // becomes 0.066, -125 becomes -1.25, -160 becomes -1.6, and the depth -5 becomes 5.
        writeBytes(path, EncodeCp932(QStringLiteral(
            "\"CST001\",\"件名\",\"地点\",\"2001/1/2\",\"9:00\",\"田中\"\r\n"
            "-5,-6,0,6.6\r\n"
            "-125,\"曇\",0,1\r\n"
            "\"\",\"2.00\",\"a\",\"b\",\"c\",\"d\",\"e\"\r\n"
            "\"備考\"\r\n"
            "1,2.5,-150\r\n"
            "2,2.4,-160\r\n")));
        TestRecord r;
        // The two fields that this layout lacks get recognisable values first, to show that a read
        // leaves alone what the file does not supply.
        r.PipeTopHeight = 0.7f;
        r.EquilibriumTiming = 1;
        r.OpenPath = path;
        QCOMPARE(ReadTestFile(r), ReadResult::Ok);
        QCOMPARE(r.SectionDepth[0], 5.0f);
        QCOMPARE(r.SectionDepth[1], 6.0f);
        QCOMPARE(r.HoleDiameter, 0.066f);
        QCOMPARE(r.EquilibriumLevel, -1.25f);
        QCOMPARE(r.Readings[2].WaterLevel, -1.6f);
        QCOMPARE(int(r.QuantityUnit), 1);
        QCOMPARE(int(r.TimeUnit), 1);
        QCOMPARE(r.BoundaryDistance[1], QStringLiteral("2.00"));
        QCOMPARE(r.Remarks, QStringLiteral("備考"));
        QCOMPARE(r.PipeTopHeight, 0.7f);  // not in the old layout
        QCOMPARE(int(r.EquilibriumTiming), 1);
        QCOMPARE(int(r.ReadingCount), 2);
    }

    void pumpingWithoutHeader()
    {
        const QString path = m_dir.filePath("site.AQT");
        // The first line gives the point name, two depths, the equilibrium level 1.2, the pumping
        // level 1.5 and the number of points, 4. The line "99,99" closes the points and is not
        // itself a reading; the remarks and the survey name follow it.
        writeBytes(path, EncodeCp932(QStringLiteral(
            "\"B-3\",5,6,1.2,1.5,4,1,0,0\r\n"
            "0,0\r\n2,10\r\n5,9\r\n10,10\r\n"
            "99,99\r\n"
            "\"揚水後\",\"調査\"\r\n")));
        TestRecord r;
        r.OpenPath = path;
        QCOMPARE(ReadTestFile(r), ReadResult::Ok);
        // Unlike a read of the "CST002" layout, which clears the flag, reading a pumping file
        // marks the record as changed.
        QVERIFY(r.DataChanged);
        QCOMPARE(r.PointName, QStringLiteral("B-3"));
        // Depths and levels are positive in the file and turn negative in the record.
        QCOMPARE(r.SectionDepth[1], -6.0f);
        QCOMPARE(r.EquilibriumLevel, -1.2f);
        QCOMPARE(int(r.ReadingCount), 4);
        QCOMPARE(r.Readings[1].WaterLevel, -1.2f);
        QCOMPARE(r.Readings[1].FlowRate, 0.0f);
        QCOMPARE(r.Readings[2].WaterLevel, -1.5f);
        // Each point holds the amount pumped since the previous one, which is turned into a rate:
        // 10 / (2 - 0) = 5, then 9 / (5 - 2) = 3 and 10 / (10 - 5) = 2.
        QCOMPARE(r.Readings[2].FlowRate, 5.0f);
        QCOMPARE(r.Readings[3].FlowRate, 3.0f);
        QCOMPARE(r.Readings[4].FlowRate, 2.0f);
        QCOMPARE(r.Remarks, QStringLiteral("揚水後"));
        QCOMPARE(r.SurveyName, QStringLiteral("調査"));
        QCOMPARE(int(r.QuantityUnit), 1);
        QCOMPARE(int(r.TimeUnit), 1);
    }

    void pumpingWithHeaderAndOptionalEnd()
    {
        const QString path = m_dir.filePath("h.aqt");
        // The points stop without a "99,99" line or closing texts. That is accepted, and the
        // remarks already in the record stay.
        writeBytes(path, EncodeCp932(QStringLiteral(
            "\"AQT001\",\"件名\",\"No.2\",3,4\r\n"
            "2,2.5,3,0,0,0\r\n"
            "\"a\",\"b\",\"c\",\"d\"\r\n\"e\",\"f\",\"g\",\"h\"\r\n\"i\"\r\n"
            "0,0\r\n1,4\r\n3,6\r\n")));
        TestRecord r;
        r.Remarks = QStringLiteral("keep");
        r.OpenPath = path;
        QCOMPARE(ReadTestFile(r), ReadResult::Ok);
        QCOMPARE(r.SurveyName, QStringLiteral("件名"));
        // Here the point "0,0" does not take row 1, as it does without a header: row 1 is the
        // point at time 1. Row 2 then has the rate 6 / (3 - 1) = 3.
        QCOMPARE(r.Readings[1].ElapsedTime, 1.0f);
        QCOMPARE(r.Readings[1].WaterLevel, -2.0f);  // the equilibrium level
        QCOMPARE(r.Readings[2].FlowRate, 3.0f);
        QCOMPARE(r.Remarks, QStringLiteral("keep"));
        AppSettings s;
        EvaluateTest(r, s);
        QCOMPARE(int(r.ReadingCount), 2);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("result");
        QTest::newRow("unknown header") << "X.CSE" << "\"XYZ\",\"a\"\r\n" << int(ReadResult::UnknownHeader);
        QTest::newRow("text for number") << "T.CSE"
            << "\"CST002\",\"a\"\r\n\"b\",\"c\",\"d\",\"e\"\r\nabc,6,0,0.066,0\r\n" << int(ReadResult::Error);
        QTest::newRow("missing fields") << "M.CSE" << "\"CST002\",\"a\"\r\n\"b\"" << int(ReadResult::Error);
        // The 7 stands in the place of the quantity unit, the fifth field of that line. It is a
        // valid number, so only a range check can refuse it.
        QTest::newRow("unit code out of range") << "U.CSE"
            << "\"CST002\",\"a\"\r\n\"b\",\"c\",\"d\",\"e\"\r\n5,6,0,0.066,0\r\n-1,0,\"\",0,7,0\r\n" << int(ReadResult::Error);
        // The reading "1,2" lacks its water level. Ending the file inside a reading is an error,
        // while ending it between readings is the normal end.
        QTest::newRow("half a reading") << "H.CSE"
            << "\"CST002\",\"a\"\r\n\"b\",\"c\",\"d\",\"e\"\r\n5,6,0,0.066,0\r\n-1,0,\"\",0,1,0\r\n\"\",\"\"\r\n"
               "\"\",\"\",\"\",\"\",\"\"\r\n\"\"\r\n1,2\r\n" << int(ReadResult::Error);
        QTest::newRow("empty file") << "E.CSE" << "" << int(ReadResult::Error);
        // The sixth field is the number of points; a negative count must be refused before it is
        // used as a loop limit or size.
        QTest::newRow("pumping n negative") << "N.AQT" << "\"p\",1,2,1,1,-4,0,0,0\r\n" << int(ReadResult::Error);
        // 1E+19 is above the largest signed 64-bit integer, about 9.22E+18. It has to be refused
        // as a floating-point value, since converting it first would be undefined behaviour.
        QTest::newRow("code beyond every integer") << "B.CSE"
            << "\"CST002\",\"\"\r\n\"\",\"\",\"\",\"\"\r\n0,0,1E+19\r\n" << int(ReadResult::Error);
    }
    void errors()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(int, result);
        const QString path = m_dir.filePath(name);
        writeBytes(path, EncodeCp932(content));
        TestRecord r;
        r.SurveyName = QStringLiteral("before");
        r.OpenPath = path;
        FileError err;
        QCOMPARE(int(ReadTestFile(r, &err)), result);
        // Only an unknown header is required to leave the record untouched. The other failures
        // arise part way through the fields, so there the test asks for a filled FileError and
        // makes no demand on the record.
        if (result == int(ReadResult::UnknownHeader))
            QCOMPARE(r.SurveyName, QStringLiteral("before"));
        else
            QVERIFY(err.isSet());
    }

    // Each form a number takes in the files this program and older ones wrote,
    // read into a reading's flow rate, and the numbers single precision cannot hold.
    void numberForms_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<float>("flow");
        QTest::newRow("plain") << "-3.25" << true << -3.25f;
        QTest::newRow("no leading zero") << ".066" << true << 0.066f;
        QTest::newRow("no decimals after the point") << "5." << true << 5.0f;
        QTest::newRow("exponent") << "1E-05" << true << 1e-5f;
        QTest::newRow("plus signs") << "+2.5e+1" << true << 25.0f;
        QTest::newRow("blanks around") << "  -0.8 " << true << -0.8f;
        QTest::newRow("quoted") << "\"4.5\"" << true << 4.5f;
        QTest::newRow("quoted with a line break") << "\"\r\n4.5\"" << true << 4.5f;
        QTest::newRow("empty") << "" << true << 0.0f;
        QTest::newRow("seventeen digits") << "0.10000000149011612" << true << 0.1f;
        // Just above halfway between 1 and the next single, but the nearest
        // double is halfway: rounded through the double, as always, it is 1.
        QTest::newRow("halfway through the double") << "1.00000005960464477539062501" << true << 1.0f;
        // Too small a number is accepted and becomes zero, whereas too large a one is an error.
        QTest::newRow("tiny") << "1E-50" << true << 0.0f;
        // The decimal text lies slightly above the exact value of FLT_MAX but rounds to it, so it
        // must not be taken for an overflow.
        QTest::newRow("the largest single") << "3.4028235E+38" << true << FLT_MAX;
        QTest::newRow("beyond single") << "1E+39" << false << 0.0f;
        QTest::newRow("beyond single, negative") << "-1e39" << false << 0.0f;
        QTest::newRow("beyond double") << "1E+400" << false << 0.0f;
        QTest::newRow("text") << "abc" << false << 0.0f;
        QTest::newRow("trailing text") << "2m" << false << 0.0f;
    }
    void numberForms()
    {
        QFETCH(QString, field);
        QFETCH(bool, reads);
        QFETCH(float, flow);
        const QString path = m_dir.filePath("F.CSE");
        // A complete "CST002" file with a single reading. The tested field sits between the time
        // 60 and the level -1.5, so if it were split wrongly or swallowed its neighbour, the
        // checks on those two would fail.
        writeBytes(path, EncodeCp932("\"CST002\",\"a\"\r\n\"b\",\"c\",\"d\",\"e\"\r\n5,6,0,0.066,0\r\n"
                                     "-1,0,\"\",0,1,0\r\n\"\",\"\"\r\n\"\",\"\",\"\",\"\",\"\"\r\n\"\"\r\n"
                                     "60,"
                                     + field + ",-1.5\r\n"));
        TestRecord r;
        r.OpenPath = path;
        FileError err;
        QCOMPARE(ReadTestFile(r, &err) == ReadResult::Ok, reads);
        if (!reads) {
            QVERIFY(err.isSet());
            return;
        }
        QCOMPARE(r.ReadingCount, qint16(1));
        QCOMPARE(r.Readings[1].ElapsedTime, 60.0f);
        QCOMPARE(r.Readings[1].WaterLevel, -1.5f);
        const float got = r.Readings[1].FlowRate;
        // QCOMPARE treats nearly equal floats as equal and would let a last-digit rounding error
        // pass, so the bytes are compared instead.
        QVERIFY2(std::memcmp(&got, &flow, sizeof got) == 0, qPrintable(QString::number(double(got), 'g', 9)));
    }

    void moreReadingsThanTable()
    {
        TestRecord a = sampleRecord();
        ResetReadings(a, 10);
        for (int i = 1; i <= 10; ++i)
            a.Readings[size_t(i)].ElapsedTime = float(i);
        a.ReadingCount = 10;
        a.SavePath = m_dir.filePath("10.CSE");
        QVERIFY(WriteTestFile(a));
        TestRecord r;
        ResetReadings(r, 9);
        r.OpenPath = a.SavePath;
        FileError err;
        QCOMPARE(ReadTestFile(r, &err), ReadResult::Error);
        QVERIFY(err.isSet());
        // A table reset to 9 has 10 rows because row 0 is not used for a reading. The tenth
        // reading finds no row: the read fails, the table does not grow, and the first nine stay
        // counted.
        QCOMPARE(int(r.Readings.size()), 10);
        QCOMPARE(int(r.ReadingCount), 9);
    }

    void failedWriteKeepsFileAndFlag()
    {
        TestRecord a = sampleRecord();
        // The folder does not exist, so the write cannot start. The flag has to stay set,
        // otherwise unsaved data would pass for saved.
        a.SavePath = m_dir.filePath("nofolder/x.CSE");
        a.DataChanged = true;
        FileError err;
        QVERIFY(!WriteTestFile(a, &err));
        QVERIFY(a.DataChanged);
        QCOMPARE(err.Path, a.SavePath);
        QVERIFY(!err.Description.isEmpty());
    }

    void extensions_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("isTest");
        QTest::newRow("CSE") << "/a/b.CSE" << true;
        QTest::newRow("lower") << "/a/b.cse" << true;
        QTest::newRow("CS1") << "/a/b.CS1" << true;
        // ReadTestFile accepts pumping files, but their extension does not count as that of a test
        // file.
        QTest::newRow("AQT") << "/a/b.AQT" << false;
        QTest::newRow("none") << "/a/b" << false;
    }
    void extensions()
    {
        QFETCH(QString, path);
        QTEST(HasTestFileExtension(path), "isTest");
    }
};

QTEST_GUILESS_MAIN(TstTestFile)
#include "tst_testfile.moc"
