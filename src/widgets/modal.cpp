/*
 * Runs a dialog through exec() or, when a driver is installed, shows it and lets the driver finish
 * it.
 */
#include "modal.h"

#include <QDialog>

namespace {
ModalDriver g_driver;
}

int RunModal(QDialog &dialog)
{
    if (!g_driver)
        return dialog.exec();
    // The result if the driver merely hides the dialog.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    g_driver(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

void SetModalDriverForTests(ModalDriver driver)
{
    g_driver = std::move(driver);
}
