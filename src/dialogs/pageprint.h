#pragma once
// What the data sheet and the results list share around a printed page and
// around their windows: ending the page's job and telling the user when it
// failed, the paper check, and the rule of one open window of a kind.
#include <QPointer>
#include <QString>

#include "dialogs/prompt.h"

class Canvas;
class QWidget;

// Ends the page drawn on `printer` (its print job). When the page could not
// be printed, says why in a message box with the window's caption and icon
// and returns false.
bool EndPrintedPage(QWidget *parent, Canvas &printer, const QString &caption, Prompt::Icon icon);

// Paper codes as the printer and the settings file give them.
constexpr int PaperSizeA4 = 9;
constexpr int PortraitOrientation = 1;
constexpr bool IsA4Portrait(int paperSizeCode, int orientationCode)
{
    return paperSizeCode == PaperSizeA4 && orientationCode == PortraitOrientation;
}
// "用紙設定をしてください(Ａ４縦)。" unless the codes are A4 portrait.
void AskForA4PortraitUnless(QWidget *parent, int paperSizeCode, int orientationCode, const QString &caption);

// The one open window of kind W: a window registers itself when it is made
// and is forgotten when it is destroyed.
template <class W>
class OneOpenWindow {
public:
    static W *Opened() { return slot().data(); }
    static void Register(W *window) { slot() = window; }

private:
    static QPointer<W> &slot()
    {
        static QPointer<W> window;
        return window;
    }
};

// A second command for an open window brings it forward as it is: shown,
// back from minimised, raised and active.
void BringForward(QWidget *window);
