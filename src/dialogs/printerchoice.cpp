#include "printerchoice.h"
#include "papercodes.h"

#include "canvas/printer.h"
#include "record/settings.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

QStringList SystemPrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemDefaultPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty())
        return name;
    // A print service without a default still prints on its first printer.
    const QStringList names = SystemPrinterNames();
    return names.isEmpty() ? QString() : names.first();
}

bool SelectProgramPrinter(const QString &printerName)
{
    if (printerName.isEmpty() || !SystemPrinterNames().contains(printerName))
        return false;
    QPrinter &printer = ProgramPrinter();
    printer.setPrinterName(printerName);
    if (printer.printerName() != printerName)
        return false;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    const QPageSize paper = info.defaultPageSize();
    if (paper.isValid())
        printer.setPageSize(paper);
    // The print service does not tell a printer's default orientation to
    // Qt; its sheets start upright.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(1);
    ClearPrinterPaperSource(printer);
    ProgramPrinterCanvas().RefreshGeometry();
    return true;
}

int SetProgramPrinterCodes(int paperSize, int paperSource, int copies, int orientation)
{
    QPrinter &printer = ProgramPrinter();
    int accepted = 0;
    accepted += SetPrinterPaperSize(printer, paperSize);
    accepted += SetPrinterPaperSource(printer, paperSource);
    accepted += SetPrinterCopies(printer, copies);
    accepted += SetPrinterOrientation(printer, orientation);
    ProgramPrinterCanvas().RefreshGeometry();
    return accepted;
}

QString PrinterDriverName(const QString &printerName)
{
    return QPrinterInfo::printerInfo(printerName).makeAndModel();
}

QString PrinterPlace(const QString &printerName)
{
    return QPrinterInfo::printerInfo(printerName).location();
}

void EndOpenPrintJob()
{
    PrinterCanvas &canvas = ProgramPrinterCanvas();
    if (canvas.PageActive())
        canvas.EndDoc();
}

void TakeSystemPrinterDefaults(AppSettings &settings)
{
    settings.Copies = 1;
    const QString name = SystemDefaultPrinterName();
    if (name.isEmpty())
        return;  // no printer: the choice keeps A4 portrait and no name
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    settings.ApliPrinter = name;
    settings.ApliPSize = qint16(PaperSizeCode(info.defaultPageSize()));
    settings.ApliPBin = qint16(QueryPrinterSlots(name).DefaultCode);
    settings.ApliPOrient = 1;
}

void ApplyPrinterChoice(AppSettings &settings)
{
    // A stored printer that is gone leaves the program's printer as it is;
    // the stored codes still apply to it.
    if (!settings.ApliPrinter.isEmpty())
        SelectProgramPrinter(settings.ApliPrinter);
    SetProgramPrinterCodes(settings.ApliPSize, settings.ApliPBin, settings.Copies, settings.ApliPOrient);
}
