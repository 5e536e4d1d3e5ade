// Windows: the same stand-in for the private scheduler as the printer-window tests.
#include "dialogs/support_cups_win.cpp"
