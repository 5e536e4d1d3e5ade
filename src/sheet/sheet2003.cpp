// The data sheet of the 2003 form: frame, title and header rows, test
// conditions, the readings of the page, k, then graphs and lower blocks.
#include <cmath>

#include "sheetdraw.h"
#include "sheetstate.h"
#include "sheettext.h"
#include "canvas/canvas.h"
#include "record/numfmt.h"
#include "record/tables.h"
#include "record/testrecord.h"

using namespace sheettext;

namespace {

const QString &Mincho = FontNames::Mincho;
const QString &PGothic = FontNames::PGothic;

// Heavy lines come first, then the thin grid, then one dotted line. Width and style are canvas
// settings that stay in force, so each group sets them before it draws. The condition and reading
// rows use the same RowY values and pitches as the routines that print into them, so lines and
// texts move together.
void rules(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    const float *Y = s.RowY;
    const float right = s.ColX[10];
    c.SetDrawStyle(Canvas::StyleSolid);
    c.SetDrawWidth(s.ThickFrameWidth);
    for (float y : {Y[0], Y[1], Y[3], Y[4], Y[4] + 4.5f, Y[11], Y[12]})
        c.Line(0, y, right, y);

    c.SetDrawWidth(s.ThinFrameWidth);
    c.Line(33, Y[0], 33, Y[1]);
    c.Line(145, Y[0], 145, Y[1]);
    const float tableTop = Y[4] + 4.5f;  // 66
    // The inner column lines stop at Y[10], where the result block begins, but the table's right
    // edge at ColX[11] goes on to Y[11] to enclose that block too.
    for (float cx : {20.0f, 40.0f, 60.0f})
        c.Line(cx, tableTop, cx, Y[10]);
    c.Line(s.ColX[11], tableTop, s.ColX[11], Y[11]);
    for (int i : {1, 6, 7, 9})
        c.Line(s.ColX[i], Y[3], s.ColX[i], Y[4]);
    // Six lines part the seven condition rows. They start at 20, which leaves the heading cell on
    // the left undivided.
    for (int k = 1; k <= 6; ++k) {
        const float y = Y[3] + s.CondRowPitch * float(k);
        c.Line(20, y, right, y);
    }
    // The bound is inclusive because the rows need a closing line: 20 rows would take 21 lines.
    // The grid is ruled in full even when the page has fewer readings.
    for (int k = 0; k <= s.RowsPerPage; ++k) {
        const float y = Y[5] + s.RowPitch * float(k);
        c.Line(0, y, s.ColX[11], y);
    }
    for (int k = 1; k <= 2; ++k) {
        const float y = Y[10] + s.RowPitch * float(k);
        c.Line(0, y, s.ColX[11], y);
    }
    // Only the second result row is split at 40, between the unit and the value of k; the row
    // above holds the title across the full width.
    c.Line(40, Y[10] + s.RowPitch, 40, Y[10] + 2 * s.RowPitch);

    // The dotted line between the two header rows, broken for the date label.
    c.SetDrawWidth(1);
    c.SetDrawStyle(Canvas::StyleDot);
    c.Line(20, Y[2], 107, Y[2]);
    c.Line(129, Y[2], right, Y[2]);
    c.SetDrawStyle(Canvas::StyleSolid);
}

void titleAndHeader(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    const float fs = x.page.FontScale;
    Font(c, Mincho, 10, fs);
    Centred(c, s.cell(1, 0), 0, 33, 5);
    Font(c, Mincho, 13, fs);
    Centred(c, s.cell(2, 0), 33, 145, 5);
    Font(c, PGothic, 10, fs);
    Centred(c, x.page.PageLabel, 145, 178, 5);

    Font(c, Mincho, 10, fs);
    LeftAt(c, s.cell(1, 1), 1, 15);
    LeftAt(c, s.cell(1, 2), 1, 25);
    EndingAt(c, s.cell(3, 1), 129, 15);
    EndingAt(c, s.cell(3, 2), 129, 25);

    c.SetFontName(PGothic);
    // The widths are those of the cells: 107 - 20 = 87 here and 107 - 33 = 74 below. The font name
    // has to be set before fitting, since the text width depends on it, and Centred then prints at
    // the fitted size.
    ShrinkToFit(c, s.cell(2, 1), 12, 1, 5, 87, fs);
    Centred(c, s.cell(2, 1), 20, 107, 15);
    ShrinkToFit(c, s.cell(2, 2), 12, 1, 5, 74, fs);
    Centred(c, s.cell(2, 2), 33, 107, 25);
    Font(c, PGothic, 12, fs);
    Centred(c, s.cell(4, 1), 129, 178, 15);
    Centred(c, s.cell(4, 2), 129, 178, 25);
}

void conditions(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    const float fs = x.page.FontScale;
    const float top = s.RowY[3];
    Font(c, Mincho, 9, fs);
    PrintCentred(c, QStringLiteral("試験条件"), 0, top, 20, s.RowY[4]);

    for (int i = 0; i <= 6; ++i) {
        // The conditions take cell rows 3 to 9, after the title row and the two header rows.
        const int r = i + 3;
        const float yc = RowCentre(top, s.CondRowPitch, i);

        c.SetFontName(Mincho);
        ShrinkToFit(c, s.cell(1, r), 9, 0.5f, 3, 28, fs);
        Centred(c, s.cell(1, r), 20, 50, yc);

        const QString &unit = s.cell(2, r);
        if (!unit.isEmpty()) {
            Font(c, Mincho, 9, fs);
            CentreY(c, unit, yc);
            // Ends the unit at 64, 1 mm short of the value cell, so a unit 5 mm wide starts at 59.
            // Only an x is passed, so CentreY has to set the height first.
            RaisedFrom(c, unit, 65 - 1 - c.TextWidth(unit));
        }

        // Rows 0 and 3 hold the alternatives that strikeOuts crosses out at fixed x positions, so
        // a change of font or size here has to be matched by the ranges there.
        if (i == 0 || i == 3)
            Font(c, Mincho, 9, fs);
        else
            Font(c, PGothic, 10, fs);
        Centred(c, s.cell(3, r), 65, 99, yc);

        c.SetFontName(Mincho);
        ShrinkToFit(c, s.cell(4, r), 9, 0.5f, 3, 28, fs);
        Centred(c, s.cell(4, r), 99, 129, yc);

        Font(c, Mincho, 9, fs);
        const QString &unit2 = s.cell(5, r);
        if (!unit2.isEmpty()) {
            CentreY(c, unit2, yc);
            PrintRight(c, unit2, 144);
        }

        Font(c, PGothic, 10, fs);
        Centred(c, s.cell(6, r), 144, 178, yc);
    }
}

// The alternative that does not apply is struck out by two lines 1 mm apart.
void strikeOuts(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    c.SetDrawWidth(s.ThickFrameWidth);
    c.SetDrawStyle(Canvas::StyleSolid);
    const QColor black = PaletteColor(0);
    auto strike = [&](float x1, float x2, int row) {
        const float yc = RowCentre(s.RowY[3], s.CondRowPitch, row);
        c.Line(x1, yc - 0.5f, x2, yc - 0.5f, black);
        c.Line(x1, yc + 0.5f, x2, yc + 0.5f, black);
    };
    // A value other than 0 or 1 leaves both alternatives standing; the same holds for
    // EquilibriumTiming below.
    if (x.rec.TestMethod == 1)
        strike(75, 81, 0);
    else if (x.rec.TestMethod == 0)
        strike(84, 90, 0);
    if (x.rec.EquilibriumTiming == 1)
        strike(70.5f, 80.5f, 3);
    else if (x.rec.EquilibriumTiming == 0)
        strike(83.5f, 93.5f, 3);
}

void titlesAndResult(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    const float fs = x.page.FontScale;
    Font(c, Mincho, 9, fs);
    Centred(c, QStringLiteral("試　　　験　　　記　　　録"), 0, s.ColX[10], s.RowY[4] + 2.25f);
    Centred(c, QStringLiteral("試　　　験　　　結　　　果"), 0, s.ColX[11], s.RowY[10] + s.RowPitch / 2);

    // Centre of the second result row, one and a half pitches below Y[10].
    const float yc = s.RowY[10] + s.RowPitch * 1.5f;
    c.SetFontName(Mincho);
    ShrinkToFit(c, s.cell(5, 13), 9, 0.5f, 3, 28, fs);
    Centred(c, s.cell(5, 13), 0, 30, yc);
    Font(c, Mincho, 9, fs);
    CentreY(c, s.cell(6, 13), yc);
    PrintRight(c, s.cell(6, 13), 40);

    // Without a k (the formula has no value) the cell stays empty rather
    // than showing a bare "×10".
    if (!x.rec.KMantissaText.isEmpty()) {
        Font(c, PGothic, 10, fs);
        const QString mant = x.rec.KMantissaText + QStringLiteral("×10");
        // Only the mantissa and the "×10" are centred on 59. The exponent is not part of this
        // string; PrintPowerOfTen adds it, so the complete number reaches further right.
        PlaceCentred(c, mant, 59, yc);
        PrintPowerOfTen(c, mant, x.rec.KExponentText, 10, 7, x.page.FontScale);
    }
}

void tableHeader(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    const float fs = x.page.FontScale;
    const float y0 = s.RowY[4] + 4.5f;  // 66
    const float h = s.RowY[5] - y0;     // 14
    c.SetFontName(Mincho);

    struct Column {
        float x1, x2;
        float margin1, margin3;  // margins of the first and the fitted other lines
        bool fitSecond, fitThird;
    };
    const Column cols[4] = {
        {0, 20, 3, 3, false, false},
        {20, 40, 1, 3, true, true},
        {40, 60, 2, 2, false, true},
        {60, 80, 3, 3, true, true},
    };
    // The lines of a column sit at 1/4, 1/2 and 3/4 of the 14 mm height, which is 69.5, 73 and
    // 76.5.
    for (int ci = 0; ci < 4; ++ci) {
        const Column &col = cols[ci];
        const int cc = ci + 1;
        const QString &l1 = s.cell(cc, 10), &l2 = s.cell(cc, 11), &l3 = s.cell(cc, 12);
        const float w = col.x2 - col.x1;

        // The returned size does not include fs, so lines that are not fitted themselves multiply
        // it by fs to match the first line.
        const float first = ShrinkToFit(c, l1, 9, 1, 3, w - col.margin1, fs);
        // Without a second line the first moves down to a third of the height, 66 + 14 / 3 = 70.7.
        Centred(c, l1, col.x1, col.x2, l2.isEmpty() ? y0 + h / 3 : y0 + h / 4);

        if (col.fitSecond)
            ShrinkToFit(c, l2, 9, 1, 3, w - col.margin3, fs);
        else
            c.SetFontSize(first * fs);
        Centred(c, l2, col.x1, col.x2, y0 + h / 2);

        if (col.fitThird)
            ShrinkToFit(c, l3, 9, 1, 3, w - col.margin3, fs);
        else
            c.SetFontSize(first * fs);
        if (ci == 1) {
            // "ｍ3/s": centred by the whole unit, its "3" raised.
            CentreY(c, l3, y0 + h * 0.75f);
            RaisedFrom(c, l3, (col.x1 + col.x2) / 2 - c.TextWidth(l3) / 2);
        } else {
            Centred(c, l3, col.x1, col.x2, y0 + h * 0.75f);
        }
    }
}

void readings(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    Font(c, PGothic, 10, x.page.FontScale);
    const auto range = s.pageRange(s.PageNo);
    const int count = int(x.rec.Readings.size());
    // The page range is inclusive; the check against count keeps the index inside Readings on a
    // page that is not full.
    for (int k = range.first; k <= range.second && k < count; ++k) {
        const Reading &r = x.rec.Readings[size_t(k)];
        // Rows count from the page's first reading, so every page fills from the top.
        const float yc = RowCentre(s.RowY[5], s.RowPitch, k - range.first);
        const QString texts[4] = {
            FormatNumber(SheetSeconds(x.rec, k), QStringLiteral("0.0")),
            FormatNumber(SheetFlowM3s(x.rec, k), QStringLiteral("0.00E+0")),
            FormatNumber(r.WaterLevel, QStringLiteral("0.000")),
            FormatNumber(r.HeadDiff, QStringLiteral("0.000")),
        };
        const float ends[4] = {16, 37, 56, 76};
        for (int i = 0; i < 4; ++i) {
            CentreY(c, texts[i], yc);
            PrintRight(c, texts[i], ends[i] + 1);
        }
    }
}

}  // namespace

void DrawSheet2003(SheetContext &x)
{
    Canvas &c = x.c;
    SheetState &s = x.s;
    // The page offsets go into the canvas origin once, before anything is drawn, so the routines
    // of this file use sheet coordinates and never add them. A PageTop of 10 gives a scale top of
    // -4.
    c.SetScaleTop(6 - x.page.PageTop);
    c.SetScaleLeft(-x.page.PageLeft);
    c.SetForeColor(PaletteColor(0));
    c.SetFontBold(false);

    // strikeOuts has to follow conditions, so that its lines lie over the printed alternatives.
    rules(x);
    titleAndHeader(x);
    conditions(x);
    strikeOuts(x);
    titlesAndResult(x);
    tableHeader(x);
    readings(x);

    // readings leaves PGothic at 10 pt set, so the font is chosen anew for this label.
    Font(c, Mincho, 9, x.page.FontScale);
    TopLeft(c, QStringLiteral("特記事項"), s.ColX[0] + 1, s.RowY[11] + 0.5f);

    DrawSheetGraphs2003(x);
    DrawLowerBlocks2003(x, s.ColX[0] + 15, s.RowY[11] + 1);
}
