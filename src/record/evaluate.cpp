#include "evaluate.h"
#include "numfmt.h"
#include "readings.h"
#include "tables.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The axis treats a single as the decimal the user typed.
double typedValue(float v)
{
    return TypedDecimal(v);
}

// x / p for a power of ten p from PowerOfTenBelow. Dividing by a negative
// power is inexact (0.3 / 0.1 is 2.9999999999999996 in binary), so multiply by
// the whole inverse instead; what is left of the rounding is covered by Slack.
double overPower(double x, double p)
{
    return p < 1 ? x * std::round(1 / p) : x / p;
}

// The levels and times are decimals as typed: a quotient that misses a whole
// number or a threshold by the last bits of binary rounding counts as reaching it.
constexpr double Slack = 1e-9;

int floorTyped(double x)
{
    return int(std::floor(x + Slack * qMax(1.0, std::fabs(x))));
}

bool atMost(double x, double limit)
{
    return x <= limit * (1 + Slack);
}

}  // namespace

double PowerOfTen(int e)
{
    // 10^0 to 10^22 are exact doubles, and one division by an exact value
    // rounds to the nearest double.
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int last = int(sizeof exact / sizeof exact[0]) - 1;
    if (e >= 0 && e <= last)
        return exact[e];
    if (e < 0 && -e <= last)
        return 1 / exact[-e];
    return std::pow(10.0, e);  // beyond every value a test holds
}

double PowerOfTenBelow(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return 1;
    int e = int(std::floor(std::log10(x)));
    double p = PowerOfTen(e);
    if (p > x)
        p = PowerOfTen(--e);
    else if (PowerOfTen(e + 1) <= x)
        p = PowerOfTen(++e);
    return p;
}

void ClearTestResults(TestRecord &rec)
{
    rec.FlowQ0 = 0;
    rec.HeadS0 = 0;
    rec.Conductivity = 0;
    rec.KMantissaText.clear();
    rec.KExponentText.clear();
    rec.KText.clear();
}

void EvaluateTest(TestRecord &rec, const AppSettings &settings)
{
    // Never look past the table the record really has.
    const int maxData = qMin<int>(settings.MaxData, rec.maxData());
    if (maxData < 1)
        return;

    // 2. Count and head differences.
    rec.ReadingCount = qint16(maxData);
    for (int i = 1; i <= maxData; ++i) {
        Reading &r = rec.Readings[size_t(i)];
        if ((i > 1 && r.ElapsedTime == 0) || r.LevelEmpty) {
            rec.ReadingCount = qint16(i - 1);
            break;
        }
        r.HeadDiff = std::fabs(rec.EquilibriumLevel - r.WaterLevel);
    }

    // 3. Level range.
    float mn = rec.Readings[1].WaterLevel, mx = mn;
    for (int i = 2; i <= rec.ReadingCount; ++i) {
        mn = qMin(mn, rec.Readings[size_t(i)].WaterLevel);
        mx = qMax(mx, rec.Readings[size_t(i)].WaterLevel);
    }
    // Ties go to the side of mx, except when all levels are the same negative
    // value: then the axis must reach down to them, not up from zero.
    const bool mxSide = std::fabs(mx) > std::fabs(mn) || (std::fabs(mx) == std::fabs(mn) && mx >= 0);
    const double big = typedValue(mxSide ? std::fabs(mx) : std::fabs(mn));
    const double small = typedValue(mxSide ? std::fabs(mn) : std::fabs(mx));
    // No level at all, or (step 5) no elapsed time: no result. The axes
    // keep their ends, but a k from readings that are gone would be printed
    // and saved as if it belonged to these.
    if (big == 0 && small == 0) {
        ClearTestResults(rec);
        return;
    }

    // 4. Level axis.
    const double p = PowerOfTenBelow(big);
    const int row = qBound(2, floorTyped(overPower(big, p)) + 1, 10);
    int w = 0;
    if (double(mn) * double(mx) < 0)
        w = qBound(1, floorTyped(overPower(small, p) * 10 / row) + 1, 10);
    const int base = settings.SheetVersion == 1 ? 0 : 3;
    const double D = LevelAxisTable(row, base, w);
    const double F = LevelAxisTable(row, base + 1, w);
    const double N = LevelAxisTable(row, base + 2, w);
    // (+ 0.0f: an end of F = 0 is 0, not -0, wherever it is printed.)
    if (mxSide) {
        rec.LevelAxisTop = float(D * p) + 0.0f;
        rec.LevelAxisBottom = float(mn < 0 ? -F * p : F * p) + 0.0f;
    } else {
        rec.LevelAxisBottom = float(-D * p) + 0.0f;
        rec.LevelAxisTop = float(mx > 0 ? F * p : -F * p) + 0.0f;
    }
    rec.LevelAxisDivisions = float(N);

    // 5.
    const float lastTime = rec.Readings[size_t(rec.ReadingCount)].ElapsedTime;
    if (!(lastTime > 0)) {
        ClearTestResults(rec);
        return;
    }

    // 6. Time axis.
    const double t = typedValue(lastTime);
    const double q = PowerOfTenBelow(t);
    const double r = overPower(t, q);
    const double m = atMost(r, 1.5) ? 1.5 : atMost(r, 3) ? 3 : atMost(r, 6) ? 6 : atMost(r, 7.5) ? 7.5 : 15;
    rec.TimeAxisMax = float(m * q);

    // 7. Steady values.
    const Reading &last = rec.Readings[size_t(rec.ReadingCount)];
    const float L = std::fabs(rec.SectionDepth[1] - rec.SectionDepth[0]);
    rec.HeadS0 = last.HeadDiff;
    rec.FlowQ0 = FlowCubicMetresPerSecond(rec, last.FlowRate);

    // 8. Conductivity. Where the formula has no value (no section length, no
    // diameter, no head difference, no positive flow) k is shown empty.
    const double c = ShapeConstant[rec.AquiferClass == 1 ? 1 : 0];
    const double Ld = L, Dd = rec.HoleDiameter, s0 = rec.HeadS0, Q0 = rec.FlowQ0;
    double k = 0;
    if (Ld > 0 && Dd > 0 && s0 > 0 && Q0 > 0 && c * Ld / Dd > 0)
        k = 1.15 * Q0 * std::log10(c * Ld / Dd) / (3.14159 * s0 * Ld);
    const float kf = float(k);
    if (!(kf > 0) || !std::isfinite(kf)) {
        rec.Conductivity = 0;
        rec.KMantissaText.clear();
        rec.KExponentText.clear();
        rec.KText.clear();
        return;
    }
    rec.Conductivity = kf;
    // e = Int(log10 k), the floor, and k / 10^e, both taken from the decimal
    // digits of k so that no binary division moves a mantissa across a
    // rounding half (2.675E-6 gives 2.68).
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, kf, std::chars_format::scientific);
    *res.ptr = '\0';
    char *ePos = std::strchr(buf, 'e');
    const int e = ePos ? std::atoi(ePos + 1) : 0;
    if (ePos)
        *ePos = '\0';
    rec.KExponentText = FormatNumber(e, QStringLiteral("0"));
    double mantissa = 0;
    std::from_chars(buf, buf + std::strlen(buf), mantissa, std::chars_format::general);
    rec.KMantissaText = FormatNumber(mantissa, QStringLiteral("0.00"));
    rec.KText = FormatNumber(kf, QStringLiteral("0.00E+0"));
}
