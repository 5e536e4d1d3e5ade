#include "exchangeentry.h"
#include "frmborexchange.h"
#include "widgets/modal.h"

void OpenExchangeWindow(QWidget *owner)
{
    FrmBorExchange window(owner);
    RunModal(window);  // a test drives it through the modal driver
}
