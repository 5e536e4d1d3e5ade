#pragma once
// Drawing the data sheet: one routine per form draws a whole page on the
// active canvas, for the preview and for the printer alike.
#include <QString>

class Canvas;
struct SheetState;
struct TestRecord;
struct AppSettings;

// What one page drawing reads. The state is not const: the graphs scale
// their axes into it on every page.
struct SheetContext {
    Canvas &c;
    SheetState &s;
    const TestRecord &rec;
    const AppSettings &set;
    QString organisation;
};

// Draws page s.PageNo in the form of s.SheetVersion on ActiveCanvas(): the
// 1995 form for 1, the 2003 form for 0, nothing otherwise. Publishes the
// page state (font scale, offsets, grids, page count and label) to Drawing()
// first, so the shared idioms see the values of this sheet.
void DrawDataSheet(SheetState &s, const TestRecord &rec, const AppSettings &set,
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
