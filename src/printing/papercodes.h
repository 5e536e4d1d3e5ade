#pragma once
// The paper size and paper source codes the printer choice is kept in. They
// are the codes of the Windows printer settings, which "CSTSET.INI" has always
// stored; here they are translated to the page sizes and input slots of the
// print service.
#include <QList>
#include <QPageSize>
#include <QString>

class QPrinter;

constexpr int PaperSizeUnknown = 0;    // "その他(不明)"
constexpr int PaperSizeCustom = 256;   // a size of the printer with no code
constexpr int PaperSourceUnknown = 0;  // "その他(不明)"
constexpr int PaperSourceAuto = 7;     // "自動(既定値)"

QString PaperSizeName(int code);     // a code without a name gives that of 0
QString PaperSourceName(int code);
QList<int> PaperSizeListCodes();     // 1 to 15, then 0: the order of the list
QList<int> PaperSourceListCodes();   // 1 to 11, 14, then 0
// The code a list shows: codes without an entry count as 0.
int ShownPaperSizeCode(int code);
int ShownPaperSourceCode(int code);

// The page size of a code; an invalid QPageSize for 0 and unknown codes.
QPageSize PageSizeForCode(int code);
// The code of a page size: its own code when it has one of 1 to 15, else
// the Windows code Qt knows for it, else PaperSizeCustom.
int PaperSizeCode(const QPageSize &size);

// Input slot keyword of the print service for a source code ("Upper",
// "Lower", "Auto" …); empty when the code has none.
QString InputSlotKeyword(int code);
int PaperSourceCodeForSlot(const QString &keyword);  // 0 when unknown

// The input slots a printer offers, as the print service lists them. A
// printer that names none has only its automatic feed.
struct PrinterSlots {
    QList<int> Codes = {PaperSourceAuto};  // source codes the printer accepts
    int DefaultCode = PaperSourceAuto;
};
PrinterSlots QueryPrinterSlots(const QString &printerName);
PrinterSlots SlotsFromDescription(const QStringList &ppdLines);  // the lines of a printer description

// Settings on a printer; each returns false (and changes nothing) when the
// printer refuses the value.
bool SetPrinterPaperSize(QPrinter &printer, int code);
bool SetPrinterPaperSource(QPrinter &printer, int code);
bool SetPrinterCopies(QPrinter &printer, int copies);
bool SetPrinterOrientation(QPrinter &printer, int code);

// What the printer is set to now, as codes.
int PrinterPaperSizeCode(const QPrinter &printer);
int PrinterPaperSourceCode(const QPrinter &printer);
int PrinterOrientationCode(const QPrinter &printer);  // 1 portrait, 2 landscape

// Back to the printer's own feed (no input slot on the job).
void ClearPrinterPaperSource(QPrinter &printer);
