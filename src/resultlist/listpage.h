#pragma once
// One page of the results list, drawn on the active canvas: the preview
// window draws it for display, the print buttons for paper.
#include <QString>

struct ListSetup;
struct ListTable;

// Page state of the list pages, kept by the preview window.
struct ListPageState {
    qint16 FirstListRow = 0;     // ListTable row at the top of the page
    qint16 ListRowsPerPage = 39;
    qint16 RowsOnPage = 0;       // rows of grid drawn on every page
    qint16 ListFrameWidth = 2;   // outer frame and heading line: 2 preview, 3 printer
    float PreviewFontScale = 1;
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

// Draws the page whose first row is page.FirstListRow on ActiveCanvas(), with
// Drawing()'s FontScale, PageLeft, PageTop and PageLabel.
void DrawListPage(const ListPageState &page, const ListSetup &setup, const ListTable &table,
                  const QString &organisationName);
