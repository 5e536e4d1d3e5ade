// The readings table without a window: flow rate and volume derived from
// each other, refused times, Insert and Delete, the table taken over to a
// new MaxData, the unit conversion, and the SI values every output takes.
#include <QtTest>
#include <cmath>
#include "record/evaluate.h"
#include "record/readings.h"

namespace {
// Rows 1..n as the grid tests type them: time (i - 1) * 60, flow 10, level
// -1.5 - 0.01 i.
TestRecord typedRows(int n, int maxData = 100)
{
    // Volumes stay 0, as the fields are set directly and nothing is derived. n must not exceed
    // maxData, since the rows are indexed without a check; n = 0 gives an empty table with count
    // 0.
    TestRecord r;
    ResetReadings(r, maxData);
    for (int i = 1; i <= n; ++i) {
        Reading &rd = r.Readings[size_t(i)];
        rd.ElapsedTime = float((i - 1) * 60);
        rd.FlowRate = 10;
        // Row 3 gets -1.53, the level that the insert and delete tests follow through the table.
        rd.WaterLevel = float(-1.5 - 0.01 * i);
    }
    // Writing the fields directly does not update the count, so it is set by hand.
    r.ReadingCount = qint16(n);
    return r;
}
}  // namespace

class TstReadings : public QObject {
    Q_OBJECT
private slots:
    void flowAndVolume_data()
    {
        QTest::addColumn<float>("previousTime");
        QTest::addColumn<float>("time");
        QTest::addColumn<bool>("typeFlow");  // else a volume is typed
        QTest::addColumn<float>("typed");
        QTest::addColumn<bool>("derived");
        QTest::addColumn<float>("flow");
        QTest::addColumn<float>("volume");
        // The other one keeps its 7 where there is no step to derive it from.
        QTest::newRow("flow 10 over 60") << 0.0f << 60.0f << true << 10.0f << true << 10.0f << 600.0f;
        QTest::newRow("volume 300 over 60") << 0.0f << 60.0f << false << 300.0f << true << 5.0f << 300.0f;
        QTest::newRow("flow, no step") << 0.0f << 0.0f << true << 10.0f << false << 10.0f << 7.0f;
        QTest::newRow("volume, no step") << 60.0f << 60.0f << false << 300.0f << false << 7.0f << 300.0f;
        // A step of -30 counts as no step here, whereas DeriveFlowRates below divides by it.
        QTest::newRow("flow, backwards") << 60.0f << 30.0f << true << 10.0f << false << 10.0f << 7.0f;
    }
    void flowAndVolume()
    {
        QFETCH(float, previousTime);
        QFETCH(float, time);
        QFETCH(bool, typeFlow);
        QFETCH(float, typed);
        QFETCH(bool, derived);
        QFETCH(float, flow);
        QFETCH(float, volume);
        TestRecord r;
        r.Readings[1].ElapsedTime = previousTime;
        // Flow and volume both start at 7, a value no derivation here yields, so an untouched
        // field can be told from a derived one.
        r.Readings[2] = {time, 7, 7, -1.8f, 0};
        // The typed value is stored in either case; the result only says whether the other one was
        // derived from it.
        QCOMPARE(typeFlow ? SetFlowRate(r, 2, typed) : SetVolume(r, 2, typed), derived);
        QCOMPARE(r.Readings[2].FlowRate, flow);
        QCOMPARE(r.Readings[2].Volume, volume);
    }

    void earlierTimeIsRefused()
    {
        TestRecord r = typedRows(2);
        QVERIFY(!SetElapsedTime(r, 3, 30));
        QCOMPARE(r.Readings[3].ElapsedTime, 0.0f);
        r.Readings[3].ElapsedTime = 90;
        QVERIFY(!SetElapsedTime(r, 3, 30));  // the row keeps the time it had
        QCOMPARE(r.Readings[3].ElapsedTime, 90.0f);
        QVERIFY(SetElapsedTime(r, 3, 60));  // the same time is no step back
        QCOMPARE(r.Readings[3].ElapsedTime, 60.0f);
    }

    void filesDeriveEveryRow()
    {
        TestRecord r;
        r.Readings[1] = {0, 0, 5, 0, 0};
        r.Readings[2] = {60, 0, 300, 0, 0};
        r.Readings[3] = {60, 0, 300, 0, 0};  // two readings at the same time
        r.Readings[4] = {30, 0, 300, 0, 0};
        // Row 2 gives 300 / 60 = 5. Row 3 has no step and gets 0 instead of a division by zero.
        // Row 4 steps back by 30, and its flow comes out negative: 300 / -30 = -10.
        DeriveFlowRates(r, 2, r.maxData());
        QCOMPARE(r.Readings[1].FlowRate, 0.0f);  // not asked for
        QCOMPARE(r.Readings[2].FlowRate, 5.0f);
        QCOMPARE(r.Readings[3].FlowRate, 0.0f);
        QCOMPARE(r.Readings[4].FlowRate, -10.0f);
        // Now the volumes come from the flows just derived. Row 3 loses its 300, as 0 * 0 = 0,
        // while row 4 gets its own back: -10 * -30 = 300.
        DeriveVolumes(r, 1, 4);
        QCOMPARE(r.Readings[2].Volume, 300.0f);
        QCOMPARE(r.Readings[3].Volume, 0.0f);
        QCOMPARE(r.Readings[4].Volume, 300.0f);
        // The last row asked for is limited to the table, as an index beyond the vector would be
        // undefined behaviour.
        DeriveVolumes(r, 1, 1000);  // never past the table
    }

    // A changed time gives the rows from it on new steps: the flow rate
    // stays and the volume follows, a row with only a volume gets its flow
    // rate, and rows after an empty time are left alone.
    void followTimeSteps()
    {
        TestRecord r = typedRows(5);  // times 0, 60 … 240, flow 10
        DeriveVolumes(r, 1, 5);
        r.Readings[4].FlowRate = 0;  // a volume typed where there was no step
        r.Readings[4].Volume = 450;
        r.Readings[3].ElapsedTime = 90;
        FollowTimeSteps(r, 3);
        QCOMPARE(r.Readings[2].Volume, 600.0f);  // above the change: as it was
        QCOMPARE(r.Readings[3].Volume, 300.0f);
        QCOMPARE(r.Readings[3].FlowRate, 10.0f);
        QCOMPARE(r.Readings[4].FlowRate, 5.0f);  // 450 over 180 - 90
        QCOMPARE(r.Readings[4].Volume, 450.0f);
        QCOMPARE(r.Readings[5].Volume, 600.0f);

        r.Readings[3].ElapsedTime = 0;  // emptied: no step below it
        r.Readings[4].Volume = 1;
        FollowTimeSteps(r, 3);
        QCOMPARE(r.Readings[4].Volume, 1.0f);
        QCOMPARE(r.Readings[5].Volume, 600.0f);
    }

    void insertAndDelete()
    {
        TestRecord r = typedRows(5);
        QVERIFY(InsertReading(r, 3));
        QCOMPARE(r.ReadingCount, qint16(6));
        // An empty row, no reading: the count ends above it until its level is typed.
        QCOMPARE(r.Readings[3].ElapsedTime, 0.0f);
        QCOMPARE(r.Readings[3].FlowRate, 0.0f);
        QCOMPARE(r.Readings[3].WaterLevel, 0.0f);
        QVERIFY(r.Readings[3].LevelEmpty);
        r.Readings[3].ElapsedTime = 90;
        EvaluateTest(r, AppSettings());
        QCOMPARE(r.ReadingCount, qint16(2));
        r.Readings[3].WaterLevel = -1.525f;
        r.Readings[3].LevelEmpty = false;
        EvaluateTest(r, AppSettings());
        QCOMPARE(r.ReadingCount, qint16(6));
        QCOMPARE(r.Readings[4].ElapsedTime, 120.0f);
        QCOMPARE(r.Readings[4].WaterLevel, -1.53f);
        QCOMPARE(r.Readings[6].ElapsedTime, 240.0f);

        DeleteReading(r, 3);
        QCOMPARE(r.ReadingCount, qint16(5));
        QCOMPARE(r.Readings[3].WaterLevel, -1.53f);
        DeleteReading(r, 3);  // row 3 of 5
        QCOMPARE(r.ReadingCount, qint16(4));
        QCOMPARE(r.Readings[3].ElapsedTime, 180.0f);
        QCOMPARE(r.Readings[4].ElapsedTime, 240.0f);
        QCOMPARE(r.Readings[5].ElapsedTime, 0.0f);
        QCOMPARE(r.Readings[5].WaterLevel, 0.0f);
    }

    void insertRefusedWhenTheTableIsFull()
    {
        // The table has 20 rows and all are used, so an insert would push the last reading out. It
        // is refused with the count, the size and row 20 unchanged.
        TestRecord r = typedRows(20, 20);
        const std::vector<Reading> before = r.Readings;
        QVERIFY(!InsertReading(r, 6));
        QCOMPARE(r.ReadingCount, qint16(20));
        QCOMPARE(r.Readings[20].ElapsedTime, 1140.0f);
        QCOMPARE(int(r.Readings.size()), 21);

        // Deleting row 6 frees row 20, which is just the room the next insert needs; after it the
        // last time, 19 * 60 = 1140, is back in row 20.
        DeleteReading(r, 6);
        QCOMPARE(r.ReadingCount, qint16(19));
        QCOMPARE(r.Readings[20].ElapsedTime, 0.0f);
        QVERIFY(InsertReading(r, 6));
        QCOMPARE(r.ReadingCount, qint16(20));
        QCOMPARE(int(r.Readings.size()), 21);
        QCOMPARE(r.Readings[20].ElapsedTime, 1140.0f);
        // The old row 6 is gone for good. The old row 7 moved up to 6 and down again, so it must
        // equal its copy from before, exactly.
        QVERIFY(r.Readings[6].WaterLevel == 0 && r.Readings[7].WaterLevel == before[7].WaterLevel);
    }

    // Readings past a row whose time was emptied are not counted, but they
    // are the user's: Insert and Delete move them with the others.
    void rowsPastTheCountMoveToo()
    {
        TestRecord r = typedRows(20);
        // The gap at row 10 ends the count at 9, while rows 11 to 20 still hold readings.
        r.Readings[10].ElapsedTime = 0;
        r.ReadingCount = 9;
        QVERIFY(InsertReading(r, 3));
        // The last reading moves from row 20 to 21, and the 900 of row 16 to row 17, although both
        // lie beyond the count.
        QCOMPARE(r.Readings[21].ElapsedTime, 1140.0f);
        QCOMPARE(r.Readings[17].ElapsedTime, 900.0f);
        DeleteReading(r, 3);
        QCOMPARE(r.Readings[20].ElapsedTime, 1140.0f);
        QCOMPARE(r.Readings[16].ElapsedTime, 900.0f);
        QCOMPARE(r.Readings[21].ElapsedTime, 0.0f);

        // A full table counts its last row even when the count stops earlier.
        TestRecord full = typedRows(20, 20);
        full.Readings[10].ElapsedTime = 0;
        full.ReadingCount = 9;
        // The count of 9 would leave room, but row 20 is used, so the insert must look at the
        // table and not at the count.
        QVERIFY(!InsertReading(full, 3));
        QCOMPARE(full.Readings[20].ElapsedTime, 1140.0f);
    }

    void takeOver_data()
    {
        QTest::addColumn<int>("used");
        QTest::addColumn<int>("newMax");
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("changed");
        QTest::newRow("larger") << 30 << 200 << 30 << false;
        QTest::newRow("smaller, all fit") << 30 << 40 << 30 << false;
        QTest::newRow("exactly full") << 30 << 30 << 30 << false;
        // DataChanged is set only where readings are lost: of 30 rows, 20 remain. A mere change of
        // size leaves it false.
        QTest::newRow("smaller, rows lost") << 30 << 20 << 20 << true;
        QTest::newRow("empty") << 0 << 50 << 0 << false;
    }
    void takeOver()
    {
        QFETCH(int, used);
        QFETCH(int, newMax);
        QFETCH(int, kept);
        QFETCH(bool, changed);
        TestRecord r = typedRows(used);
        // A level alone makes a row used, too.
        if (used > 0)
            r.Readings[size_t(used)] = {0, 0, 0, -2.5f, 0};
        QCOMPARE(LastUsedReading(r), used);
        TakeOverReadings(r, newMax);
        QCOMPARE(r.maxData(), newMax);
        QCOMPARE(LastUsedReading(r), kept);
        QCOMPARE(r.DataChanged, changed);
        // Row kept itself is left out: where all rows fit, it is the one whose time was set to 0
        // above.
        for (int i = 1; i < kept; ++i)
            QCOMPARE(r.Readings[size_t(i)].ElapsedTime, float((i - 1) * 60));
        QCOMPARE(r.Readings[0].WaterLevel, 0.0f);
    }

    void convertUnits_data()
    {
        QTest::addColumn<int>("fromQuantity");
        QTest::addColumn<int>("fromTime");
        QTest::addColumn<int>("toQuantity");
        QTest::addColumn<int>("toTime");
        QTest::addColumn<float>("time");
        QTest::addColumn<float>("flow");
        QTest::addColumn<float>("volume");
        // Row 2 of a record typed as time 60, flow 10, volume 600.
        QTest::newRow("seconds to minutes") << 0 << 0 << 0 << 1 << 1.0f << 600.0f << 600.0f;
        QTest::newRow("minutes to seconds") << 0 << 1 << 0 << 0 << 3600.0f << 10.0f / 60 << 600.0f;
        QTest::newRow("cc to litre") << 0 << 0 << 1 << 0 << 60.0f << 0.01f << 0.6f;
        QTest::newRow("m3 to cc") << 2 << 1 << 0 << 1 << 60.0f << 1e7f << 6e8f;
        QTest::newRow("nothing changed") << 1 << 1 << 1 << 1 << 60.0f << 10.0f << 600.0f;
    }
    void convertUnits()
    {
        QFETCH(int, fromQuantity);
        QFETCH(int, fromTime);
        QFETCH(int, toQuantity);
        QFETCH(int, toTime);
        QFETCH(float, time);
        QFETCH(float, flow);
        QFETCH(float, volume);
        TestRecord r;
        r.Readings[2] = {60, 10, 600, -1.8f, 0};
        r.Readings[3] = {0, 0, 0, 0, 0, true};        // an inserted row, not filled in
        r.Readings[4] = {120, 10, 600, -1.9f, 0};  // below it: the user's, converted too
        r.ReadingCount = 2;
        r.QuantityUnit = qint16(toQuantity);
        r.TimeUnit = qint16(toTime);
        ConvertReadingUnits(r, qint16(fromTime), qint16(fromQuantity));
        QCOMPARE(r.Readings[2].ElapsedTime, time);
        QCOMPARE(r.Readings[2].FlowRate, flow);
        QCOMPARE(r.Readings[2].Volume, volume);
        QCOMPARE(r.Readings[2].WaterLevel, -1.8f);
        QCOMPARE(r.Readings[4].ElapsedTime, time * 2);
        QCOMPARE(r.Readings[4].FlowRate, flow);
        QCOMPARE(r.Readings[5].ElapsedTime, 0.0f);
        ConvertReadingUnits(r, r.TimeUnit, r.QuantityUnit);  // from its own units: nothing
        QCOMPARE(r.Readings[2].ElapsedTime, time);
        QCOMPARE(r.Readings[2].FlowRate, flow);
    }

    // Every output shows the flow per second of the steady reading as the
    // very Q0 of the evaluation, in every unit.
    void flowPerSecondIsTheEvaluationsQ0_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("time");
        QTest::addColumn<float>("flow");
        QTest::addColumn<float>("m3s");
        QTest::newRow("cc/s") << 0 << 0 << 10.0f << 1e-5f;
        QTest::newRow("cc/min") << 0 << 1 << 600.0f << 1e-5f;
        QTest::newRow("l/s") << 1 << 0 << 0.37f << 3.7e-4f;
        QTest::newRow("l/min") << 1 << 1 << 6.0f << 1e-4f;
        QTest::newRow("m3/s") << 2 << 0 << 0.002f << 0.002f;
        // 1.23 / 60 = 0.0205.
        QTest::newRow("m3/min") << 2 << 1 << 1.23f << 0.0205f;
    }
    void flowPerSecondIsTheEvaluationsQ0()
    {
        QFETCH(int, quantity);
        QFETCH(int, time);
        QFETCH(float, flow);
        QFETCH(float, m3s);
        TestRecord r = typedRows(3);
        // Q0 is taken from the last counted reading, so only row 3 gets the flow under test; rows
        // 1 and 2 keep 10.
        r.Readings[3].FlowRate = flow;
        r.QuantityUnit = qint16(quantity);
        r.TimeUnit = qint16(time);
        const float q = FlowCubicMetresPerSecond(r, flow);
        // The tolerance is relative, since the flows range from 1e-5 to about 0.02.
        QVERIFY2(std::fabs(q - m3s) <= 1e-6f * m3s, qPrintable(QString::number(q, 'g', 9)));
        EvaluateTest(r, AppSettings());
        QCOMPARE(int(r.ReadingCount), 3);
        // QCOMPARE would accept floats that differ slightly; a plain == does not.
        QVERIFY(r.FlowQ0 == q);  // bit for bit
    }

    void seconds()
    {
        QCOMPARE(SecondsPerTimeUnit(0), 1.0);
        QCOMPARE(SecondsPerTimeUnit(1), 60.0);
        TestRecord r;
        QCOMPARE(ElapsedSeconds(r, 90), 90.0f);
        r.TimeUnit = 1;
        QCOMPARE(ElapsedSeconds(r, 1.5f), 90.0f);
        // The product is formed in double and rounded to float once.
        QCOMPARE(ElapsedSeconds(r, 0.1f), float(double(0.1f) * 60));
    }
};

QTEST_GUILESS_MAIN(TstReadings)
#include "tst_readings.moc"
