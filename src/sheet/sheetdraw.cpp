#include "sheetdraw.h"

#include "sheetstate.h"
#include "canvas/canvas.h"

void DrawDataSheet(SheetState &s, const TestRecord &rec, const AppSettings &set,
                   const QString &organisation)
{
    DrawingState &d = Drawing();
    d.FontScale = s.FontScale;
    d.PageLeft = s.PageLeft;
    d.PageTop = s.PageTop;
    d.ColX = QList<float>(std::begin(s.ColX), std::end(s.ColX));
    d.RowY = QList<float>(std::begin(s.RowY), std::end(s.RowY));
    d.PageCount = s.PageCount;
    d.PageLabel = s.PageLabel;

    SheetContext x{ActiveCanvas(), s, rec, set, organisation};
    if (s.SheetVersion == 1)
        DrawSheet1995(x);
    else if (s.SheetVersion == 0)
        DrawSheet2003(x);
}
