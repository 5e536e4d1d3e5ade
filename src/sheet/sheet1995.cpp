// The data sheet of the 1995 form: conditions in cm and cm3/s, a readings
// table in two halves of 12 rows, one graph of level and flow against time,
// remarks, test-hole diagram and both forms of the formula.
#include <cmath>

#include "record/evaluate.h"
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

const QString &Mincho = FontNames::Mincho;
const QString &PGothic = FontNames::PGothic;

// The grid loops in graph() count to 80 and 150 as plain numbers, so a change of height or width
// here must be made there too.
constexpr float GraphLeft = 16, GraphWidth = 150, GraphHeight = 80;

// Water levels and head differences are printed in centimetres on this
// form, as its unit texts say and as its conditions block gives h0 and s0.
constexpr float CmPerMetre = 100;

// Draws the form's lines in three groups, thick, thin and dotted, setting the pen before each, and
// leaves the style solid for what follows.
void rules(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    const float *Y = s.RowY;
    const float right = s.ColX[10];
    c.SetDrawStyle(Canvas::StyleSolid);
    c.SetDrawWidth(s.ThickFrameWidth);
    for (float y : {Y[0], Y[1], Y[3], Y[8], Y[10], Y[11]})
        c.Line(0, y, right, y);

    c.SetDrawWidth(s.ThinFrameWidth);
    c.Line(0, Y[4], right, Y[4]);
    c.Line(0, Y[5], right, Y[5]);
    c.Line(33, Y[0], 33, Y[1]);
    c.Line(147, Y[0], 147, Y[1]);
    for (int k = 1; k <= 7; ++k)
        c.Line(22.5f * float(k), Y[4], 22.5f * float(k), Y[8]);
    for (int i : {2, 4, 6, 7, 9})
        c.Line(s.ColX[i], Y[3], s.ColX[i], Y[4]);

    c.SetDrawWidth(1);
    c.SetDrawStyle(Canvas::StyleDot);
    c.Line(20, Y[2], 107, Y[2]);
    c.Line(130, Y[2], right, Y[2]);
    for (int k = 1; k <= 3; ++k)
        c.Line(0, Y[3] + s.RowPitch * float(k), right, Y[3] + s.RowPitch * float(k));
    // Eleven dotted lines divide the table body into its 12 rows.
    for (int k = 1; k <= 11; ++k)
        c.Line(0, Y[5] + s.RowPitch * float(k), right, Y[5] + s.RowPitch * float(k));
    c.SetDrawStyle(Canvas::StyleSolid);
}

void titleAndHeader(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    const float fs = x.page.FontScale;
    Font(c, Mincho, 10, fs);
    Centred(c, s.cell(1, 0), 0, 33, 5);
    Font(c, Mincho, 15, fs);
    Centred(c, s.cell(2, 0), 33, 147, 5);

    Font(c, Mincho, 10, fs);
    LeftAt(c, s.cell(1, 1), 1, 15);
    EndingAt(c, s.cell(3, 1), 130, 15);
    LeftAt(c, s.cell(1, 2), 1, 25);
    EndingAt(c, s.cell(3, 2), 130, 25);

    Font(c, PGothic, 10, fs);
    Centred(c, x.page.PageLabel, 147, 180, 5);

    // The font name is set before ShrinkToFit, because the width of a text depends on its font.
    c.SetFontName(PGothic);
    // 87 is the span the text is centred in, 20 to 107, and the 74 further down is 33 to 107;
    // limits and spans have to change together.
    ShrinkToFit(c, s.cell(2, 1), 12, 0.1f, 5, 87, fs);
    Centred(c, s.cell(2, 1), 20, 107, 15);
    // Sets the full size again, since the text before may have been shrunk.
    Font(c, PGothic, 12, fs);
    Centred(c, s.cell(4, 1), 130, 180, 15);
    ShrinkToFit(c, s.cell(2, 2), 12, 0.1f, 5, 74, fs);
    Centred(c, s.cell(2, 2), 33, 107, 25);
    Font(c, PGothic, 12, fs);
    Centred(c, s.cell(4, 2), 130, 180, 25);
}

// Fills a block of four rows with three groups each. A group is a label, a unit and a value from
// three neighbouring cells of the sheet's text table, except the last, whose value k is built from
// the record.
void conditions(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    const float fs = x.page.FontScale;
    struct Triple {
        float labelLeft, labelRight, unitEnd, valueRight;
    };
    // The same layout three times, 60 apart; the value is centred between the end of the unit and
    // the end of the group.
    const Triple triples[3] = {{0, 24, 33, 60}, {60, 84, 93, 120}, {120, 144, 153, 180}};
    for (int i = 0; i <= 3; ++i) {
        const int r = i + 3;
        const float yc = RowCentre(s.RowY[3], s.RowPitch, i);
        for (int t = 0; t < 3; ++t) {
            const Triple &tr = triples[t];
            // Text columns 1, 4 and 7 hold the labels, the next one the unit and the one after it
            // the value.
            const int c0 = 1 + 3 * t;
            c.SetFontName(Mincho);
            ShrinkToFit(c, s.cell(c0, r), 9, 0.1f, 3, 21, fs);
            Centred(c, s.cell(c0, r), tr.labelLeft, tr.labelRight, yc);
            Font(c, Mincho, 9, fs);
            if (!s.cell(c0 + 1, r).isEmpty()) {
                CentreY(c, s.cell(c0 + 1, r), yc);
                PrintRight(c, s.cell(c0 + 1, r), tr.unitEnd);
            }
            if (i == 3 && t == 2) {
                // k in cm/s: the m/s exponent plus 2.
                if (!x.rec.KMantissaText.isEmpty()) {
                    Font(c, PGothic, 10, fs);
                    const QString mant = x.rec.KMantissaText + QStringLiteral("×10");
                    // A k of 2.5×10 to the −5 in m/s is printed with exponent −3, as 1 m/s is 100
                    // cm/s; the mantissa stays as it is.
                    const QString exp = FormatNumber(LeadingNumber(x.rec.KExponentText) + 2, QStringLiteral("0"));
                    PlaceCentred(c, mant, 165.5f, yc);
                    PrintPowerOfTen(c, mant, exp, 10, 7, x.page.FontScale);
                }
                // Skips the general value print even when k has no mantissa, so the text of cell
                // (9, 6) is not used.
                continue;
            }
            Font(c, PGothic, 10, fs);
            Centred(c, s.cell(c0 + 2, r), tr.unitEnd, tr.valueRight, yc);
        }
    }

    // The cube of "Q0cm/s", set small above the end of its unit.
    Font(c, Mincho, 5, fs);
    const QString three = QStringLiteral("3");
    // Lifted by its own height, so that its lower edge lies on the middle of the third row.
    TopLeft(c, three, s.ColX[2] - 4.5f, RowCentre(s.RowY[3], s.RowPitch, 2) - c.TextHeight(three));
}

// Prints the same four column heads over both halves of the table, from text rows 7 to 9: one or
// two lines of name and a unit.
void tableHeader(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    const float fs = x.page.FontScale;
    const float y0 = s.RowY[4], h = s.RowY[5] - s.RowY[4];
    for (int half = 0; half < 2; ++half) {
        for (int col = 1; col <= 4; ++col) {
            // The middle of the column: the second one of the right half is at 90 + 22.5 × 1.5 =
            // 123.75.
            const float xc = 90 * float(half) + 22.5f * (float(col) - 0.5f);
            const QString &l1 = s.cell(col, 7), &l2 = s.cell(col, 8), &unit = s.cell(col, 9);
            c.SetFontName(Mincho);
            const float size = ShrinkToFit(c, l1, 9, 0.1f, 3, 19.5f, fs);
            if (!l1.isEmpty()) {
                // A name of one line sits at a third of the height; with a second line it moves up
                // to a quarter, leaving the half for that line.
                PlaceCentred(c, l1, xc, l2.isEmpty() ? y0 + h / 3 : y0 + h / 4);
                c.PrintText(l1);
            }
            if (!l2.isEmpty()) {
                PlaceCentred(c, l2, xc, y0 + h / 2);
                c.PrintText(l2);
            }
            // The unit takes the size that the first line was fitted to, so a shrunk name and its
            // unit match.
            c.SetFontSize(size * fs);
            CentreY(c, unit, y0 + h * 0.75f);
            RaisedFrom(c, unit, xc - c.TextWidth(unit) / 2, 0.5f);
        }
    }
}

// Prints the readings of the current page, down the left half and then down the right. Values are
// converted from the record's metres and m3/s to this form's centimetres and cm3/s only here, as
// text.
void readings(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    Font(c, PGothic, 10, x.page.FontScale);
    const auto range = s.pageRange(s.PageNo);
    const int count = int(x.rec.Readings.size());
    // The page's range includes its last index and may reach past the readings there are, so the
    // count stops it as well.
    for (int k = range.first; k <= range.second && k < count; ++k) {
        const Reading &r = x.rec.Readings[size_t(k)];
        const int j = k - range.first;
        const int half = j / s.RowsPerPage, line = j % s.RowsPerPage;
        const float yc = RowCentre(s.RowY[5], s.RowPitch, line);
        // A flow of 0.00002 m3/s becomes 20 cm3/s, and a level of 1.234 m becomes 123.4 cm.
        const QString texts[4] = {
            FormatNumber(SheetSeconds(x.rec, k), GridFormats(0)),
            FormatNumber(SheetFlowM3s(x.rec, k) * 1e6f, GridFormats(1)),
            FormatNumber(r.WaterLevel * CmPerMetre, QStringLiteral("0.0")),
            FormatNumber(r.HeadDiff * CmPerMetre, QStringLiteral("0.0")),
        };
        for (int i = 0; i < 4; ++i) {
            // Numbers end 4 before the right edge of their column, so their last digits line up;
            // the first column of the right half ends at 108.5.
            const float end = 90 * float(half) + 22.5f * float(i + 1) - 4;
            EndingAt(c, texts[i], end, yc);
        }
    }
}

// The fewest decimals that print every label of the level axis exactly, in
// centimetres (three at most).
QString levelLabelFormat(float topCm, float stepCm)
{
    // Top 150 with step 12.5: no decimals fail on 12.5, one decimal makes 1500 and 125, both
    // whole, so the format is "0.0". Checking top and step is enough, as each label is the top
    // less a multiple of the step.
    for (int d = 0; d <= 2; ++d) {
        const double f = PowerOfTen(d);
        // The tolerance takes up the rounding noise of float values that were multiplied by 100.
        auto whole = [f](double v) { return std::fabs(v * f - std::round(v * f)) < 1e-3; };
        if (whole(topCm) && whole(stepCm))
            return d == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, QLatin1Char('0'));
    }
    // Reached when two decimals are still not exact.
    return QStringLiteral("0.000");
}

// Chooses the format by size, so that labels stay short beside the graph: 3.5 keeps a decimal, 250
// and 1000 are printed as whole numbers, and 2500 goes to exponent form.
QString flowLabel(float v)
{
    if (v < 4)
        return FormatNumber(v, QStringLiteral("0.0"));
    if (v <= 1000)
        return FormatNumber(v, QStringLiteral("0"));
    return FormatNumber(v, QStringLiteral("0.0E-0"));
}

// Draws grid, axis labels, titles and both curves in one frame. Flow and level share the time axis
// but have scales of their own, flow labelled on the right and level on the left. Labels and
// curves have to use the same maxima, or the curves would no longer match the figures beside them.
void graph(SheetContext &x)
{
    Canvas &c = x.c;
    SheetState &s = x.s;
    const TestRecord &rec = x.rec;
    const float fs = x.page.FontScale;
    const float top = s.RowY[6], bottom = s.RowY[7];
    const float right = GraphLeft + GraphWidth;

    // Has to come before the labels and curves, which divide by the time and flow maxima and
    // divisions.
    ScaleSheetGraphs1995(s, rec);

    const QColor gridColour = PaletteColor(x.set.GraphColor);
    c.SetDrawWidth(1);
    for (int g = 0; g <= 80; g += 5) {
        // Every second line, at a multiple of 10, is solid and those between are dotted.
        c.SetDrawStyle(g % 10 == 0 ? Canvas::StyleSolid : Canvas::StyleDot);
        c.Line(GraphLeft, bottom - float(g), right, bottom - float(g), gridColour);
    }
    for (int g = 0; g <= 150; g += 5) {
        c.SetDrawStyle(g % 10 == 0 ? Canvas::StyleSolid : Canvas::StyleDot);
        c.Line(GraphLeft + float(g), top, GraphLeft + float(g), bottom, gridColour);
    }
    c.SetDrawStyle(Canvas::StyleSolid);
    c.SetDrawWidth(1);

    Font(c, PGothic, 9, fs);
    // The number of divisions may be a fraction; only whole ones get a label. A maximum of 100
    // with 2.5 divisions gives 0, 40 and 80, and none at the right edge.
    for (int j = 0; j <= int(std::floor(s.SheetTimeDivisions)); ++j) {
        const float v = s.SheetTimeMax * float(j) / s.SheetTimeDivisions;
        const QString t = FormatNumber(v, v <= 10000 ? QStringLiteral("0") : QStringLiteral("0.0E-0"));
        // Only the horizontal place is wanted from this call; its height of 0 is replaced by
        // SetCurrentY on the next line.
        PlaceCentred(c, t, PageCoordinate(GraphLeft + double(GraphWidth) * v / s.SheetTimeMax), 0);
        c.SetCurrentY(bottom + 1);
        c.PrintText(t);
    }

    Font(c, Mincho, 9, fs);
    const QString title = QStringLiteral("時　　間　ｔ ") + TimeUnitNames(1, 0);
    PlaceCentred(c, title, GraphLeft + GraphWidth / 2, 0);
    c.SetCurrentY(bottom + 6);
    c.PrintText(title);

    PrintSpreadDown(c, s.cell(5, 7), s.cell(5, 8), 4, top, bottom);
    const QString &flowName = s.cell(6, 7), &flowUnit = s.cell(6, 8);
    PrintSpreadDown(c, flowName, QString(), 178, top, bottom);
    const int len = int(flowName.size());
    // Puts the unit below the name by the name's length: two characters give 3/4 of the height, 60
    // below the top.
    CentreY(c, flowUnit, top + GraphHeight * float(len + 1) / float(len + 2));
    RaisedFrom(c, flowUnit, 178 - c.TextWidth(flowUnit) / 2);

    // Level scale, in centimetres.
    const SheetLevelAxis level = LevelAxisOf(rec);
    const float topCm = level.Top * CmPerMetre;
    const float spanCm = level.span() * CmPerMetre;
    const QString lf = levelLabelFormat(topCm, spanCm / level.Divisions);
    Font(c, PGothic, 9, fs);
    for (int j = 0; j <= int(level.Divisions); ++j) {
        // Counts from the top down, so j = 0 is the highest level and each further label is one
        // step lower.
        const QString t = FormatNumber(topCm - spanCm * float(j) / level.Divisions, lf);
        EndingAt(c, t, GraphLeft - 1, top + GraphHeight * float(j) / level.Divisions);
    }

    for (int j = 0; j <= int(std::floor(s.SheetFlowDivisions)); ++j) {
        // The maximum is in m3/s and the labels are in cm3/s, hence the factor 1e6; these labels
        // count from the bottom up.
        const float v = s.SheetFlowMax * 1e6f * float(j) / s.SheetFlowDivisions;
        LeftAt(c, flowLabel(v), right + 1, bottom - GraphHeight * float(j) / s.SheetFlowDivisions);
    }

    // Held to the last valid index: a ReadingCount of 20 with 15 readings stored gives 14.
    const int n = qBound(0, int(rec.ReadingCount), int(rec.Readings.size()) - 1);
    // The three functions turn a reading's index into page coordinates. Time runs from the left
    // edge, and a reading at SheetTimeMax lands on the right edge, 166.
    auto tx = [&](int k) {
        return PageCoordinate(GraphLeft + double(GraphWidth) * SheetSeconds(rec, k) / s.SheetTimeMax);
    };
    // Page coordinates grow downwards, so the value is taken off the bottom: zero flow lies on the
    // bottom line and SheetFlowMax 80 above it.
    auto qy = [&](int k) {
        return PageCoordinate(bottom - double(GraphHeight) * SheetFlowM3s(rec, k) / s.SheetFlowMax);
    };
    // The level axis need not start at zero, so its bottom is subtracted first; a level halfway up
    // the axis lies 40 above the bottom line.
    auto hy = [&](int k) {
        return PageCoordinate(bottom - double(GraphHeight) * (rec.Readings[size_t(k)].WaterLevel - level.Bottom)
                              / level.span());
    };

    const QColor flowColour = PaletteColor(x.set.QLineCol);
    c.SetDrawWidth(s.FlowCurveWidth);
    c.SetDrawStyle(Canvas::StyleSolid);
    // Flow is drawn as steps, while the level below is drawn as marks joined by straight lines.
    c.Polyline(FlowSteps(n, tx, qy), flowColour);
    // A short sample of the line for the key, in the flow curve's colour and width and centred on
    // 178, where the flow title stands.
    c.Line(174, 216.2f, 180, 216.2f, flowColour);

    const QColor levelColour = PaletteColor(x.set.GraphLineCol);
    c.SetDrawWidth(s.CurveWidth);
    c.SetFontName(PGothic);
    c.SetFontSize(x.set.GraphMarkSize * fs);
    // The marks take no colour argument and are drawn in the fore colour, so it is set here and
    // put back to palette colour 0 after the last mark.
    c.SetForeColor(levelColour);
    const QString mark = QStringLiteral("●");
    const QList<QPointF> levels = CurvePoints(n, tx, hy);
    c.PrintMarks(mark, levels);
    c.Polyline(levels, levelColour);
    // The key for the level curve: a line from 7 to 1 with a mark at its middle, 4, below the
    // level title.
    c.Line(7, 216.2f, 1, 216.2f, levelColour);
    PrintMark(c, mark, 4, 216.2f);

    c.SetForeColor(PaletteColor(0));
    c.SetDrawWidth(s.ThinFrameWidth);
}

// Prints the two formulas as fixed text; nothing from the record enters them. The second repeats
// the fraction of the first 12.5 lower, with 4L in place of 2L.
void formula(SheetContext &x)
{
    Canvas &c = x.c;
    const float fs = x.page.FontScale;
    Font(c, Mincho, 8, fs);
    // Places a text by its lower edge, so a numerator stays just above its fraction line whatever
    // the height of the font.
    auto bottomAt = [&c](const QString &t, float xl, float yb) { TopLeft(c, t, xl, yb - c.TextHeight(t)); };
    LeftAt(c, QStringLiteral("透水係数算定式"), 143, 236.2f);
    LeftAt(c, QStringLiteral("不圧状態にある地盤"), 145, 241.2f);
    bottomAt(QStringLiteral("1.15･Q0"), 151.7f, 247.2f);
    LeftAt(c, QStringLiteral("k="), 146, 247.7f);
    LeftAt(c, QStringLiteral("log(2L/D)"), 164, 247.7f);
    TopLeft(c, QStringLiteral("π･s0･L"), 151.5f, 248.2f);
    LeftAt(c, QStringLiteral("被圧状態にある地盤"), 145, 254.2f);
    bottomAt(QStringLiteral("1.15･Q0"), 151.7f, 259.7f);
    LeftAt(c, QStringLiteral("k="), 146, 260.2f);
    LeftAt(c, QStringLiteral("log(4L/D)"), 164, 260.2f);
    TopLeft(c, QStringLiteral("π･s0･L"), 151.5f, 260.7f);

    c.SetDrawWidth(x.s.ThinFrameWidth);
    c.SetDrawStyle(Canvas::StyleSolid);
    const QColor black = PaletteColor(0);
    // The fraction line lies midway between the numerator's lower edge at 247.2 and the
    // denominator's upper edge at 248.2; the three have to move together.
    c.Line(150.4f, 247.7f, 163, 247.7f, black);
    c.Line(150.4f, 260.2f, 163, 260.2f, black);
}

// Draws the test hole with its dimensions and captions. The hole, the arrows and the figures are
// all placed from the one origin (ox, oy), so moving it moves them together.
void diagram(SheetContext &x)
{
    Canvas &c = x.c;
    const SheetState &s = x.s;
    const TestRecord &rec = x.rec;
    const float fs = x.page.FontScale;
    const float ox = s.ColX[6] + 5, oy = s.RowY[10];

    Font(c, Mincho, 8, fs);
    TopLeft(c, QStringLiteral("試験孔の状態"), 94, s.RowY[10] + 0.5f);

    DrawTestHole(x, ox, oy);

    const float x2 = ox + 8, x3 = ox + 25;
    const float y3 = oy + 13, y4 = oy + 18, y5 = oy + 23, y6 = oy + 28;
    // A missing distance keeps its brackets and unit, with blanks where the number would be.
    auto inParens = [](const QString &t) {
        return t.isEmpty() ? QStringLiteral("(    )m") : QStringLiteral("(") + t + QStringLiteral(")m");
    };
    // The absolute value makes the order of the two depths irrelevant: 5.0 and 7.5 give (2.50)m
    // either way.
    const float length = std::fabs(rec.SectionDepth[1] - rec.SectionDepth[0]);
    PrintDimension(x, inParens(rec.BoundaryDistance[0]), x2 + 10, (y3 + y4) / 2);
    PrintDimension(x, inParens(rec.BoundaryDistance[1]), x2 + 10, (y5 + y6) / 2);
    PrintDimension(x, QStringLiteral("(") + FormatNumber(length, QStringLiteral("0.00")) + QStringLiteral(")m"),
                   x2 + 10, (y4 + y5) / 2);

    DrawDimensionArrows(x, ox, oy);

    Font(c, Mincho, 5, fs);
    const float xl = x3 - 1;
    // The captions for the two distances take two lines, at a quarter and three quarters of a gap
    // 5 high; the caption for the length has one line in the middle.
    LeftAt(c, QStringLiteral("試験区間上端と帯水層"), xl, y3 + (y4 - y3) / 4);
    LeftAt(c, QStringLiteral("境 界 面 と の 距 離"), xl, y3 + 3 * (y4 - y3) / 4);
    LeftAt(c, QStringLiteral("試 験 区 間 の 長 さ"), xl, (y4 + y5) / 2);
    LeftAt(c, QStringLiteral("試験区間下端と帯水層"), xl, y5 + (y6 - y5) / 4);
    LeftAt(c, QStringLiteral("境 界 面 と の 距 離"), xl, y5 + 3 * (y6 - y5) / 4);
}

}  // namespace

// Draws one page of the form on the canvas in the context. The origin and a known pen, colour and
// weight are set first; then each part chooses its own fonts and line widths, so a part must not
// count on those of the one before. graph() also updates the scales in the sheet state.
void DrawSheet1995(SheetContext &x)
{
    Canvas &c = x.c;
    SheetState &s = x.s;
    const float fs = x.page.FontScale;
    // The negative origin shifts the page: a point drawn at (0, 0) lands PageLeft and PageTop
    // inside the canvas, so all parts can use coordinates of the form itself.
    c.SetScaleTop(-x.page.PageTop);
    c.SetScaleLeft(-x.page.PageLeft);
    c.SetDrawWidth(s.ThickFrameWidth);
    c.SetDrawStyle(Canvas::StyleSolid);
    c.SetForeColor(PaletteColor(0));
    c.SetFontBold(false);

    rules(x);
    titleAndHeader(x);
    conditions(x);
    tableHeader(x);
    readings(x);

    Font(c, Mincho, 9, fs);
    TopLeft(c, QStringLiteral("特記事項"), 1, s.RowY[10] + 0.5f);

    graph(x);
    formula(x);
    diagram(x);

    Font(c, PGothic, 10, fs);
    // The text starts at the same left edge that FlowText is given for its lines.
    c.SetCurrentX(s.ColX[0] + 5);
    c.SetCurrentY(s.RowY[10] + 5);
    // The remarks are given the space from 5 inside the left edge to 3 before the diagram's
    // column, ending 3.5 above the lower frame line.
    FlowText(c, RemarksForFlow(x.rec.Remarks), s.ColX[0] + 5, s.ColX[6] - 3, s.RowY[11] - 3.5f);

    Font(c, Mincho, 8, fs);
    // The width is measured with the font just set, so the name ends 5 before the right edge, just
    // below the frame.
    TopLeft(c, x.organisation, s.ColX[10] - 5 - c.TextWidth(x.organisation), s.RowY[11] + 1);
    c.SetFontSize(10 * fs);
}
