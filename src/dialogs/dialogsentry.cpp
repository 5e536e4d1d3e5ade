/*
 * Opens the program's printer, options, usage and about windows for a given owner. The printer,
 * options and about dialogs live on the stack and run modally, while the usage window is created
 * on the heap, stays open after the call and is reused while it exists.
 */
#include "dialogsentry.h"
#include "frmabout.h"
#include "frmgroption.h"
#include "frmhelp.h"
#include "frmpdialog.h"
#include "widgets/modal.h"
#include "widgets/onewindow.h"
#include "printing/printerchoice.h"
#include "versioninfo.h"

#include "printing/printer.h"
#include "record/mdlmelko.h"

#include <QPointer>
#include <QPrintDialog>

void ShowPrinterSettings(QWidget *owner)
{
    FinishPrinterChoice();
    EndOpenPrintJob();
    AppSettings &settings = MdlMelko().Settings;
    if (settings.OwnPrinterChoice) {
        FrmPDialog dialog(settings, owner);
        RunModal(dialog);
        // The dialog's own mark decides whether the choice is applied; the result of RunModal is
        // not looked at.
        if (dialog.ChoiceMarked())
            ApplyPrinterChoice(settings);
        return;
    }
    QPrintDialog dialog(&ProgramPrinter(), owner);
    RunModal(dialog);
}

bool ShowOptions(QWidget *owner)
{
    FrmGrOption dialog(MdlMelko().Settings, MdlMelko().Record, owner);
    return RunModal(dialog) == QDialog::Accepted;
}

void ShowUsage(QWidget *owner)
{
    // One usage window: a second "使用方法(&R)" brings it to the front.
    FrmHelp *window = OneOpenWindow<FrmHelp>::Opened();
    if (!window) {
        // A usage text of the user's own comes first, then the shipped one.
        const MelkoState &m = MdlMelko();
        // The data folder is used only when the program folder yields no usage file and a data
        // folder is set.
        const bool own = !UsageFilePath(m.ProgramFolder).isEmpty() || m.DataFolder.isEmpty();
        window = new FrmHelp(own ? m.ProgramFolder : m.DataFolder, owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
        OneOpenWindow<FrmHelp>::Register(window);
    }
    BringForward(window);
}

void ShowAbout(QWidget *owner)
{
    frmAbout dialog(ProgramVersionInfo(), owner);
    RunModal(dialog);
}
