// The list's printing tests print through the same private CUPS scheduler
// as the printer-window tests.
#include "dialogs/support_cups.cpp"
