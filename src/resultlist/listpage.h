#pragma once
// One page of the results list, drawn on the target it is given: the
// preview window draws it for display, the print buttons for paper.
#include <QString>

#include "canvas/canvas.h"

struct ListSetup;
struct ListTable;

// Page state of the list pages, kept by the preview window.
struct ListPageState {
    qint16 FirstListRow = 0;     // ListTable row at the top of the page
    qint16 ListRowsPerPage = 39;
    qint16 RowsOnPage = 0;       // rows of grid drawn on every page
    qint16 ListFrameWidth = 2;   // outer frame and heading line: 2 preview, 3 printer
    float PreviewFontScale = 1;
    float FontScale = 1;         // of the page being drawn: PreviewFontScale or 1 on paper
    QString PageLabel;           // "(2/5)" of the page shown
};

constexpr float ListPageTop = 30;   // mm below the drawable area's top
constexpr float ListPageLeft = 25;  // mm from the paper's left edge
constexpr float ListRowPitch = 6;

// Rows per page for a printable height in mm: (height − 30 − 25) / 6, at least 1.
qint16 ListRowsPerPageFor(float printableHeightMm);
// Pages of a list; an empty list still has its one (empty) page.
qint16 ListPageCount(int rowCount, int rowsPerPage);
// "(2/5)" for the page whose first row is firstRow.
QString ListPageLabel(int firstRow, int rowsPerPage, int pageCount);

// The target of a list page on `canvas`: the page's font scale and label,
// its left offset (ListPageLeft on the preview, less the printer's margin on
// paper) and ListPageTop.
PageTarget ListPage(Canvas &canvas, const ListPageState &page, float pageLeft);

// Draws the page whose first row is page.FirstListRow on `target`.
void DrawListPage(const PageTarget &target, const ListPageState &page, const ListSetup &setup,
                  const ListTable &table, const QString &organisationName);
