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
