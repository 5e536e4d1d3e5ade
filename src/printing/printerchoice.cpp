#include "printerchoice.h"
#include "papercodes.h"

#include "printing/printer.h"
#include "record/settings.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <QCoreApplication>

#include <future>
#include <memory>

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

namespace {

// The printer choice on the printer alone, without the printer canvas: the
// start-up worker runs these, and the canvas reads its page when it is made.
bool selectPrinter(QPrinter &printer, const QString &printerName)
{
    if (printerName.isEmpty() || !SystemPrinterNames().contains(printerName))
        return false;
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
    return true;
}

int setCodes(QPrinter &printer, int paperSize, int paperSource, int copies, int orientation)
{
    int accepted = 0;
    accepted += SetPrinterPaperSize(printer, paperSize);
    accepted += SetPrinterPaperSource(printer, paperSource);
    accepted += SetPrinterCopies(printer, copies);
    accepted += SetPrinterOrientation(printer, orientation);
    return accepted;
}

void applyChoice(QPrinter &printer, const AppSettings &settings)
{
    // A stored printer that is gone leaves the program's printer as it is;
    // the stored codes still apply to it.
    if (!settings.ApliPrinter.isEmpty())
        selectPrinter(printer, settings.ApliPrinter);
    setCodes(printer, settings.ApliPSize, settings.ApliPBin, settings.Copies, settings.ApliPOrient);
}

}  // namespace

bool SelectProgramPrinter(const QString &printerName)
{
    if (!selectPrinter(ProgramPrinter(), printerName))
        return false;
    ProgramPrinterCanvas().RefreshGeometry();
    return true;
}

int SetProgramPrinterCodes(int paperSize, int paperSource, int copies, int orientation)
{
    const int accepted = setCodes(ProgramPrinter(), paperSize, paperSource, copies, orientation);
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

SystemPrinterDefaults QuerySystemPrinterDefaults()
{
    SystemPrinterDefaults d;
    d.Name = SystemDefaultPrinterName();
    if (d.Name.isEmpty())
        return d;
    d.PaperSize = qint16(PaperSizeCode(QPrinterInfo::printerInfo(d.Name).defaultPageSize()));
    d.PaperSource = qint16(QueryPrinterSlots(d.Name).DefaultCode);
    return d;
}

namespace {
void takeDefaults(AppSettings &settings, const SystemPrinterDefaults &d, const QStringList &keysFromFile)
{
    settings.Copies = 1;
    if (d.Name.isEmpty())
        return;  // no printer: the choice keeps A4 portrait and no name
    const auto take = [&](const char *key) { return !keysFromFile.contains(QLatin1String(key)); };
    if (take("ApliPrinter"))
        settings.ApliPrinter = d.Name;
    if (take("ApliPSize"))
        settings.ApliPSize = d.PaperSize;
    if (take("ApliPBin"))
        settings.ApliPBin = d.PaperSource;
    if (take("ApliPOrient"))
        settings.ApliPOrient = 1;
}
}  // namespace

void TakeSystemPrinterDefaults(AppSettings &settings)
{
    takeDefaults(settings, QuerySystemPrinterDefaults(), {});
}

void ApplyPrinterChoice(AppSettings &settings)
{
    applyChoice(ProgramPrinter(), settings);
    ProgramPrinterCanvas().RefreshGeometry();
}

namespace {

// The start's printer choice while it waits to be taken.
struct StartupChoice {
    AppSettings *live = nullptr;
    AppSettings choice;  // the worker's copy: the live settings stay the program thread's
    QStringList keysFromFile;
    std::future<AppSettings> worker;
};

std::shared_ptr<StartupChoice> &startupChoice()
{
    static std::shared_ptr<StartupChoice> pending;
    return pending;
}

AppSettings resolveStartupChoice(AppSettings choice, const QStringList &keysFromFile)
{
    takeDefaults(choice, QuerySystemPrinterDefaults(), keysFromFile);
    if (choice.OwnPrinterChoice)
        applyChoice(ProgramPrinterForSetUp(), choice);
    return choice;
}

}  // namespace

void DeferStartupPrinterChoice(AppSettings &settings, const QStringList &keysFromFile)
{
    auto pending = std::make_shared<StartupChoice>();
    pending->live = &settings;
    pending->choice = settings;
    pending->keysFromFile = keysFromFile;
    DeferProgramPrinterSetUp([pending] {
        if (startupChoice() == pending)
            startupChoice().reset();
        const AppSettings c = pending->worker.valid()
                                  ? pending->worker.get()
                                  : resolveStartupChoice(pending->choice, pending->keysFromFile);
        AppSettings &s = *pending->live;
        s.ApliPrinter = c.ApliPrinter;
        s.ApliPSize = c.ApliPSize;
        s.ApliPBin = c.ApliPBin;
        s.ApliPOrient = c.ApliPOrient;
        s.Copies = c.Copies;
    });
    startupChoice() = pending;
}

void StartDeferredPrinterChoice()
{
    const std::shared_ptr<StartupChoice> &pending = startupChoice();
    if (!pending || pending->worker.valid())
        return;
    static const bool joinedAtExit = [] {
        // A worker still asking when the program ends is waited for while
        // the application object is still there.
        qAddPostRoutine([] {
            if (const std::shared_ptr<StartupChoice> &p = startupChoice(); p && p->worker.valid())
                p->worker.wait();
        });
        return true;
    }();
    Q_UNUSED(joinedAtExit);
    pending->worker = std::async(std::launch::async, resolveStartupChoice, pending->choice, pending->keysFromFile);
}

void FinishPrinterChoice()
{
    FinishProgramPrinterSetUp();
}
