#include "startup.h"
#include "frmmelkoma.h"
#include "canvas/canvas.h"
#include "printing/printerchoice.h"
#include "record/mdlmelko.h"
#include "record/places.h"
#include "record/settings.h"
#include "record/textfile.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QEvent>
#include <QLibrary>

#include <thread>

namespace {

// Begins the printer choice's worker once the window has painted itself.
class FirstPaintWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: after this paint and its flush to the screen.
            QMetaObject::invokeMethod(qApp, [] { StartDeferredPrinterChoice(); }, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }
};

void StartPrinterChoiceAfterFirstPaint(QWidget *w)
{
    w->installEventFilter(new FirstPaintWatch(w));
}

// fontconfig's set-up (reading its configuration and font caches) is the
// largest single part of a start, and Qt asks for it only when the form's
// first text needs a font. Begun on a worker before the application object
// is made, it runs while Qt connects to the display and the settings are
// read; the form waits for it before its first text.
std::thread &fontWarmUp()
{
    // A program that ends before its window (a wrong command line) still
    // waits for the worker.
    struct Worker {
        std::thread thread;
        ~Worker()
        {
            if (thread.joinable())
                thread.join();
        }
    };
    static Worker worker;
    return worker.thread;
}

void waitForFontWarmUp()
{
    if (fontWarmUp().joinable())
        fontWarmUp().join();
}

}  // namespace

namespace {
// Texts of Qt's file dialog that its Japanese translation of this version
// lacks (the type column of folders).
class DialogWords : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        if (qstrcmp(source, "Folder") == 0)
            return QStringLiteral("フォルダ");
        if (qstrcmp(source, "Drive") == 0)
            return QStringLiteral("ドライブ");
        if (qstrcmp(source, "Shortcut") == 0)
            return QStringLiteral("ショートカット");
        return QString();
    }
};
}  // namespace

void StartFontWarmUp()
{
    if (fontWarmUp().joinable())
        return;
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(QLibrary::resolve(QStringLiteral("fontconfig"), 1, "FcInit"));
    if (init)
        fontWarmUp() = std::thread(init);
}

bool PrepareApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("melkova"));
    QGuiApplication::setDesktopFileName(QStringLiteral("melkova"));
    // Every text of the program is Japanese; so are Qt's own dialogs, in
    // whatever language the desktop runs.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    static QTranslator qtbase;
    static DialogWords words;
    bool loaded = false;
    if (qtbase.isEmpty()
        && qtbase.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        loaded = QCoreApplication::installTranslator(&qtbase);
        QCoreApplication::installTranslator(&words);
    }
    InstallFontSubstitutes();
    return loaded || !qtbase.isEmpty();
}

QWidget *StartMainWindowAt(const ProgramPlaces &places, bool show)
{
    PrepareFileWrites();
    MelkoState &m = MdlMelko();
    // This platform keeps the program's own printer choice.
    m.Settings.OwnPrinterChoice = true;
    m.Settings.Copies = 1;

    m.ProgramFolder = places.ProgramFolder;
    if (!m.ProgramFolder.endsWith(QLatin1Char('/')))
        m.ProgramFolder += QLatin1Char('/');
    m.DataFolder = places.DataFolder.isEmpty() ? m.ProgramFolder : places.DataFolder;

    InitSettings(m.Settings);
    // A settings file that cannot be read leaves the defaults: the program
    // still starts, and the exit writes a sound file again.
    FileError err;
    QStringList keysFromFile;
    ReadSettingsFile(m.Settings, ProgramFile(QStringLiteral("CSTSET.INI")), &err, &keysFromFile);
    // The system printer's defaults and the stored choice are taken after
    // the window is shown: see below.
    DeferStartupPrinterChoice(m.Settings, keysFromFile);
    m.OrganisationName = LoadOrganisationName(m.ProgramFolder);
    InstallFontSubstitutes();

    waitForFontWarmUp();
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
    if (show) {
        StartPrinterChoiceAfterFirstPaint(w);
        w->show();
    }
    return w;
}

QWidget *StartMainWindowIn(const QString &programFolder, bool show)
{
    ProgramPlaces places;
    places.ProgramFolder = programFolder;
    places.DataFolder = programFolder;
    places.Portable = true;
    return StartMainWindowAt(places, show);
}

QWidget *StartMainWindow()
{
    const QString exe = QApplication::applicationDirPath();
    // An installed program's folder is never probed, let alone written.
    const bool writable = InstalledDataFolder(exe).isEmpty() && FolderIsWritable(exe);
    const ProgramPlaces places = ChoosePlaces(exe, writable, ConfigFolder());
    if (!places.Portable)
        SeedProgramFolder(places.DataFolder, places.ProgramFolder);
    return StartMainWindowAt(places);
}

bool OpenAtStart(QWidget *mainWindow, const QString &path)
{
    auto *w = qobject_cast<FrmMelkoMa *>(mainWindow);
    if (!w || !w->OpenTestFile(path))
        return false;
    RememberFolderOf(path);
    return true;
}
