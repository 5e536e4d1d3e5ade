/*
 * Keeps the wanted state as a dynamic property on the box itself, so it needs no table and goes
 * away with the box.
 */
#include "inputmethodswitch.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QVariant>
#include <QWidget>

namespace {
const char *const stateProperty = "melkoInputMethodOpen";
}

void SetInputMethodOpen(QWidget *box, bool open)
{
    if (!box)
        return;
    box->setProperty(stateProperty, open);
    box->setAttribute(Qt::WA_InputMethodEnabled, true);
    if (!open && qGuiApp && qGuiApp->inputMethod())
        qGuiApp->inputMethod()->commit();
}

bool InputMethodOpen(const QWidget *box)
{
    // A property never set reads as false.
    return box && box->property(stateProperty).toBool();
}
