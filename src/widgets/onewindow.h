#pragma once
// Windows the program keeps one of (the previews, the list set-up, the
// stratum editor, the usage text): a second command finds the open one.
#include <QPointer>

class QWidget;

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
