#include "dialogsentry.h"
void ShowPrinterSettings(QWidget *) {}
bool ShowOptions(QWidget *) { return false; }
void ShowUsage(QWidget *) {}
void ShowAbout(QWidget *) {}
