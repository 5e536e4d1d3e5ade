/*
 * Clears the minimised flag alone, so a maximised window stays maximised.
 */
#include "onewindow.h"

#include <QWidget>

void BringForward(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
