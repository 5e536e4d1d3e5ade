#include "support_fixtures.h"

#include "record/stratum.h"
#include "record/testfile.h"
#include "record/testrecord.h"
#include "record/textfile.h"

bool WriteFixture(const QString &path, const FixtureTest &test)
{
    TestRecord rec;
    rec.SurveyName = QStringLiteral("一覧表試験");
    rec.PointName = test.PointName;
    rec.TestDate = QStringLiteral("2024/5/1");
    rec.SectionDepth[0] = test.Top;
    rec.SectionDepth[1] = test.Bottom;
    rec.TestMethod = test.Method;
    rec.QuantityUnit = test.QuantityUnit;
    rec.TimeUnit = test.TimeUnit;
    rec.AquiferClass = test.AquiferClass;
    rec.EquilibriumLevel = test.Equilibrium;
    for (int i = 0; i < test.Readings.size(); ++i) {
        Reading &r = rec.Readings[size_t(i + 1)];
        r.ElapsedTime = test.Readings[i].Time;
        r.FlowRate = test.Readings[i].Flow;
        r.WaterLevel = test.Readings[i].Level;
    }
    rec.ReadingCount = qint16(test.Readings.size());
    rec.SavePath = path;
    return WriteTestFile(rec);
}

void WriteFixtureSeries(const QString &folder)
{
    const QString f = folder + QLatin1Char('/');
    FixtureTest t;
    // Pumping, cm3/s: Q0 1.00E-5, s0 2, L 1, c 2: k 2.71E-6.
    t.PointName = QStringLiteral("B-1 GH=10.52");
    t.Top = 1;
    t.Bottom = 2;
    t.Equilibrium = -3;
    t.Readings = {{60, 12, -4.5f}, {120, 11, -4.9f}, {180, 10, -5}};
    WriteFixture(f + "B-1_00.CSE", t);

    // Injection, litre/s: Q0 5.00E-5, s0 2.5, L 2, c 4: k 7.63E-6.
    t.PointName = QStringLiteral("No.12　(GH 5.2)");
    t.Top = 4;
    t.Bottom = 6;
    t.Method = 1;
    t.QuantityUnit = 1;
    t.AquiferClass = 0;
    t.Equilibrium = -4;
    t.Readings = {{30, 0.06f, -2}, {60, 0.05f, -1.5f}};
    WriteFixture(f + "B-1_01.CSE", t);

    // No water levels at all: the evaluation stops before it reaches k.
    t.PointName = QStringLiteral("B-1");
    t.Top = 0.5f;
    t.Bottom = 1.5f;
    t.Method = 0;
    t.QuantityUnit = 0;
    t.AquiferClass = 1;
    t.Equilibrium = 0;
    t.Readings = {{60, 3, 0}, {120, 3, 0}};
    WriteFixture(f + "B-1_03.CSE", t);

    // A test file broken off inside its third line, and a file of another kind.
    WriteTextLines(f + "B-1_04.CSE", {"\"CST002\",\"x\"", "\"B-1\",\"\",\"\",\"\"", "abc,def"});
    WriteTextLines(f + "B-1_05.CSE", {"\"NOTE\",\"not a test\""});

    // Pumping, litre/min: 0.6 l/min = 1.00E-5 m3/s, s0 2, L 2.5, c 2: k 1.38E-6.
    t.PointName = QStringLiteral("Ｃ－７ GH=3.1");
    t.Top = 10;
    t.Bottom = 12.5f;
    t.QuantityUnit = 1;
    t.TimeUnit = 1;
    t.Equilibrium = -1.2f;
    t.Readings = {{1, 0.8f, -2.5f}, {2, 0.7f, -3}, {3, 0.6f, -3.2f}};
    WriteFixture(f + "C-07.CSE", t);

    StratumTable s;
    s.Rows[1] = {2.5f, QStringLiteral("粘性土")};
    s.Rows[2] = {5.0f, QStringLiteral("砂質土")};
    s.Rows[3] = {8.0f, QStringLiteral("礫混り土")};
    s.FileName = f + "B-1.CLM";
    WriteStratumFile(s);
}
