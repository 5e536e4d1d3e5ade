#pragma once
// The test the sheet benchmarks draw: a pumping test of `n` readings every
// 30 s settling towards a steady level, evaluated. `variant` gives the tests
// of a survey their own point name, depth and flow.
#include <QString>
#include <cmath>

#include "record/evaluate.h"
#include "record/settings.h"
#include "record/testrecord.h"

inline TestRecord BenchRecord(int n, const AppSettings &set, int variant = 0)
{
    TestRecord rec;
    ResetReadings(rec, qMax(n, 100));
    rec.SurveyName = QStringLiteral("○○川河川改修に伴う地質調査業務");
    rec.PointName = QStringLiteral("No.%1 (GH=12.35m)").arg(variant + 1);
    rec.TestDate = QStringLiteral("2024/5/14");
    rec.Tester = QStringLiteral("山田　太郎");
    rec.SectionDepth[0] = 12.5f + float(variant % 7);
    rec.SectionDepth[1] = 13.5f + float(variant % 7);
    rec.HoleDiameter = 0.066f;
    rec.EquilibriumLevel = -3.25f;
    rec.QuantityUnit = 0;
    rec.Remarks = QStringLiteral("孔内洗浄後に実施。\r\n揚水ポンプ：水中ポンプ");
    for (int k = 1; k <= n; ++k) {
        Reading &r = rec.Readings[size_t(k)];
        r.ElapsedTime = float(30 * k);
        r.FlowRate = 12.0f + float(variant % 5) + 18.0f * std::exp(-float(k) / 10.0f);
        r.WaterLevel = rec.EquilibriumLevel - 1.6f * (1 - std::exp(-float(k) / 12.0f));
    }
    rec.ReadingCount = qint16(n);
    EvaluateTest(rec, set);
    return rec;
}
