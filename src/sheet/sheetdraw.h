#pragma once
// Drawing the data sheet: one routine per form draws a whole page on the
// target it is given, for the preview and for the printer alike.
#include <QString>

#include "canvas/canvas.h"

struct SheetState;
struct TestRecord;
struct AppSettings;

// What one page drawing reads. The state is not const: the graphs scale
// their axes into it on every page.
struct SheetContext {
    const PageTarget &page;
    Canvas &c;  // page.canvas
    SheetState &s;
    const TestRecord &rec;
    const AppSettings &set;
    QString organisation;
};

// The target of the sheet's current page on `canvas`: the font scale,
// offsets and page label the sheet holds for preview or paper.
PageTarget SheetPage(Canvas &canvas, const SheetState &s);

// Draws page s.PageNo in the form of s.SheetVersion on `page`: the 1995 form
// for 1, the 2003 form for 0, nothing otherwise.
void DrawDataSheet(const PageTarget &page, SheetState &s, const TestRecord &rec, const AppSettings &set,
                   const QString &organisation);

// Page s.PageNo as it goes on paper: `canvas` in millimetres and the
// printer's line widths of `set`.
void DrawPrintedPage(Canvas &canvas, SheetState &s, const TestRecord &rec, const AppSettings &set,
                     const QString &organisation);
// Every page of the sheet on paper, each ended with EndDoc; false when a
// page could not be ended (the canvas's ErrorText says why). s.PageNo and
// the page label are left at the last page.
bool DrawPrintedPages(Canvas &canvas, SheetState &s, const TestRecord &rec, const AppSettings &set,
                      const QString &organisation);

void DrawSheet2003(SheetContext &x);
// The graphs of the 2003 form: axes, grids, labels, the flow staircase, the
// water-level marks and curve.
void DrawSheetGraphs2003(SheetContext &x);
// Formula, test-hole diagram, remarks and organisation line of the 2003 form,
// with the diagram at (ox, oy).
void DrawLowerBlocks2003(SheetContext &x, float ox, float oy);

void DrawSheet1995(SheetContext &x);

// The test-hole diagram both forms share, at its origin (ox, oy): boundaries
// and casing, the test section dotted, the hatching of the aquifer's top and
// bottom.
void DrawTestHole(SheetContext &x, float ox, float oy);
// Dimension arrows of the three spans and the extension lines of the test section.
void DrawDimensionArrows(SheetContext &x, float ox, float oy);
// A dimension text, sized from 8 pt down to 4 pt until it is at most 10 mm
// wide, centred on (xc, yc).
void PrintDimension(SheetContext &x, const QString &text, float xc, float yc);
