// Below the records of the 2003 form: the formula k was computed by, the
// test-hole diagram with its dimensions, the remarks and the organisation.
#include <cmath>

#include "sheetdraw.h"
#include "sheetstate.h"
#include "sheettext.h"
#include "canvas/canvas.h"
#include "record/numfmt.h"
#include "record/testrecord.h"

using namespace sheettext;

namespace {

const QString &Mincho = FontNames::Mincho;

// Sets the formula piece by piece at fixed millimetre offsets from (fx, fy). The fraction bars lie
// at fy + 14.5, numerators end at fy + 14 and denominators begin at fy + 15, so a shift of one
// part has to be matched in the others.
void formula(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    const float fs = x.page.FontScale;
    const float fx = s.ColX[11] - 25, fy = s.RowY[10] + 6.5f;

    Font(c, Mincho, 9, fs);
    const QString q = QStringLiteral("2.3Ｑ");
    c.SetCurrentX(fx - 27.5f);
    c.SetCurrentY(fy + 14 - c.TextHeight(q));
    c.PrintText(q, true);
    c.SetFontSize(6 * fs);
    const QString zero = QStringLiteral("0");
    // Only Y is set here: the small 0 continues at the X where "2.3Ｑ" ended.
    c.SetCurrentY(fy + 14.5f - c.TextHeight(zero));
    c.PrintText(zero, true);

    c.SetFontSize(9 * fs);
    c.SetCurrentX(fx - 7);
    c.SetCurrentY(fy + 14 - c.TextHeight(zero));
    // Class 0 prints 4L over D, any other class 2L.
    c.PrintText(x.rec.AquiferClass == 0 ? QStringLiteral("4L") : QStringLiteral("2L"));

    LeftAt(c, QStringLiteral("ｋ＝"), fx - 36, fy + 14.5f);
    LeftAt(c, QStringLiteral("log"), fx - 15, fy + 14.5f);
    TopLeft(c, QStringLiteral("2πs L"), fx - 28, fy + 15);
    TopLeft(c, QStringLiteral("D"), fx - 6, fy + 15);
    c.SetFontSize(6 * fs);
    // The small 0 goes into the gap left by the space in "2πs L".
    c.SetCurrentX(fx - 21.5f);
    c.SetCurrentY(fy + 16.5f);
    c.PrintText(zero, true);

    c.SetDrawWidth(s.ThinFrameWidth);
    c.SetDrawStyle(Canvas::StyleSolid);
    const QColor black = PaletteColor(0);
    c.Line(fx - 29, fy + 14.5f, fx - 17, fy + 14.5f, black);
    c.Line(fx - 9, fy + 14.5f, fx - 2, fy + 14.5f, black);
}

}  // namespace

// Draws the hole with fixed proportions around (ox, oy); depths from the record do not change it.
// x1 and x2 are the hole's walls, y3 and y6 the aquifer's top and bottom, y4 and y5 the ends of
// the test section. Both sheet forms place their dimension texts by the same offsets, so these
// must change together.
void DrawTestHole(SheetContext &x, float ox, float oy)
{
    Canvas &c = x.c;
    const QColor black = PaletteColor(0);
    const float x1 = ox + 5, x2 = ox + 8, x3 = ox + 25;
    const float y1 = oy + 4, y2 = oy + 4.5f, y3 = oy + 13, y4 = oy + 18, y5 = oy + 23, y6 = oy + 28;

    c.SetDrawWidth(x.s.ThinFrameWidth + 1);
    c.SetDrawStyle(Canvas::StyleSolid);
    c.Line(ox, y2, x1, y2, black);
    c.Line(x2, y2, x3, y2, black);
    c.Line(ox, y3, x1, y3, black);
    c.Line(x2, y3, x3, y3, black);
    c.Line(ox, y6, x3, y6, black);
    c.Line(x1, y1, x1, y4, black);
    c.Line(x2, y1, x2, y4, black);

    c.SetDrawWidth(1);
    c.SetDrawStyle(Canvas::StyleDot);
    // One dotted path down, across and up again: each LineTo starts where the last line ended.
    c.Line(x1, y4, x1, y5, black);
    c.LineTo(x2, y5, black);
    c.LineTo(x2, y4, black);

    // Strokes of 1 mm above the aquifer's top, on both sides of the hole,
    // and below its bottom. Counted in whole millimetres from the origin.
    c.SetDrawStyle(Canvas::StyleSolid);
    c.SetDrawWidth(1);
    constexpr float eps = 1e-3f;
    // Strokes start at ox to ox + 4, five in all; eps keeps the last one when float additions land
    // just above the limit. The loops below give 17 and 25.
    for (float hx = ox; hx <= x1 - 1 + eps; hx += 1)
        c.Line(hx, y3, hx + 1, y3 - 2, black);
    for (float hx = x2; hx <= x3 - 1 + eps; hx += 1)
        c.Line(hx, y3, hx + 1, y3 - 2, black);
    for (float hx = ox + 1; hx <= x3 + eps; hx += 1)
        c.Line(hx, y6, hx - 1, y6 + 2, black);
}

// Centres the text on (xc, yc) in the largest size that is at most 10 mm wide. A text still too
// wide at 4 pt is printed at 4 pt.
void PrintDimension(SheetContext &x, const QString &text, float xc, float yc)
{
    Canvas &c = x.c;
    const float fs = x.page.FontScale;
    c.SetFontName(FontNames::Gothic);
    // 8 pt, 7.9, 7.8 … down to 4 pt, counted from 8 so the steps stay exact.
    for (int k = 0; k <= 40; ++k) {
        c.SetFontSize((8 - 0.1f * float(k)) * fs);
        if (c.TextWidth(text) <= 10)
            break;
    }
    PlaceCentred(c, text, xc, yc);
    c.PrintText(text);
}

void DrawDimensionArrows(SheetContext &x, float ox, float oy)
{
    Canvas &c = x.c;
    const float fs = x.page.FontScale;
    const float x2 = ox + 8;
    // The levels of DrawTestHole: the three 5 mm gaps between them each get an arrow at the top
    // and one at the bottom.
    const float ys[4] = {oy + 13, oy + 18, oy + 23, oy + 28};
    Font(c, Mincho, 5, fs);
    const QString up = QStringLiteral("↑"), down = QStringLiteral("↓");
    for (int j = 0; j < 3; ++j) {
        TopLeft(c, up, x2 + 3.5f, ys[j] + 0.1f);
        TopLeft(c, down, x2 + 3.5f, ys[j + 1] - 0.1f - c.TextHeight(down));
    }
    c.SetDrawWidth(1);
    c.SetDrawStyle(Canvas::StyleSolid);
    const QColor black = PaletteColor(0);
    // Only the section's ends need extra lines here, as the aquifer's top and bottom are already
    // drawn by DrawTestHole.
    c.Line(x2 + 1, ys[1], x2 + 8, ys[1], black);
    c.Line(x2 + 1, ys[2], x2 + 8, ys[2], black);
}

// Draws the blocks in turn. The font is set again for each block, because PrintDimension and
// DrawDimensionArrows leave their own font and size behind.
void DrawLowerBlocks2003(SheetContext &x, float ox, float oy)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    const TestRecord &rec = x.rec;
    const float fs = x.page.FontScale;

    formula(x);

    Font(c, Mincho, 8, fs);
    TopLeft(c, QStringLiteral("難透水層"), ox - 12, oy + 7);
    TopLeft(c, QStringLiteral("難透水層"), ox - 12, oy + 29);
    TopLeft(c, QStringLiteral("帯水層"), ox - 8, oy + 18);

    DrawTestHole(x, ox, oy);

    const float x2 = ox + 8;
    const float y3 = oy + 13, y4 = oy + 18, y5 = oy + 23, y6 = oy + 28;
    const QString l1 = rec.BoundaryDistance[0].isEmpty()
        ? QStringLiteral("L1'=    m")
        : QStringLiteral("L1'=") + rec.BoundaryDistance[0] + QStringLiteral("m");
    const QString l2 = rec.BoundaryDistance[1].isEmpty()
        ? QStringLiteral("L2'=    m")
        : QStringLiteral("L2'=") + rec.BoundaryDistance[1] + QStringLiteral("m");
    // The absolute value makes the order of the depths irrelevant: 10 and 12.5 give 2.50 either
    // way.
    const float length = std::fabs(rec.SectionDepth[1] - rec.SectionDepth[0]);
    const QString l = QStringLiteral("L  =") + FormatNumber(length, QStringLiteral("0.00")) + QStringLiteral("m");
    PrintDimension(x, l1, x2 + 10, (y3 + y4) / 2);
    PrintDimension(x, l2, x2 + 10, (y5 + y6) / 2);
    PrintDimension(x, l, x2 + 10, (y4 + y5) / 2);

    DrawDimensionArrows(x, ox, oy);

    Font(c, FontNames::PGothic, 10, fs);
    c.SetCurrentX(s.ColX[0] + 50);
    c.SetCurrentY(s.RowY[11] + 5);
    FlowText(c, RemarksForFlow(rec.Remarks), s.ColX[0] + 50, s.ColX[10] - 5, s.RowY[12] - 3.5f);

    Font(c, Mincho, 8, fs);
    // Ends 5 mm inside the right edge; the width must be measured after the font is set.
    TopLeft(c, x.organisation, s.ColX[10] - 5 - c.TextWidth(x.organisation), s.RowY[12] + 1);
    c.SetFontSize(10 * fs);
}
