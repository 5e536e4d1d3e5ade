#include "printerchoice.h"
void TakeSystemPrinterDefaults(AppSettings &) {}
void ApplyPrinterChoice(AppSettings &) {}
