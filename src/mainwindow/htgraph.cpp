/*
 * Scales a record's readings to a fixed 375 by 200 area, draws them over a grid, and formats axis
 * labels. The axis limits set only the scale factors, never the grid.
 */
#include "htgraph.h"
#include "canvas/canvas.h"
#include "record/numfmt.h"
#include "record/tables.h"
#include "record/testrecord.h"

#include <cmath>

bool DrawHtGraph(Canvas &c, const TestRecord &rec)
{
    // Tested before the canvas is cleared, so a refused record leaves the earlier picture
    // standing.
    if (rec.LevelAxisTop - rec.LevelAxisBottom == 0 || rec.TimeAxisMax <= 0)
        return false;
    const double fy = 200.0 / (double(rec.LevelAxisTop) - double(rec.LevelAxisBottom));
    const double fx = 375.0 / double(rec.TimeAxisMax);

    c.Cls();
    // The grid is fixed: 15 columns and 8 rows whatever the axis values.
    c.SetDrawWidth(1);
    c.SetDrawStyle(Canvas::StyleDot);
    const QColor gridColour = PaletteColor(9);
    for (int x = 25; x <= 350; x += 25)
        c.Line(x, 0, x, 200, gridColour);
    for (int y = 25; y <= 175; y += 25)
        c.Line(0, y, 375, y, gridColour);
    c.SetDrawWidth(1);
    c.SetDrawStyle(Canvas::StyleSolid);

    const QColor curve = PaletteColor(12);
    const int count = qMin<int>(rec.ReadingCount, rec.maxData());
    float px = 0, py = 0;
    for (int i = 1; i <= count; ++i) {
        const Reading &r = rec.Readings[size_t(i)];
        const float x = float(fx * r.ElapsedTime);
        // With an axis from -10 to 0 the factor is 20, so level -4 lands at y = 120.
        const float y = float(fy * (double(r.WaterLevel) - double(rec.LevelAxisBottom)));
        if (i > 1)
            c.Line(px, py, x, y, curve);
        c.SetFontSize(4);
        c.SetForeColor(curve);
        PrintMark(c, QStringLiteral("○"), x, y);
        px = x;
        py = y;
    }
    c.SetForeColor(PaletteColor(0));
    return true;
}

QString HtAxisLabel(float value)
{
    const double a = std::fabs(double(value));
    int n = 0;
    // Zero is kept out because its logarithm is not finite. For 0.05 the logarithm, about -1.3, is
    // floored to -2, giving format 2.
    if (a > 0 && a < 1)
        n = std::abs(int(std::floor(std::log10(a))));
    return FormatNumber(value, DecimalFormats(qBound(0, n, DecimalFormatCount - 1)));
}
