/*
 * An entry point with an empty body: a call does nothing.
 */
#include "resultlistentry.h"
void OpenResultListSetup(QWidget *) {}
