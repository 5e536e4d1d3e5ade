/*
 * Builds a repeatable pumping test from formulas instead of stored data and evaluates it. The
 * sheet-version overload makes its settings with SampleSettings() and passes them to the full one,
 * which fills the header fields, then the readings, and calls EvaluateTest() last, once
 * ReadingCount is set.
 */
#include "support_record.h"

#include <cmath>

#include "record/evaluate.h"

AppSettings SampleSettings(qint16 sheetVersion)
{
    AppSettings s;
    InitSettings(s);
    // Set after InitSettings() so that the caller's version stands.
    s.SheetVersion = sheetVersion;
    return s;
}

void Evaluate(TestRecord &rec, qint16 sheetVersion)
{
    EvaluateTest(rec, SampleSettings(sheetVersion));
}

TestRecord SampleRecord(int n, const AppSettings &settings, int variant)
{
    TestRecord rec;
    ResetReadings(rec, qMax(n, int(settings.MaxData)));
    rec.SurveyName = QStringLiteral("○○川河川改修に伴う地質調査業務");
    rec.PointName = QStringLiteral("No.%1 (GH=12.35m)").arg(3 + variant);
    rec.TestDate = QStringLiteral("2024/5/14");
    rec.TestTime = QStringLiteral("10:30");
    rec.Tester = QStringLiteral("山田　太郎");
    rec.Weather = QStringLiteral("晴");
    // Depths repeat every 7 variants and flows every 5, while the point name keeps counting:
    // variant 8 is No.11 at 13.5 m with 3 cm3/s more flow.
    rec.SectionDepth[0] = 12.5f + float(variant % 7);
    rec.SectionDepth[1] = 13.5f + float(variant % 7);
    rec.HoleDiameter = DefaultHoleDiameter;
    rec.PipeTopHeight = 0.5f;
    rec.EquilibriumLevel = -3.25f;
    rec.EquilibriumTiming = 0;
    rec.TestMethod = 0;
    rec.BoundaryDistance[0] = QStringLiteral("2.50");
    rec.BoundaryDistance[1] = QString();
    rec.AquiferClass = 1;
    rec.TimeUnit = 0;
    rec.QuantityUnit = 0;
    rec.Remarks = QStringLiteral("孔内洗浄後に実施。\r\n揚水ポンプ：水中ポンプ");
    // Readings are filled from index 1. For variant 0, k = 1 gives 60 s, a flow of about 24.9 and
    // a level of about -3.60.
    for (int k = 1; k <= n; ++k) {
        Reading &r = rec.Readings[size_t(k)];
        r.ElapsedTime = float(60 * k);
        // The draw-down settles towards 1.6 m while the flow eases to 12 cm3/s.
        const float settle = 1.0f - std::exp(-float(k) / 4.0f);
        r.FlowRate = 12.0f + float(variant % 5) + 18.0f * std::exp(-float(k) / 3.0f);
        r.WaterLevel = rec.EquilibriumLevel - 1.6f * settle;
        r.Volume = r.FlowRate * 60;
    }
    rec.ReadingCount = qint16(n);
    EvaluateTest(rec, settings);
    return rec;
}

TestRecord SampleRecord(int n, qint16 sheetVersion)
{
    return SampleRecord(n, SampleSettings(sheetVersion));
}
