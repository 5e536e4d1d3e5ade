/*
 * Checks EvaluateTest, which works on a record in place: it counts the readings, sets the level
 * and time axes and works out flow, head difference and conductivity. Most tests fill a few rows
 * from row 1 on, evaluate with default settings and compare the fields written. Stale values are
 * planted beforehand in several tests, because results have to be emptied when they cannot be
 * worked out, while the axes may stay as they were. The power-of-ten and axis table helpers are
 * also checked directly.
 */
#include <QtTest>
#include <cmath>
#include "record/evaluate.h"
#include "record/tables.h"

namespace {
// The settings are reset through the pointer before the version is set, so nothing the caller put
// there earlier survives. Level i goes to row i + 1 at 60, 120, 180 and so on, which leaves no gap
// in the times to end the count early.
TestRecord recordWithLevels(const QList<float> &levels, int sheetVersion, AppSettings *s)
{
    *s = AppSettings();
    s->SheetVersion = qint16(sheetVersion);
    TestRecord r;
    for (int i = 0; i < levels.size(); ++i) {
        r.Readings[size_t(i + 1)].ElapsedTime = float(60 * (i + 1));
        r.Readings[size_t(i + 1)].WaterLevel = levels[i];
    }
    return r;
}
}  // namespace

class TstEvaluate : public QObject {
    Q_OBJECT
private slots:
    void powersOfTenAreTheNearestDoubles()
    {
        // The axis steps pick their power of ten by comparing with it: it
        // must be the decimal's own double on every system.
        for (int e = -22; e <= 22; ++e) {
            // Parsing the decimal text gives the double nearest to it, which serves as the
            // reference. Up to 1e22 a power of ten is exact in a double; the negative powers are
            // rounded.
            const double decimal = QByteArray("1e" + QByteArray::number(e)).toDouble();
            QCOMPARE(PowerOfTen(e), decimal);
            // A value that is itself a power of ten belongs to that power and not to the next one
            // down: 0.01 gives 0.01, not 0.001.
            QCOMPARE(PowerOfTenBelow(decimal), decimal);
        }
    }

    void readingCount()
    {
        AppSettings s;
        TestRecord r;
        r.Readings[1].ElapsedTime = 60;
        r.Readings[2].ElapsedTime = 120;
        // The count ends at the first row without a time, so row 4 is not counted although it has
        // one: the result is 2.
        r.Readings[3].ElapsedTime = 0;
        r.Readings[4].ElapsedTime = 240;
        EvaluateTest(r, s);
        QCOMPARE(int(r.ReadingCount), 2);

        // This overwrites the gap in row 3, and the count now runs on to row 20, the last one with
        // a time.
        for (int i = 1; i <= 20; ++i)
            r.Readings[size_t(i)].ElapsedTime = float(60 * i);
        EvaluateTest(r, s);
        QCOMPARE(int(r.ReadingCount), 20);

        for (int i = 1; i <= 100; ++i)
            r.Readings[size_t(i)].ElapsedTime = float(i);
        EvaluateTest(r, s);
        QCOMPARE(int(r.ReadingCount), 100);
    }

    void rowOneCountsAndStopsBeforeResults()
    {
        AppSettings s;
        TestRecord r;
        r.FlowQ0 = 7;
        r.KText = QStringLiteral("keep");
        r.Readings[1].WaterLevel = -2.0f;
        EvaluateTest(r, s);
        // Row 1 counts even at time 0, so the count is 1 and the level axis is still worked out
        // from its level.
        QCOMPARE(int(r.ReadingCount), 1);
        QCOMPARE(r.LevelAxisBottom, -5.0f);
        QCOMPARE(r.LevelAxisTop, 0.0f);
        // No time, no result: nothing of an earlier evaluation is left.
        QCOMPARE(r.FlowQ0, 0.0f);
        QVERIFY(r.KText.isEmpty());
    }

    void allLevelsZeroKeepsTheAxesAndEmptiesTheResults()
    {
        AppSettings s;
        TestRecord r;
        r.LevelAxisTop = 3;
        r.TimeAxisMax = 42;
        r.Readings[1].ElapsedTime = 60;
        r.Readings[1].FlowRate = 10;
        r.Readings[2].ElapsedTime = 120;
        r.Readings[2].FlowRate = 10;
        // What an earlier evaluation left, when the levels were still typed in.
        r.FlowQ0 = 7;
        r.HeadS0 = 1.5f;
        r.Conductivity = 2.7e-6f;
        r.KText = QStringLiteral("2.70E-6");
        r.KMantissaText = QStringLiteral("2.70");
        r.KExponentText = QStringLiteral("-6");
        EvaluateTest(r, s);
        QCOMPARE(int(r.ReadingCount), 2);
        // With every level at 0 there is nothing to scale, so both axes keep the values planted
        // above. The count is still taken and the results are still emptied, although times and
        // flows are present.
        QCOMPARE(r.LevelAxisTop, 3.0f);
        QCOMPARE(r.TimeAxisMax, 42.0f);
        QCOMPARE(r.FlowQ0, 0.0f);
        QCOMPARE(r.HeadS0, 0.0f);
        QCOMPARE(r.Conductivity, 0.0f);
        QVERIFY(r.KText.isEmpty() && r.KMantissaText.isEmpty() && r.KExponentText.isEmpty());
    }

    // The results come from the test alone: a record that has been saved,
    // opened, changed or evaluated before (with the results of other
    // readings still in it) gives the same results as a fresh one.
    void resultsDependOnTheTestAlone()
    {
        AppSettings s;
        TestRecord fresh;
        fresh.SectionDepth[0] = 5;
        fresh.SectionDepth[1] = 6;
        fresh.EquilibriumLevel = -1;
        fresh.QuantityUnit = 0;
        const float t[] = {60, 120, 180}, q[] = {12, 11, 10}, h[] = {-2.5f, -2.8f, -3.0f};
        for (int i = 0; i < 3; ++i) {
            fresh.Readings[size_t(i + 1)].ElapsedTime = t[i];
            fresh.Readings[size_t(i + 1)].FlowRate = q[i];
            fresh.Readings[size_t(i + 1)].WaterLevel = h[i];
        }
        // The copy is made before the first evaluation, so it shares only the entered values; what
        // is planted next must not show in the outcome.
        TestRecord used = fresh;
        used.DataChanged = true;
        used.SavePath = used.OpenPath = QStringLiteral("/data/B-1.CSE");
        used.ReadingCount = 40;
        used.FlowQ0 = used.HeadS0 = used.Conductivity = 1;
        used.KText = QStringLiteral("9.99E-9");
        used.LevelAxisTop = 7;
        used.TimeAxisMax = 3000;

        EvaluateTest(fresh, s);
        EvaluateTest(used, s);
        QCOMPARE(int(fresh.ReadingCount), 3);
        // The last reading decides: flow 10 with a head difference of -1 - (-3) = 2 gives 3.26E-6.
        // The first reading, flow 12 and difference 1.5, would give 5.22E-6.
        QCOMPARE(fresh.KText, QStringLiteral("3.26E-6"));
        QCOMPARE(int(used.ReadingCount), int(fresh.ReadingCount));
        QCOMPARE(used.FlowQ0, fresh.FlowQ0);
        QCOMPARE(used.HeadS0, fresh.HeadS0);
        QCOMPARE(used.Conductivity, fresh.Conductivity);
        QCOMPARE(used.KText, fresh.KText);
        QCOMPARE(used.KMantissaText, fresh.KMantissaText);
        QCOMPARE(used.KExponentText, fresh.KExponentText);
        QCOMPARE(used.LevelAxisTop, fresh.LevelAxisTop);
        QCOMPARE(used.LevelAxisBottom, fresh.LevelAxisBottom);
        QCOMPARE(used.LevelAxisDivisions, fresh.LevelAxisDivisions);
        QCOMPARE(used.TimeAxisMax, fresh.TimeAxisMax);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(used.Readings[size_t(i)].HeadDiff, fresh.Readings[size_t(i)].HeadDiff);
    }

    // In each row the span divided by the divisions is the step of the axis: 0 to -5 in 5 parts is
    // 1, and 1.4 to -0.6 in 10 parts is 0.2. With levels of one sign the other end of the axis is
    // 0.
    void levelAxis_data()
    {
        QTest::addColumn<QList<float>>("levels");
        QTest::addColumn<int>("version");
        QTest::addColumn<float>("top");
        QTest::addColumn<float>("bottom");
        QTest::addColumn<float>("divisions");
        QTest::newRow("negative 2003") << QList<float>{-2.35f, -1.10f} << 0 << 0.0f << -5.0f << 5.0f;
        // The same levels as in the row above give a shorter axis here, so the result depends on
        // SheetVersion as well as on the levels.
        QTest::newRow("negative 1995") << QList<float>{-2.35f, -1.10f} << 1 << 0.0f << -4.0f << 4.0f;
        QTest::newRow("mixed 2003") << QList<float>{-0.15f, 0.80f} << 0 << 1.4f << -0.6f << 10.0f;
        // A level that is exactly a power of ten takes that power as its step: 10 m gives steps of
        // 10 and an end at -20, so the level does not lie on the edge.
        QTest::newRow("exactly 10 m") << QList<float>{-10.0f, -1.0f} << 0 << 0.0f << -20.0f << 2.0f;
        QTest::newRow("exact power 0.01") << QList<float>{-0.01f} << 0 << 0.0f << -0.02f << 2.0f;
        QTest::newRow("positive only") << QList<float>{0.5f, 0.3f} << 0 << 0.8f << 0.0f << 4.0f;
        // When both sides reach equally far, the positive side is treated as the larger one and
        // gets the longer part of the axis, 3 against 2.
        QTest::newRow("tie goes to max") << QList<float>{-1.0f, 1.0f} << 0 << 3.0f << -2.0f << 5.0f;
        // Decimal levels whose quotients are whole numbers: 0.3 / 0.1 is 3 (row 4),
        // 0.03 × 10 / (5 × 0.01) is 6 (w = 7), whatever binary makes of them.
        QTest::newRow("leading digit 3") << QList<float>{0.3f, -0.1f} << 0 << 0.6f << -0.4f << 5.0f;
        // In doubles 0.7 / 0.1 comes out just below 7, so cutting off its fraction would give the
        // digit 6 and could choose another row of the table.
        QTest::newRow("leading digit 7") << QList<float>{-0.7f, 0.1f} << 1 << 0.4f << -1.2f << 8.0f;
        QTest::newRow("whole w quotient") << QList<float>{0.04f, -0.03f} << 0 << 0.05f << -0.05f << 10.0f;
    }
    void levelAxis()
    {
        QFETCH(QList<float>, levels);
        QFETCH(int, version);
        AppSettings s;
        TestRecord r = recordWithLevels(levels, version, &s);
        EvaluateTest(r, s);
        QTEST(r.LevelAxisTop, "top");
        QTEST(r.LevelAxisBottom, "bottom");
        QTEST(r.LevelAxisDivisions, "divisions");
        // An end at zero is printed "0", never "-0".
        QVERIFY(!std::signbit(r.LevelAxisTop) || r.LevelAxisTop != 0);
        // QCOMPARE takes -0.0 and 0.0 as equal, so the comparisons above cannot see the sign;
        // signbit can.
        QVERIFY(!std::signbit(r.LevelAxisBottom) || r.LevelAxisBottom != 0);
    }

    // In these rows the axis ends at 1.5, 3, 6 or 7.5 times a power of ten, the first that is not
    // below the last time. The limits are inclusive: 150 stays at 150 while 151 goes to 300, and
    // 751 passes 7.5 and takes 1.5 of the next power.
    void timeAxis_data()
    {
        QTest::addColumn<float>("last");
        QTest::addColumn<float>("axis");
        QTest::newRow("480") << 480.0f << 600.0f;
        QTest::newRow("10") << 10.0f << 15.0f;
        QTest::newRow("1000") << 1000.0f << 1500.0f;
        QTest::newRow("150") << 150.0f << 150.0f;
        QTest::newRow("151") << 151.0f << 300.0f;
        QTest::newRow("750") << 750.0f << 750.0f;
        QTest::newRow("751") << 751.0f << 1500.0f;
        QTest::newRow("0.5") << 0.5f << 0.6f;
    }
    void timeAxis()
    {
        QFETCH(float, last);
        AppSettings s;
        TestRecord r;
        r.Readings[1].ElapsedTime = last;
        // The level must not be 0: with no level other than 0 the evaluation leaves TimeAxisMax as
        // it was.
        r.Readings[1].WaterLevel = -1;
        EvaluateTest(r, s);
        QTEST(r.TimeAxisMax, "axis");
    }

    void flowConversion_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("time");
        QTest::addColumn<float>("q0");
        QTest::newRow("cc per second") << 0 << 0 << 1.0e-5f;
        // The flow of 10 is converted to cubic metres per second: 10 litres are 0.01 m3, and
        // divided by 60 seconds that is about 1.667e-4. In cc per second the same 10 gives 1e-5.
        QTest::newRow("litre per minute") << 1 << 1 << float(10 * 0.001f) / 60.0f;
        QTest::newRow("m3 per second") << 2 << 0 << 10.0f;
    }
    void flowConversion()
    {
        QFETCH(int, quantity);
        QFETCH(int, time);
        AppSettings s;
        TestRecord r;
        r.QuantityUnit = qint16(quantity);
        r.TimeUnit = qint16(time);
        r.Readings[1].ElapsedTime = 60;
        r.Readings[1].FlowRate = 10;
        r.Readings[1].WaterLevel = -1;
        EvaluateTest(r, s);
        QTEST(r.FlowQ0, "q0");
    }

    // The expected values follow 2.3 × q / (2π × L × s) × log10(c × L / D). With q = 1e-5, L = 1,
    // s = 2 and D = 0.066, c = 4 gives 7.958e-7 × 2.3 × 1.7825 = 3.2625e-6, and c = 2 gives
    // 2.7115e-6.
    void conductivity_data()
    {
        QTest::addColumn<int>("aquiferClass");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mantissa");
        QTest::addColumn<double>("k");
        QTest::newRow("class 1, c = 2") << 1 << "2.71E-6" << "2.71" << 2.7115e-6;
        QTest::newRow("class 0, c = 4") << 0 << "3.26E-6" << "3.26" << 3.2625e-6;
    }
    void conductivity()
    {
        QFETCH(int, aquiferClass);
        AppSettings s;
        TestRecord r;
        r.SectionDepth[0] = 5;
        r.SectionDepth[1] = 6;
        r.HoleDiameter = 0.066f;
        r.AquiferClass = qint16(aquiferClass);
        r.QuantityUnit = 0;
        r.TimeUnit = 0;
        r.EquilibriumLevel = -1;
        r.Readings[1].ElapsedTime = 60;
        r.Readings[1].FlowRate = 10;
        r.Readings[1].WaterLevel = -3;
        EvaluateTest(r, s);
        // The head difference is the equilibrium level minus the measured one: -1 - (-3) = 2.
        QCOMPARE(r.HeadS0, 2.0f);
        QFETCH(double, k);
        // The tolerance is narrow enough to tell the factor 2.3 from the natural logarithm: ln 10
        // in its place would give 3.266e-6 for class 0, about 4e-9 away.
        QVERIFY(qAbs(r.Conductivity - k) < 5e-10);
        QTEST(r.KText, "text");
        QTEST(r.KMantissaText, "mantissa");
        QCOMPARE(r.KExponentText, QStringLiteral("-6"));
    }

    void undefinedConductivityIsEmpty_data()
    {
        QTest::addColumn<float>("top");
        QTest::addColumn<float>("bottom");
        QTest::addColumn<float>("diameter");
        QTest::addColumn<float>("flow");
        QTest::addColumn<float>("level");
        QTest::newRow("no section length") << 5.0f << 5.0f << 0.066f << 10.0f << -3.0f;
        QTest::newRow("no diameter") << 5.0f << 6.0f << 0.0f << 10.0f << -3.0f;
        QTest::newRow("negative diameter") << 5.0f << 6.0f << -0.066f << 10.0f << -3.0f;
        // The level equals the equilibrium level of -1, so the head difference in the divisor is
        // 0.
        QTest::newRow("no head difference") << 5.0f << 6.0f << 0.066f << 10.0f << -1.0f;
        QTest::newRow("no flow") << 5.0f << 6.0f << 0.066f << 0.0f << -3.0f;
        QTest::newRow("negative flow") << 5.0f << 6.0f << 0.066f << -10.0f << -3.0f;
        // The section is only 0.01 long, so even c = 4 gives 0.04 / 0.066 = 0.61. Its logarithm is
        // negative, and a negative conductivity counts as undefined.
        QTest::newRow("logarithm below zero") << 5.0f << 5.01f << 0.066f << 10.0f << -3.0f;
    }
    void undefinedConductivityIsEmpty()
    {
        QFETCH(float, top);
        QFETCH(float, bottom);
        QFETCH(float, diameter);
        QFETCH(float, flow);
        QFETCH(float, level);
        AppSettings s;
        TestRecord r;
        // The old text has to disappear: an undefined conductivity is shown as empty, not as 0 and
        // not as the value from before.
        r.KText = QStringLiteral("old");
        r.SectionDepth[0] = top;
        r.SectionDepth[1] = bottom;
        r.HoleDiameter = diameter;
        r.EquilibriumLevel = -1;
        r.Readings[1].ElapsedTime = 60;
        r.Readings[1].FlowRate = flow;
        r.Readings[1].WaterLevel = level;
        EvaluateTest(r, s);
        QCOMPARE(r.Conductivity, 0.0f);
        QVERIFY(r.KText.isEmpty());
        QVERIFY(r.KMantissaText.isEmpty());
        QVERIFY(r.KExponentText.isEmpty());
    }

    void smallerTableThanSetting()
    {
        // A table made before MaxData grew is never read past its end.
        AppSettings s;
        s.MaxData = 500;
        TestRecord r;
        // Each row gets a time, so no gap ends the count and only the size of the table can. Equal
        // times are counted too; the count does not ask for rising ones.
        for (auto &row : r.Readings)
            row.ElapsedTime = 1;
        EvaluateTest(r, s);
        QCOMPARE(int(r.ReadingCount), r.maxData());
    }

    void levelAxisTableRows()
    {
        QCOMPARE(LevelAxisTable(9, 3, 1), 9.0f);
        QCOMPARE(LevelAxisTable(2, 4, 8), 2.5f);
        QCOMPARE(LevelAxisTable(10, 5, 10), 5.0f);
        QCOMPARE(LevelAxisTable(1, 0, 0), 0.0f);
    }
};

QTEST_GUILESS_MAIN(TstEvaluate)
#include "tst_evaluate.moc"
