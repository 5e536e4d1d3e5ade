#pragma once
// The program-wide printer choice: which printer the data sheets and the
// results list go to, with paper size, paper source, copies and orientation.
#include <QString>
#include <QStringList>

struct AppSettings;
class QPrinter;

// What the print system tells of its printer (the one it prints on when
// nothing else is chosen): device name, paper size code and paper source
// code; an empty name when there is no printer. Safe on a worker thread while
// the program's thread leaves the print system alone.
struct SystemPrinterDefaults {
    QString Name;
    qint16 PaperSize = 9;
    qint16 PaperSource = 0;
};
SystemPrinterDefaults QuerySystemPrinterDefaults();

// At start-up, before the settings file is read: the system printer's device
// name, paper size, bin and orientation become the defaults of the choice.
void TakeSystemPrinterDefaults(AppSettings &settings);

// The start without asking the print system: the system printer's defaults
// (for the printer keys `keysFromFile`, the keys the settings file gave, does
// not hold) and ApplyPrinterChoice are taken later, on a worker begun by
// StartDeferredPrinterChoice (after the main window's first paint), and made
// effective at the printer's first use or at FinishPrinterChoice, whichever
// comes first. Without the worker the same is done then on the spot. The
// result is the one the start would have had.
void DeferStartupPrinterChoice(AppSettings &settings, const QStringList &keysFromFile);
void StartDeferredPrinterChoice();
// Makes a deferred start-up choice effective now; before the printer keys of
// the settings are read or written.
void FinishPrinterChoice();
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
