// The two graphs of the 2003 form: water level h against time above, flow
// rate Q against time below, both 75 × 50 mm beside the readings table.
#include <cmath>

#include "sheetaxes.h"
#include "sheetdraw.h"
#include "sheetstate.h"
#include "sheettext.h"
#include "canvas/canvas.h"
#include "record/numfmt.h"
#include "record/settings.h"
#include "record/tables.h"
#include "record/testrecord.h"

using namespace sheettext;

namespace {

// These repeat the 2003 grid of the prepared sheet: ColX[5] is 100, ColX[12] - ColX[5] is 75 and
// RowY[7] - RowY[6] is 50. Change them together.
constexpr float Left = 100, Width = 75, Height = 50;

// Labels of the time axis: whole seconds, or an exponent form past 10000.
QString timeLabel(float v)
{
    return FormatNumber(v, v <= 10000 ? QStringLiteral("0") : QStringLiteral("0.0E-0"));
}

// The decimals follow the axis maximum so that neighbouring labels stay distinct. A maximum of
// 0.04 in 5 divisions steps by 0.008, which needs the three decimals of the second case.
QString flowFormat(float flowMax)
{
    if (flowMax < 0.005f)
        return QStringLiteral("0.0E-0");
    if (flowMax < 0.05f)
        return QStringLiteral("0.000");
    if (flowMax < 0.5f)
        return QStringLiteral("0.00");
    if (flowMax < 5)
        return QStringLiteral("0.0");
    return QStringLiteral("0");
}

// Draws what both graphs share: grid, time labels, time title and the vertical name with its unit.
// The time axis is read from the sheet state, so it must have been scaled before the call.
void gridAndTimeAxis(SheetContext &x, float top, float bottom, const QString &name,
                     const QString &unit)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    const float fs = x.page.FontScale;
    const QColor grid = PaletteColor(x.set.GraphColor);
    c.SetDrawWidth(1);
    // k counts half millimetres, so lines fall every 2.5 mm and the solid ones every 5 mm. The end
    // values 100 and 150 are twice Height and Width and must change with them.
    for (int k = 0; k <= 100; k += 5) {
        c.SetDrawStyle(k % 10 == 0 ? Canvas::StyleSolid : Canvas::StyleDot);
        const float y = bottom - float(k) / 2;
        c.Line(Left, y, Left + Width, y, grid);
    }
    for (int k = 0; k <= 150; k += 5) {
        c.SetDrawStyle(k % 10 == 0 ? Canvas::StyleSolid : Canvas::StyleDot);
        const float gx = Left + float(k) / 2;
        c.Line(gx, top, gx, bottom, grid);
    }

    // The last grid line was dotted or solid depending on k, so the style is set again.
    c.SetDrawStyle(Canvas::StyleSolid);
    c.SetDrawWidth(1);
    Font(c, FontNames::PGothic, 9, fs);
    // The number of divisions may be fractional. With a maximum of 150 s and 7.5 divisions the
    // labels run from 0 to 140 in steps of 20; the last stands at 100 + 75 × 140 / 150 = 170 mm,
    // and the right edge has none.
    const int last = int(std::floor(s.SheetTimeDivisions));
    for (int j = 0; j <= last; ++j) {
        const float v = s.SheetTimeMax * float(j) / s.SheetTimeDivisions;
        const QString t = timeLabel(v);
        PlaceCentred(c, t, PageCoordinate(Left + double(Width) * v / s.SheetTimeMax), 0);
        c.SetCurrentY(bottom + 1);
        c.PrintText(t);
    }

    Font(c, FontNames::Mincho, 9, fs);
    const QString title = QStringLiteral("時　　間　ｔ ") + TimeUnitNames(1, 0);
    PlaceCentred(c, title, Left + Width / 2, 0);
    c.SetCurrentY(bottom + 6);
    c.PrintText(title);

    // The name down the left side, one character a line, then its unit.
    PrintSpreadDown(c, name, QString(), 85, top, bottom);
    const int len = int(name.size());
    // The unit sits below the name, at a height set by the name's length: five characters give 6/7
    // of the graph height, about 42.9 mm below the top.
    const float yu = top + Height * float(len + 1) / float(len + 2);
    // CentreY has to come first, because RaisedFrom sets only the horizontal position and prints
    // at the current height.
    CentreY(c, unit, yu);
    RaisedFrom(c, unit, 85 - c.TextWidth(unit) / 2);
}

}  // namespace

// Expects a state prepared for the 2003 form, as the graph edges and axis names come from its RowY
// and cells. The state is not const because the axes are scaled into it here.
void DrawSheetGraphs2003(SheetContext &x)
{
    Canvas &c = x.c;
    SheetState &s = x.s;
    const TestRecord &rec = x.rec;
    const float fs = x.page.FontScale;
    const float upTop = s.RowY[6], upBottom = s.RowY[7];
    const float lowTop = s.RowY[8], lowBottom = s.RowY[9];

    // Must precede the rest: the grids, the flow labels and the curve coordinates all use the axis
    // values kept in s.
    ScaleSheetGraphs(s, rec);
    gridAndTimeAxis(x, upTop, upBottom, s.cell(5, 10), s.cell(6, 10));
    gridAndTimeAxis(x, lowTop, lowBottom, s.cell(5, 11), s.cell(6, 11));

    // Water-level scale.
    const SheetLevelAxis level = LevelAxisOf(rec);
    Font(c, FontNames::PGothic, 9, fs);
    const QString levelFormat = std::fabs(level.Bottom) <= 10 ? QStringLiteral("0.0") : QStringLiteral("0");
    for (int j = 0; j <= int(level.Divisions); ++j) {
        // Level labels run downwards from Top at j = 0, while the flow labels below run upwards
        // from zero.
        const float v = level.Top - level.span() * float(j) / level.Divisions;
        const QString t = FormatNumber(v, levelFormat);
        CentreY(c, t, upTop + Height * float(j) / level.Divisions);
        PrintRight(c, t, Left);
    }

    // Flow scale.
    const QString ff = flowFormat(s.SheetFlowMax);
    for (int j = 0; j <= int(s.SheetFlowDivisions); ++j) {
        const float v = s.SheetFlowMax * float(j) / s.SheetFlowDivisions;
        const QString t = FormatNumber(v, ff);
        CentreY(c, t, lowBottom - Height * float(j) / s.SheetFlowDivisions);
        PrintRight(c, t, Left);
    }

    // n is the index of the last reading to draw, not a count. A ReadingCount of 10 with 8 stored
    // readings gives 7, because hy indexes the list without a range check.
    const int n = qBound(0, int(rec.ReadingCount), int(rec.Readings.size()) - 1);
    // The three lambdas turn a reading's index into page millimetres. On a 150 s axis, 75 s lies
    // at 100 + 75 × 75 / 150 = 137.5. Flow and level are subtracted from the bottom edge because y
    // grows downwards.
    auto tx = [&](int k) {
        return PageCoordinate(Left + double(Width) * SheetSeconds(rec, k) / s.SheetTimeMax);
    };
    auto qy = [&](int k) {
        return PageCoordinate(lowBottom - double(Height) * SheetFlowM3s(rec, k) / s.SheetFlowMax);
    };
    auto hy = [&](int k) {
        return PageCoordinate(upBottom - double(Height) * (rec.Readings[size_t(k)].WaterLevel - level.Bottom)
                              / level.span());
    };

    // Each flow rate over the interval that ends at its reading.
    c.SetDrawWidth(s.FlowCurveWidth);
    c.SetDrawStyle(Canvas::StyleSolid);
    const QColor flowColour = PaletteColor(x.set.QLineCol);
    c.Polyline(FlowSteps(n, tx, qy), flowColour);

    const QColor levelColour = PaletteColor(x.set.GraphLineCol);
    c.SetFontName(FontNames::PGothic);
    c.SetFontSize(x.set.GraphMarkSize * fs);
    c.SetForeColor(levelColour);
    // Marks and curve share this one list, so the line passes through the same points as the
    // marks.
    const QList<QPointF> levels = CurvePoints(n, tx, hy);
    c.PrintMarks(QStringLiteral("●"), levels);

    c.SetDrawWidth(s.CurveWidth);
    c.Polyline(levels, levelColour);

    // Puts back the palette's colour 0 and the thin frame width, so that later drawing does not
    // inherit the curve's settings.
    c.SetForeColor(PaletteColor(0));
    c.SetDrawWidth(s.ThinFrameWidth);
}
