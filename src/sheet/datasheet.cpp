#include "datasheet.h"
void OpenDataSheet(QWidget *) {}
