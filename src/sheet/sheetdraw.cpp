/*
 * Chooses the form by SheetVersion and draws it, either one page on a given target or all pages in
 * turn on paper, with page number, label and printer values passed along in the shared SheetState.
 */
#include "sheetdraw.h"

#include "sheetstate.h"

PageTarget SheetPage(Canvas &canvas, const SheetState &s)
{
    return PageTarget{canvas, s.FontScale, s.PageLeft, s.PageTop, s.PageLabel};
}

void DrawDataSheet(const PageTarget &page, SheetState &s, const TestRecord &rec, const AppSettings &set,
                   const QString &organisation)
{
    SheetContext x{page, page.canvas, s, rec, set, organisation};
    if (s.SheetVersion == 1)
        DrawSheet1995(x);
    else if (s.SheetVersion == 0)
        DrawSheet2003(x);
}

void DrawPrintedPage(Canvas &canvas, SheetState &s, const TestRecord &rec, const AppSettings &set,
                     const QString &organisation)
{
    canvas.SetScaleMode(Canvas::ScaleMillimetres);
    // Has to come before SheetPage, which reads the font scale and offsets from s.
    SetPrinterValues(s, set);
    DrawDataSheet(SheetPage(canvas, s), s, rec, set, organisation);
}

bool DrawPrintedPages(Canvas &canvas, SheetState &s, const TestRecord &rec, const AppSettings &set,
                      const QString &organisation)
{
    bool ended = true;
    for (qint16 p = 1; p <= s.PageCount; ++p) {
        s.PageNo = p;
        SetPageLabel(s);
        DrawPrintedPage(canvas, s, rec, set, organisation);
        // EndDoc stands left of &&, so it still runs after an earlier page has failed.
        ended = canvas.EndDoc() && ended;
    }
    return ended;
}
