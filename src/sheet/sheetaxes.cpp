#include "sheetaxes.h"

#include <cfloat>
#include <cmath>
#include <cstddef>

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

// An axis ends at the first step whose threshold the scaled value's mantissa
// exceeds (the last step takes the rest), at that step's multiple of the
// decade, with that step's number of divisions.
struct AxisStep {
    double Above;
    double End;
    float Divisions;
};
constexpr double Rest = -HUGE_VAL;

// The time axis, the same on both forms.
constexpr AxisStep TimeSteps[] = {{7.5, 15, 7.5f}, {6, 7.5, 7.5f}, {3, 6, 6}, {1.5, 3, 6}, {Rest, 1.5, 3}};
constexpr AxisStep FlowSteps2003[] = {{8, 10, 5}, {5, 8, 4}, {4, 5, 5}, {2, 4, 4}, {1, 2, 4}, {Rest, 1, 5}};
// The 1995 form's flow axis; its 1.6 is compared as the single it was typed as.
constexpr AxisStep FlowSteps1995[] = {{8, 16, 3.2f}, {4, 8, 4}, {2, 4, 4}, {double(1.6f), 2, 4}, {Rest, 1.6, 3.2f}};

template <std::size_t N>
const AxisStep &stepOf(const AxisStep (&steps)[N], double mantissa)
{
    for (const AxisStep &s : steps)
        if (mantissa > s.Above)
            return s;
    return steps[N - 1];
}

void scaleTime(SheetState &s, float tmax)
{
    const Decade d = decadeOf(tmax);
    const AxisStep &step = stepOf(TimeSteps, d.r);
    s.SheetTimeMax = axisEnd(d.P, step.End);
    s.SheetTimeDivisions = step.Divisions;
}

template <std::size_t N>
void scaleFlow(SheetState &s, float qmax, const AxisStep (&steps)[N])
{
    const Decade d = decadeOf(qmax);
    const AxisStep &step = stepOf(steps, d.r);
    s.SheetFlowMax = axisEnd(d.P, step.End);
    s.SheetFlowDivisions = step.Divisions;
}

}  // namespace

void ScaleSheetGraphs(SheetState &s, const TestRecord &rec)
{
    const int n = countOf(rec);
    if (n <= 1)
        return;
    scaleTime(s, timeToScale(rec, n));
    scaleFlow(s, flowToScale(rec, n), FlowSteps2003);
}

void ScaleSheetGraphs1995(SheetState &s, const TestRecord &rec)
{
    const int n = countOf(rec);
    if (n <= 1)
        return;
    scaleTime(s, timeToScale(rec, n));
    scaleFlow(s, flowToScale(rec, n), FlowSteps1995);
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
