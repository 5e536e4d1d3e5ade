#include "exchangeentry.h"
#include "frmborexchange.h"
#include "dialogs/modal.h"

void OpenExchangeWindow(QWidget *owner)
{
    FrmBorExchange window(owner);
    RunModal(window);  // a test drives it through the modal driver
}
