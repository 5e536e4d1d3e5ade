#include "sheetaxes.h"

#include <cfloat>
#include <cmath>

#include "sheetstate.h"
#include "record/evaluate.h"
#include "record/testrecord.h"

const float LogTen = float(std::log(10.0));

namespace {

// Fallbacks for axes that cannot be scaled: the axes of a last time of 100 s
// and of a largest flow of 10 cm3/s, so that the grid carries ordinary labels.
constexpr float FallbackTime = 100;
constexpr float FallbackFlow = 1e-5f;

struct Decade {
    double P;  // 10^e
    double r;  // x / P, from 1 to 10
};

Decade decadeOf(float x)
{
    const int e = int(std::floor(std::log(double(x)) / double(LogTen)));
    const double P = PowerOfTen(e);
    return {P, double(x) / P};
}

float axisEnd(double P, double f)
{
    const double v = P * f;
    return v > double(FLT_MAX) ? FLT_MAX : float(v);
}

bool usable(float v)
{
    return std::isfinite(v) && v > 0;
}

int countOf(const TestRecord &rec)
{
    return qBound(0, int(rec.ReadingCount), int(rec.Readings.size()) - 1);
}

// The last elapsed time; a test whose last time is not positive is scaled on
// its largest positive time instead, and one without any on the fallback.
float timeToScale(const TestRecord &rec, int n)
{
    float t = SheetSeconds(rec, n);
    if (usable(t))
        return t;
    t = 0;
    for (int k = 1; k <= n; ++k) {
        const float v = SheetSeconds(rec, k);
        if (usable(v) && v > t)
            t = v;
    }
    return t > 0 ? t : FallbackTime;
}

float flowToScale(const TestRecord &rec, int n)
{
    float q = 0;
    for (int k = 1; k <= n; ++k) {
        const float v = SheetFlowM3s(rec, k);
        if (usable(v) && v > q)
            q = v;
    }
    return q > 0 ? q : FallbackFlow;
}

void scaleTime(SheetState &s, float tmax)
{
    const Decade d = decadeOf(tmax);
    double f;
    if (d.r > 7.5)
        f = 15;
    else if (d.r > 6)
        f = 7.5;
    else if (d.r > 3)
        f = 6;
    else if (d.r > 1.5)
        f = 3;
    else
        f = 1.5;
    s.SheetTimeMax = axisEnd(d.P, f);
    s.SheetTimeDivisions = f == 1.5 ? 3.0f : (f == 3 || f == 6) ? 6.0f : 7.5f;
}

}  // namespace

void ScaleSheetGraphs(SheetState &s, const TestRecord &rec)
{
    const int n = countOf(rec);
    if (n <= 1)
        return;
    scaleTime(s, timeToScale(rec, n));

    const Decade d = decadeOf(flowToScale(rec, n));
    double f;
    if (d.r > 8)
        f = 10;
    else if (d.r > 5)
        f = 8;
    else if (d.r > 4)
        f = 5;
    else if (d.r > 2)
        f = 4;
    else if (d.r > 1)
        f = 2;
    else
        f = 1;
    s.SheetFlowMax = axisEnd(d.P, f);
    s.SheetFlowDivisions = (f == 1 || f == 5 || f == 10) ? 5.0f : 4.0f;
}

void ScaleSheetGraphs1995(SheetState &s, const TestRecord &rec)
{
    const int n = countOf(rec);
    if (n <= 1)
        return;
    scaleTime(s, timeToScale(rec, n));

    const Decade d = decadeOf(flowToScale(rec, n));
    double f;
    if (d.r > 8)
        f = 16;
    else if (d.r > 4)
        f = 8;
    else if (d.r > 2)
        f = 4;
    else if (d.r > double(1.6f))
        f = 2;
    else
        f = 1.6;
    s.SheetFlowMax = axisEnd(d.P, f);
    s.SheetFlowDivisions = (f == 1.6 || f == 16) ? 3.2f : 4.0f;
}

SheetLevelAxis LevelAxisOf(const TestRecord &rec)
{
    SheetLevelAxis a{rec.LevelAxisTop, rec.LevelAxisBottom, rec.LevelAxisDivisions};
    if (!std::isfinite(a.Top) || !std::isfinite(a.Bottom)) {
        a.Top = 1;
        a.Bottom = -1;
    }
    if (a.Top < a.Bottom)
        std::swap(a.Top, a.Bottom);
    if (a.Top == a.Bottom) {
        // Nothing to spread (all levels at one height, or never evaluated):
        // centre the level on an axis of four divisions.
        const float half = qMax(1.0f, std::fabs(a.Top));
        const float mid = a.Top;
        a.Top = mid + half;
        a.Bottom = mid - half;
        a.Divisions = 4;
    }
    if (!std::isfinite(a.Divisions) || a.Divisions < 1 || a.Divisions > 100)
        a.Divisions = 4;
    return a;
}

float PageCoordinate(double v)
{
    if (std::isnan(v))
        return 0;
    return float(qBound(-10000.0, v, 10000.0));
}
