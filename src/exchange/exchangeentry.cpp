#include "exchangeentry.h"
void OpenExchangeWindow(QWidget *) {}
