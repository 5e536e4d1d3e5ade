// The PDF tools of the printer-window tests, for the PDF files written here.
#include "dialogs/support_pdf.cpp"
