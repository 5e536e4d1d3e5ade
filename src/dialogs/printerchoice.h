#pragma once
// The program-wide printer choice: which printer the data sheets and the
// results list go to, with paper size, paper source, copies and orientation.
#include <QString>
#include <QStringList>

struct AppSettings;
class QPrinter;

// At start-up, before the settings file is read: the system printer's device
// name, paper size, bin and orientation become the defaults of the choice.
void TakeSystemPrinterDefaults(AppSettings &settings);
// Makes the stored printer choice (ApliPrinter, ApliPSize, ApliPBin,
// ApliPOrient, Copies) effective on the program's printer.
void ApplyPrinterChoice(AppSettings &settings);

// The device names of the system's printers, in the system's order.
QStringList SystemPrinterNames();
// The printer the system prints on when nothing else is chosen; empty when
// there is none.
QString SystemDefaultPrinterName();

// Makes the named printer the program's printer, with that printer's own
// paper, feed, orientation and one copy, as a freshly chosen printer starts.
// False (and nothing changes) when the system has no such printer.
bool SelectProgramPrinter(const QString &printerName);

// Sets the four codes on the program's printer one after the other; a value
// the printer refuses is skipped. Returns how many were accepted.
int SetProgramPrinterCodes(int paperSize, int paperSource, int copies, int orientation);

// The driver name and the place of a printer as the print service describes
// them (make and model, location); empty for an unknown printer.
QString PrinterDriverName(const QString &printerName);
QString PrinterPlace(const QString &printerName);

// Ends a page the program's printer is still printing, as every printer
// command does before it changes the printer.
void EndOpenPrintJob();
