#include "exchangeentry.h"
#include "frmborexchange.h"

void OpenExchangeWindow(QWidget *owner)
{
    FrmBorExchange window(owner);
    window.exec();
}
