#pragma once
// Small placement helpers of the sheet pages, over the canvas idioms. Every
// size is a base size in points; the sheet's font scale is applied here.
#include <QString>

#include "canvas/canvas.h"
#include "record/textfile.h"

namespace sheettext {

// Font name and base size, scaled by `scale`.
inline void Font(Canvas &c, const QString &name, float base, float scale)
{
    c.SetFontName(name);
    c.SetFontSize(base * scale);
}

// Vertical placement: the text's line cell centred on yc.
inline void CentreY(Canvas &c, const QString &s, float yc)
{
    c.SetCurrentY(yc - c.TextHeight(s) / 2);
}

// Centred horizontally in x1..x2 and vertically on yc.
inline void Centred(Canvas &c, const QString &s, float x1, float x2, float yc)
{
    if (s.isEmpty())
        return;
    PrintCentred(c, s, x1, yc, x2, yc);
}

// Left edge at x, centred vertically on yc.
inline void LeftAt(Canvas &c, const QString &s, float x, float yc)
{
    if (s.isEmpty())
        return;
    c.SetCurrentX(x);
    CentreY(c, s, yc);
    c.PrintText(s);
}

// Ends exactly at xe (no margin), centred vertically on yc.
inline void EndingAt(Canvas &c, const QString &s, float xe, float yc)
{
    if (s.isEmpty())
        return;
    c.SetCurrentX(xe - c.TextWidth(s));
    CentreY(c, s, yc);
    c.PrintText(s);
}

// Top-left corner at (x, y).
inline void TopLeft(Canvas &c, const QString &s, float x, float y)
{
    if (s.isEmpty())
        return;
    c.SetCurrentX(x);
    c.SetCurrentY(y);
    c.PrintText(s);
}

// A unit whose "3" is raised at `ratio` of the size, placed by the width of
// the whole unit: starting at x, on the current CurrentY.
inline void RaisedFrom(Canvas &c, const QString &unit, float x, float ratio = 0.7f)
{
    c.SetCurrentX(x);
    PrintRaised(c, unit, ratio);
}

// Remarks as the text flow reads them: every line break a CR LF, whether the
// text came from a test file (CR LF) or from an edit box (LF alone).
inline QString RemarksForFlow(const QString &text)
{
    return WithLineBreaks(text, QStringLiteral("\r\n"));
}

}  // namespace sheettext
