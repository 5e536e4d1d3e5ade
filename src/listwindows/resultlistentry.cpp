/*
 * Brings an open set-up window forward, or creates and shows one with the focus in Text1(0).
 */
#include "resultlistentry.h"
#include "ichiranhyo.h"
#include "widgets/onewindow.h"

#include <QLineEdit>

void OpenResultListSetup(QWidget *owner)
{
    if (IchiranHyo *open = IchiranHyo::Opened()) {
        BringForward(open);
        return;
    }
    auto *w = new IchiranHyo(owner);
    w->show();
    w->activateWindow();
    w->Text1(0)->setFocus();
}
