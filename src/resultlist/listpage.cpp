/*
 * Divides the results list into pages and draws one page on a Canvas: label, title, ruled table
 * and cell texts. The small functions turn paper height into rows per page and rows into a page
 * count and label; DrawListPage then takes the rows from FirstListRow on. Positions are
 * millimetres from the table's top left corner. Texts are placed by measuring them, so the font
 * size set at that moment matters throughout.
 */
#include "listpage.h"

#include "canvas/canvas.h"
#include "record/listtable.h"
#include "record/numfmt.h"

#include <cmath>

// The table head takes 10 of the 25 mm held back, which leaves at least 15 mm free below the last
// row. At least one row is returned, however low the paper.
qint16 ListRowsPerPageFor(float printableHeightMm)
{
    const int rows = int(std::floor((printableHeightMm - ListPageTop - 25) / ListRowPitch));
    return qint16(qMax(1, rows));
}

qint16 ListPageCount(int rowCount, int rowsPerPage)
{
    if (rowsPerPage < 1)
        rowsPerPage = 1;
    // Rounds up: with 20 rows a page, 40 rows give 39 / 20 + 1 = 2 pages and 41 give 3. An empty
    // list still has one page; qMax matters when rowsPerPage is 1, where -1 / 1 + 1 would be 0.
    return qint16(qMax(1, (rowCount - 1) / rowsPerPage + 1));
}

QString ListPageLabel(int firstRow, int rowsPerPage, int pageCount)
{
    // firstRow counts from 0, so row 20 at 20 rows a page begins page 2, shown as "(2/3)" when
    // there are three.
    const int page = firstRow / qMax(1, rowsPerPage) + 1;
    return QLatin1Char('(') + FormatNumber(page, QStringLiteral("0")) + QLatin1Char('/')
           + FormatNumber(pageCount, QStringLiteral("0")) + QLatin1Char(')');
}

namespace {
// The hole-name column is 20 mm wide; half a millimetre stays free each side.
constexpr float HoleNameRoom = 19;

struct Column {
    float left, right;
    const char *heading;
};

// The mantissa cell of a list compiled for the text file may end in "E";
// the page always writes the power of ten.
QString pageMantissa(const QString &cell)
{
    // The text for a missing value has a page form of its own and is exchanged whole, ahead of the
    // general rule that turns "2.35E" into "2.35×10".
    if (cell == MissingKMantissaE())
        return MissingKMantissa();
    if (cell.endsWith(QLatin1Char('E')))
        return cell.chopped(1) + QStringLiteral("×10");
    return cell;
}
}  // namespace

PageTarget ListPage(Canvas &canvas, const ListPageState &page, float pageLeft)
{
    return PageTarget{canvas, page.FontScale, pageLeft, ListPageTop, page.PageLabel};
}

void DrawListPage(const PageTarget &d, const ListPageState &page, const ListSetup &setup, const ListTable &table,
                  const QString &organisationName)
{
    Canvas &c = d.canvas;
    const auto ScaledSize = [&d](float baseSize) { return d.ScaledSize(baseSize); };
    // Moves the origin to the table's corner; the paper's edge then lies at -PageLeft, -PageTop,
    // where the page label is printed.
    c.SetScaleTop(-d.PageTop);
    c.SetScaleLeft(-d.PageLeft);

    // Column col runs from ColX[col] to ColX[col + 1]. The fixed positions in the row loop, such
    // as 48, 68.5 and 126, lie inside these edges and must move with them.
    static constexpr float ColX[8] = {0, 20, 50, 70, 92, 108, 124, 170};
    const float tableBottom = 10 + page.RowsOnPage * ListRowPitch;

    c.SetFontName(FontNames::Gothic);
    c.SetFontSize(ScaledSize(10));
    c.SetCurrentX(-d.PageLeft);
    c.SetCurrentY(-d.PageTop);
    c.PrintText(d.PageLabel);

    c.SetCurrentX(85 - c.TextWidth(setup.ListTitle) / 2);
    c.SetCurrentY(-5);
    c.PrintText(setup.ListTitle);

    c.SetDrawWidth(page.ListFrameWidth);
    c.SetDrawStyle(Canvas::StyleSolid);
    c.LineBox(0, 0, 170, tableBottom);
    c.Line(0, 10, 170, 10);
    c.SetDrawWidth(1);

    const QString flowUnit = setup.FlowPerMetre ? QStringLiteral("Q(m3/sec/m)")
                                                : QStringLiteral("Q(m3/sec)");
    const QString headings[7] = {QStringLiteral("孔　番"),   QStringLiteral("試験深度"),
                                 QStringLiteral("揚(注)水量"), QStringLiteral("透水係数"),
                                 QStringLiteral("定常水位"), QStringLiteral("自然水位"),
                                 QStringLiteral("地層区分")};
    const QString units[7] = {QString(),
                              QStringLiteral("(GL m)"),
                              flowUnit,
                              QStringLiteral("k(ｍ/sec)"),
                              QStringLiteral("(GL m)"),
                              QStringLiteral("(GL m)"),
                              QString()};
    const float halfHeight = c.TextHeight(QStringLiteral("Ａ")) / 2;
    for (int col = 0; col < 7; ++col) {
        const float middle = (ColX[col] + ColX[col + 1]) / 2;
        c.SetCurrentX(middle - c.TextWidth(headings[col]) / 2);
        c.SetCurrentY(3 - halfHeight);
        c.PrintText(headings[col]);
        if (units[col].isEmpty())
            continue;
        // The whole unit at full size centres it, even where its "3" is raised.
        c.SetCurrentX(middle - c.TextWidth(units[col]) / 2);
        c.SetCurrentY(7 - c.TextHeight(units[col]) / 2);
        if (col == 2)
            PrintRaised(c, units[col]);
        else
            c.PrintText(units[col]);
    }

    // Centres a line in its row: a text 4 mm high in a 6 mm row would start 1 mm down.
    const float lineOffset = (ListRowPitch - c.TextHeight(QStringLiteral("A"))) / 2;
    for (int r = 1; r <= page.RowsOnPage; ++r) {
        const int index = page.FirstListRow + r - 1;
        if (index >= table.ListRowCount || index >= table.Rows.size())
            break;  // the last page's rows beyond the list stay blank
        const QString *cell = table.Rows.at(index).Cell;
        const float y = 10 + ListRowPitch * (r - 1) + lineOffset;
        c.SetCurrentY(y);

        // A long hole name is set smaller, as the strata are, so that it stays
        // in its column; one still too wide at 6 pt is set just small enough.
        float holeSize = 10;
        const float fullHeight = c.TextHeight(QStringLiteral("A"));
        // If width follows size, a name 24 mm wide at 10 pt stops at 7.5 pt, where it takes 18 mm;
        // at 8 pt it would still take 19.2.
        while (c.TextWidth(cell[0]) > HoleNameRoom && holeSize > 6) {
            holeSize -= 0.5f;
            c.SetFontSize(ScaledSize(holeSize));
        }
        // A name of 38 mm at 10 pt still takes 22.8 mm at 6 pt, so it is set at 6 * 19 / 22.8 = 5
        // pt.
        if (c.TextWidth(cell[0]) > HoleNameRoom)
            c.SetFontSize(ScaledSize(holeSize * HoleNameRoom / c.TextWidth(cell[0])));
        c.SetCurrentX(10 - c.TextWidth(cell[0]) / 2);
        c.SetCurrentY(y + (fullHeight - c.TextHeight(QStringLiteral("A"))) / 2);  // on the row's middle
        c.PrintText(cell[0]);
        c.SetFontSize(ScaledSize(10));

        // Both depths are joined before measuring, so that the pair ends at 48 whatever its
        // length.
        const QString depths = cell[1] + cell[2];
        c.SetCurrentX(48 - c.TextWidth(depths));
        c.SetCurrentY(y);
        c.PrintText(depths);

        c.SetCurrentX(68.5f - c.TextWidth(cell[3]));
        c.SetCurrentY(y);
        c.PrintText(cell[3]);

        const QString mantissa = pageMantissa(cell[4]);
        // The added "+" stands in for the width of the small exponent, which keeps mantissa and
        // power centred together.
        c.SetCurrentX((70 + 92 - c.TextWidth(mantissa + QLatin1Char('+'))) / 2);
        c.SetCurrentY(y);
        PrintPowerOfTen(c, mantissa, cell[5], 10, 6, d.FontScale);
        // The power is printed in two sizes, so 10 pt is set again before the next cell is
        // measured.
        c.SetFontSize(ScaledSize(10));

        c.SetCurrentX(105 - c.TextWidth(cell[6]));
        c.SetCurrentY(y);
        c.PrintText(cell[6]);

        c.SetCurrentX(121 - c.TextWidth(cell[7]));
        c.SetCurrentY(y);
        c.PrintText(cell[7]);

        // A long stratum text (two names joined by "～") is set smaller, down to 6 pt.
        float size = 10;
        c.SetFontSize(ScaledSize(size));
        while (c.TextWidth(cell[8]) > 45 && size > 6) {
            size -= 0.5f;
            c.SetFontSize(ScaledSize(size));
        }
        c.SetCurrentX(126);
        c.SetCurrentY(y);
        c.PrintText(cell[8]);
        c.SetFontSize(ScaledSize(10));
    }

    c.SetDrawWidth(1);
    // Rules every row of the page, blank ones included; the outer edges are already there from
    // LineBox.
    for (int r = 1; r < page.RowsOnPage; ++r)
        c.Line(0, 10 + ListRowPitch * r, 170, 10 + ListRowPitch * r);
    for (int col = 1; col <= 6; ++col)
        c.Line(ColX[col], 0, ColX[col], tableBottom);

    PrintUpward(c, organisationName, 1 - d.PageLeft, tableBottom, ScaledSize(8));

    c.SetFontName(FontNames::Gothic);
    c.SetFontSize(ScaledSize(10));
}
