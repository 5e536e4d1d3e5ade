#include "startup.h"
#include "frmmelkoma.h"
#include "canvas/canvas.h"
#include "dialogs/printerchoice.h"
#include "record/mdlmelko.h"
#include "record/settings.h"
#include "record/textfile.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

QWidget *StartMainWindowIn(const QString &programFolder, bool show)
{
    PrepareFileWrites();
    MelkoState &m = MdlMelko();
    // This platform keeps the program's own printer choice.
    m.Settings.OwnPrinterChoice = true;
    TakeSystemPrinterDefaults(m.Settings);
    m.Settings.Copies = 1;

    m.ProgramFolder = programFolder;
    if (!m.ProgramFolder.endsWith(QLatin1Char('/')))
        m.ProgramFolder += QLatin1Char('/');

    InitSettings(m.Settings);
    // A settings file that cannot be read leaves the defaults: the program
    // still starts, and the exit writes a sound file again.
    FileError err;
    ReadSettingsFile(m.Settings, ProgramFile(QStringLiteral("CSTSET.INI")), &err);
    if (m.Settings.OwnPrinterChoice)
        ApplyPrinterChoice(m.Settings);
    m.OrganisationName = LoadOrganisationName(m.ProgramFolder);
    InstallFontSubstitutes();

    auto *w = new FrmMelkoMa;
    QObject::connect(w, &FrmMelkoMa::exitConfirmed, qApp, [] {
        // The other windows (previews, usage text) close with the program.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        QRect frame = w->frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        w->move(frame.topLeft());
    }
    if (show)
        w->show();
    return w;
}

QWidget *StartMainWindow()
{
    return StartMainWindowIn(QApplication::applicationDirPath() + QLatin1Char('/'));
}
